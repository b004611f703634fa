// The one exported entry point of the application library.
#include "app/retailer_app.h"
#include "app/termination_signal_handler.h"
#include "core/database/database_initializer.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/platform.h"
#include "core/services/secure_storage_service.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/report_summary_fill_progress.h"
#include "core/widgets/wheel_guard.h"
#include "features/partnership/data/partner_repository.h"
#include "features/settings/presentation/dialogs/app_update_dialog_presenter.h"
#include "features/sync/services/sync_scheduler.h"

#include <QApplication>
#include <QCoroTask>
#include <QDebug>

#include <cstdio>
#include <memory>

namespace {
// Qt aborts when the desktop platform cannot reach a display; say so plainly instead.
bool displayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Platforms such as offscreen need no display. The prefix test also catches longer names such
    // as wayland-egl, and an empty variable counts as unset.
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

AppLifecycle::State lifecycleState(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycle::State::Resumed;
    case Qt::ApplicationInactive:
        return AppLifecycle::State::Inactive;
    case Qt::ApplicationHidden:
        return AppLifecycle::State::Hidden;
    case Qt::ApplicationSuspended:
        // Suspended shares the final return with values outside the listed ones.
        break;
    }
    return AppLifecycle::State::Paused;
}
} // namespace

// C linkage keeps the name unmangled for the launcher's dlsym, and default visibility keeps it
// exported.
extern "C" __attribute__((visibility("default"))) int app_main(int argc, char** argv) {
    // Stays null when an application object already exists, which then skips the display check and
    // remains its creator's to destroy. Declared first, it is destroyed after the window and the
    // termination handler.
    std::unique_ptr<QApplication> ownedApp;
    if (!QCoreApplication::instance()) {
        if (!displayAvailable()) {
            std::fprintf(stderr,
                         "Tembro Razado RUR needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is "
                         "set (run it on a desktop, under Xvfb, or with QT_QPA_PLATFORM=offscreen).\n");
            return 1;
        }
        // QApplication keeps a reference to the count, not a copy, so the integer has to outlive
        // it.
        static int s_argc = argc;
        ownedApp = std::make_unique<QApplication>(s_argc, argv);
    }
    // The window system's foreground/background state drives the life-cycle seam (sync timers, update
    // checks on resume).
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        // Connected before the wait below, so state changes that arrive during it are passed on
        // too.
        Platform::lifecycle().setState(lifecycleState(state));
    });
    SecureStorageService::instance().init();
    DatabaseInitializer::ensureInitialized();
    ReportSummaryFillProgress::install();
    PartnerRepository::installSyncRestore();
    // The only step that waits: the scheduler reads its counters and starts its timers first.
    QCoro::waitFor(SyncScheduler::instance().initialize());

    // Declared before the window, so it is still there while the window is being destroyed.
    TerminationSignalHandler termination;
    AppUpdateDialogPresenter::install();
    WheelGuard::install();
    ButtonKeys::install();
    // The constructor creates the state holders and the first route, so the services above have
    // been set up by then.
    RetailerApp window;
    window.showPlaced();
    qInfo().noquote() << "RetailerApp: root window shown";
    // The window is a local: it lives until the event loop ends and this function returns.
    return QApplication::exec();
}

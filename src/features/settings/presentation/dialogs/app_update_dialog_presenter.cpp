/*
 * Connects the app update service to the widgets that show its results. install() hands the
 * service one presenter and fills the shell's hooks; a check started through a hook runs in the
 * service, which can answer through the presenter's dialog or snack bar. The silent check instead
 * returns an offer whose callback opens the dialog when the shell calls it.
 */
#include "features/settings/presentation/dialogs/app_update_dialog_presenter.h"

#include "core/services/app_update_service.h"
#include "core/widgets/snack_bar.h"
#include "features/settings/presentation/dialogs/app_update_dialog.h"
#include "navigation/shell_update_hooks.h"

#include <QWidget>

namespace {
// Started from a key press, not awaited: the check shows its own outcome.
QCoro::Task<void> checkManually(QPointer<QWidget> shell) {
    QCoro::Task<AppUpdateModel> check = AppUpdateService::instance().checkAndNotifyIfAvailable(shell, true);
    co_await check;
}

// Gives nullopt when the check finds no update, so the caller has an offer only for a release it
// can open.
QCoro::Task<std::optional<ShellUpdateHooks::Offer>> checkSilently(QWidget* shell) {
    QCoro::Task<AppUpdateModel> check = AppUpdateService::instance().checkAndNotifyIfAvailable(shell, false);
    const AppUpdateModel release = co_await check;
    if (!release.updateAvailable())
        co_return std::nullopt;
    ShellUpdateHooks::Offer offer;
    offer.versionName = release.versionName();
    // The release is captured by value because the callback outlives this coroutine's frame.
    offer.open = [release](QWidget* context) -> QCoro::Task<> {
        const QString current = AppUpdateService::instance().getCurrentVersionInfo().versionName;
        QCoro::Task<> shown = AppUpdateDialog::show(context, current, release);
        co_await shown;
    };
    co_return offer;
}
} // namespace

void AppUpdateDialogPresenter::install() {
    // Static, because the service keeps the pointer after install() returns.
    static AppUpdateDialogPresenter presenter;
    AppUpdateService::instance().setPresenter(&presenter);
    ShellUpdateHooks& hooks = ShellUpdateHooks::installed();
    hooks.checkSilently = checkSilently;
    hooks.checkManually = [](QWidget* shell) { checkManually(shell); };
}

QCoro::Task<void> AppUpdateDialogPresenter::showUpdateDialog(QObject* context, QString currentVersionName,
                                                             AppUpdateModel release) {
    QCoro::Task<> shown = AppUpdateDialog::show(qobject_cast<QWidget*>(context),
                                                std::move(currentVersionName), std::move(release));
    co_await shown;
}

// A null context, or one that is not a widget, drops the message.
void AppUpdateDialogPresenter::showMessage(QObject* context, const QString& message, bool failure) {
    if (auto* widget = qobject_cast<QWidget*>(context))
        SnackBar::show(widget, message, failure ? SnackBar::Kind::failure : SnackBar::Kind::success);
}

/*
 * Swaps the gate's one visible child to match the sign-in status. Each status change runs
 * render(), which turns the status into a kind of view and builds a new one only when that kind
 * differs from the one shown; the constructor calls it once for the first view. Apart from that,
 * the first show hands a requested start route to the navigation provider.
 */
#include "navigation/auth_guard.h"

#include "core/providers/navigation_provider.h"
#include "core/providers/state_holder_registry.h"
#include "features/auth/presentation/pages/login_page.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "navigation/app_router.h"
#include "navigation/app_shell.h"
#include "pages/splash_page.h"

#include <QStackedLayout>
#include <QTimer>

namespace {
// True for "/dues", say, but false for no route and for "/", which leave navigation as it is.
bool opensTheShellOn(const std::optional<QString>& route) {
    static const QStringList gateRoutes = {QStringLiteral("/login"), QStringLiteral("/register"),
                                           QStringLiteral("/"), QStringLiteral("/splash")};
    return route && !gateRoutes.contains(*route);
}
} // namespace

AuthGuard::AuthGuard(std::optional<QString> initialRoute, QWidget* parent)
    : QWidget(parent), _auth(StateHolderRegistry::current().get<AuthProvider>()),
      _initialRoute(std::move(initialRoute)), _layout(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("auth_guard"));
    connect(&_auth, &AuthProvider::changed, this, &AuthGuard::render);
    render();
}

void AuthGuard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_firstShowDone || !opensTheShellOn(_initialRoute))
        return;
    _firstShowDone = true;
    // The reset waits until this show event has finished; with the guard as context, it is dropped
    // if the guard is deleted first.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            StateHolderRegistry::current().get<NavigationProvider>().resetTo(*_initialRoute);
    });
}

void AuthGuard::render() {
    Shown wanted = Shown::login;
    switch (_auth.status()) {
    case AuthStatus::initial:
        wanted = Shown::splash;
        break;
    case AuthStatus::authenticated:
        wanted = Shown::shell;
        break;
    case AuthStatus::authenticating:
    case AuthStatus::unauthenticated:
        break;
    }
    // Same kind of view: keep it (a login page keeps what was typed while signing in).
    if (wanted == _shown)
        return;
    _shown = wanted;
    if (_view) {
        _layout->removeWidget(_view);
        _view->hide();
        // render() may be running on a signal that the old view's own code set off, so the view is
        // only hidden here and deleted later.
        _view->deleteLater();
    }
    switch (wanted) {
    case Shown::splash:
        _view = new SplashPage;
        break;
    case Shown::shell:
        _view = new AppShell;
        break;
    case Shown::login:
    case Shown::none:
        _view = AppRouter::buildLoginPage();
        break;
    }
    _layout->addWidget(_view);
    _layout->setCurrentWidget(_view);
}

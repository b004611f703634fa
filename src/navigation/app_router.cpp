/*
 * Turns route names into widgets and wires the login and registration pages to the route stack. A
 * request to register pushes that page, closing it pops it again, and success on either page leads
 * back to the gate. The handlers look the stack up when they run, so a page can be built before it
 * is placed in one.
 */
#include "navigation/app_router.h"

#include "core/providers/state_holder_registry.h"
#include "features/auth/presentation/pages/login_page.h"
#include "features/auth/presentation/pages/register_page.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "navigation/auth_guard.h"
#include "navigation/route_stack.h"

QWidget* AppRouter::generateRoute(const QString& name) {
    if (name.isEmpty() || name == QLatin1String("/") || name == QLatin1String("/splash"))
        return new AuthGuard;
    if (name == QLatin1String("/login"))
        return buildLoginPage();
    if (name == QLatin1String("/register"))
        return buildRegisterPage();
    return new AuthGuard(name);
}

QWidget* AppRouter::unknownRoute(const QString&) {
    return new AuthGuard;
}

LoginPage* AppRouter::buildLoginPage() {
    AuthProvider& auth = StateHolderRegistry::current().get<AuthProvider>();
    auto* page = new LoginPage(auth);
    // The page is also the connection's context object, so the handler that captures it goes when
    // the page does.
    QObject::connect(page, &LoginPage::registerRequested, page, [page, &auth] {
        // Both pages use the same provider, so an error left from a failed sign-in would still be
        // there for registration.
        auth.clearError();
        if (RouteStack* stack = RouteStack::of(page))
            stack->pushNamed(QStringLiteral("/register"));
    });
    QObject::connect(page, &LoginPage::signedIn, page, [page] { returnToGate(page); });
    return page;
}

RegisterPage* AppRouter::buildRegisterPage() {
    AuthProvider& auth = StateHolderRegistry::current().get<AuthProvider>();
    auto* page = new RegisterPage(auth);
    QObject::connect(page, &RegisterPage::closeRequested, page, [page, &auth] {
        auth.clearError();
        if (RouteStack* stack = RouteStack::of(page))
            stack->pop(page);
    });
    QObject::connect(page, &RegisterPage::registered, page, [page] { returnToGate(page); });
    return page;
}

void AppRouter::returnToGate(const QWidget* page) {
    RouteStack* stack = RouteStack::of(page);
    if (!stack)
        return;
    // At depth 2, login over the gate, the pages above the first route go. At depth 1 this page is
    // itself the first route, so there is nothing to pop to and it is replaced.
    if (stack->depth() > 1)
        stack->popToFirst();
    else
        stack->replaceNamed(page, QStringLiteral("/"));
}

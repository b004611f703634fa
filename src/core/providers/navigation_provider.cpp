/*
 * Keeps the current route equal to the last history entry, from the initial "/" on, and emits
 * changed() only once both agree.
 */
#include "core/providers/navigation_provider.h"

NavigationProvider::NavigationProvider(QObject* parent)
    : QObject(parent), _currentRoute(QStringLiteral("/")), _history{QStringLiteral("/")} {}

void NavigationProvider::navigateTo(const QString& route) {
    if (route == _currentRoute)
        return;
    _currentRoute = route;
    _history.append(route);
    emit changed();
}

void NavigationProvider::resetTo(const QString& route) {
    _currentRoute = route;
    _history = QStringList{route};
    emit changed();
}

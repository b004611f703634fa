/*
 * Keeps a list of routes in step with a stacked layout, the last list entry being the one shown.
 * Callers name a route by any widget inside it; indexOf() climbs the parents to find the entry.
 * Entries that leave go through discard(), which settles who keeps the view, and after a pop
 * showTop() brings the new top forward.
 */
#include "navigation/route_stack.h"

#include "navigation/app_router.h"

#include <QStackedLayout>

RouteStack::RouteStack(QWidget* parent) : QWidget(parent), _layout(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("route_stack"));
}

RouteStack* RouteStack::of(const QWidget* view) {
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<RouteStack*>(w))
            return stack;
    }
    return nullptr;
}

int RouteStack::indexOf(const QWidget* view) const {
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        for (int i = 0; i < _routes.size(); ++i) {
            if (_routes[i].view == w)
                return i;
        }
    }
    return -1;
}

QString RouteStack::routeNameOf(const QWidget* view) const {
    const int index = indexOf(view);
    return index < 0 ? QString() : _routes[index].name;
}

bool RouteStack::holds(const QWidget* view) const {
    for (const Route& route : _routes) {
        if (view && route.view == view)
            return true;
    }
    return false;
}

void RouteStack::push(const QString& name, QWidget* view) {
    // The parent is read before addWidget() makes the stack the parent; afterwards the owner would
    // be lost.
    _routes.append({name, view, view->parentWidget()});
    _layout->addWidget(view);
    _layout->setCurrentWidget(view);
}

void RouteStack::pushNamed(const QString& name) {
    push(name, AppRouter::generateRoute(name));
}

void RouteStack::replaceNamed(const QWidget* view, const QString& name) {
    const int index = indexOf(view);
    if (index < 0)
        return;
    // A copy, because the entry is overwritten before the old view is discarded.
    const Route old = _routes[index];
    QWidget* next = AppRouter::generateRoute(name);
    _routes[index] = {name, next, nullptr};
    _layout->insertWidget(index, next);
    // A route replaced below the top changes out of sight: in a stack of three, replacing index 1
    // leaves index 2 shown.
    if (index == _routes.size() - 1)
        _layout->setCurrentWidget(next);
    discard(old);
}

void RouteStack::pop(const QWidget* view) {
    const int index = indexOf(view);
    if (index < 0 || _routes.size() < 2)
        return;
    const Route old = _routes.takeAt(index);
    discard(old);
    // Taking the current widget out lets the layout pick another by itself, so the top is set
    // explicitly.
    showTop();
}

void RouteStack::popToFirst() {
    while (_routes.size() > 1)
        discard(_routes.takeLast());
    showTop();
}

void RouteStack::discard(const Route& old) {
    QWidget* view = old.view;
    // The view may have been deleted elsewhere, which leaves the pointer null.
    if (!view)
        return;
    _layout->removeWidget(view);
    view->hide();
    if (old.owner) {
        view->setParent(old.owner);
        return;
    }
    // The caller may be inside the old view's own handler: let it return first.
    view->deleteLater();
}

void RouteStack::showTop() {
    if (QWidget* top = topView())
        _layout->setCurrentWidget(top);
}

QString RouteStack::topName() const {
    return _routes.isEmpty() ? QString() : _routes.last().name;
}

QWidget* RouteStack::topView() const {
    return _routes.isEmpty() ? nullptr : _routes.last().view.data();
}

#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QStackedLayout;

// The root window's stack of named routes; only the top one is shown. The sign-in gate is its home,
// and the login, registration and splash pages ask for routes by name (made by AppRouter). Moving
// between the screens of the signed-in shell does not use it.
class RouteStack : public QWidget {
    Q_OBJECT
public:
    explicit RouteStack(QWidget* parent = nullptr);

    // The stack that shows `view`, or nothing.
    static RouteStack* of(const QWidget* view);
    // The name of the route that holds `view` (the nearest route among its ancestors), or empty.
    QString routeNameOf(const QWidget* view) const;
    // Whether `view` itself is one of the routes (not only inside one).
    bool holds(const QWidget* view) const;

    // A view pushed without a parent is the stack's, deleted when its route goes; one pushed with a
    // parent stays its parent's, and goes back to it, hidden, when its route goes (a page kept to be
    // pushed again).
    void push(const QString& name, QWidget* view);
    // The route of AppRouter for the name on top.
    void pushNamed(const QString& name);
    // Replaces the route holding `view` by the named route; the old route's view goes.
    void replaceNamed(const QWidget* view, const QString& name);
    // Removes the route holding `view` (never the last one).
    void pop(const QWidget* view);
    // Removes every route above the first one.
    void popToFirst();

    QString topName() const;
    QWidget* topView() const;
    int depth() const { return static_cast<int>(_routes.size()); }

private:
    struct Route {
        QString name;
        QPointer<QWidget> view;
        // Who keeps the view when the route goes; none: the stack deletes it.
        QPointer<QWidget> owner;
    };

    int indexOf(const QWidget* view) const;
    // Takes a removed route's view out of the layout and gives it back to its owner, or without one
    // deletes it once control is back in the loop.
    void discard(const Route& old);
    void showTop();

    QStackedLayout* _layout;
    QList<Route> _routes;
};

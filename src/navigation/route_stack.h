#pragma once

#include <QList>
#include <QPair>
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

    // The stack takes ownership of the view.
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
    int indexOf(const QWidget* view) const;
    // Takes a removed route's view out of the layout and deletes it once control is back in the loop.
    void discard(QWidget* old);
    void showTop();

    QStackedLayout* _layout;
    QList<QPair<QString, QPointer<QWidget>>> _routes;
};

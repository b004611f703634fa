#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The signed-in program's current route and the routes it has shown. The shell swaps its page by
// currentRoute(); there is no route stack, and the state outlives the shell (a shell shown again after
// signing in opens on the route left here).
class NavigationProvider : public QObject {
    Q_OBJECT
public:
    explicit NavigationProvider(QObject* parent = nullptr);

    QString currentRoute() const { return _currentRoute; }
    // In the order the routes became current; only resetTo shortens it.
    QStringList history() const { return _history; }

    // Does nothing (and notifies nobody) for the route already shown.
    void navigateTo(const QString& route);
    // Starts the history afresh with this route; notifies even when it was already current.
    void resetTo(const QString& route);

signals:
    void changed();

private:
    QString _currentRoute;
    QStringList _history;
};

#pragma once

#include <QFrame>
#include <QList>

class QToolButton;

// The bar of six destinations at the foot of the shell on narrow windows.
class ShellFooterBar : public QFrame {
    Q_OBJECT
public:
    struct Destination {
        QString icon;
        QString label;
        QString route;
    };
    static const QList<Destination>& destinations();
    // Active for its own route and, except the dashboard's "/", for the routes below it.
    static bool isActive(const QString& currentRoute, const QString& route);

    explicit ShellFooterBar(const QString& currentRoute, QWidget* parent = nullptr);

    void setCurrentRoute(const QString& route);
    // Draws again with the theme now in force.
    void restyle();
    QToolButton* button(const QString& route) const;

signals:
    void navigateRequested(const QString& route);

private:
    QString _currentRoute;
    QList<QToolButton*> _buttons;
};

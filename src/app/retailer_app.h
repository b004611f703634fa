#pragma once

#include "core/providers/state_holder_registry.h"

#include <QWidget>

class QStackedLayout;
class RouteStack;

// The root window of the program. It owns the app-wide state holders (made on their first look-up
// and kept for the run), puts the theme of the stored display preferences on the application and
// shows the home view.
class RetailerApp : public QWidget {
    Q_OBJECT
public:
    explicit RetailerApp(QWidget* parent = nullptr);
    ~RetailerApp() override;

    // How the window opens on a screen whose free area (without panels and docks) is `available`: at
    // its default size, centred, where that and the window manager's frame fit with room to spare;
    // else maximised, so that no part of it lies off the screen, with as much as fits, centred, to
    // return to.
    struct Placement {
        QRect geometry;
        bool maximised;
    };
    static Placement initialPlacement(const QRect& available);
    // Shows the window for the first time as placed on the screen it opens on.
    void showPlaced();

    StateHolderRegistry& registry() { return _registry; }
    RouteStack* routes() const;

protected:
    // The operating system's light/dark setting changed: the theme mode "system" follows it.
    bool event(QEvent* event) override;
    // Bills in the cart or held live only in this run: closing the window with any asks first.
    void closeEvent(QCloseEvent* event) override;

private:
    void registerStateHolders();
    void applyTheme();

    // Declared first so it goes last: every view below the root is gone before the holders it uses.
    StateHolderRegistry _registry;
    QStackedLayout* _layout;
    int _appliedDark = -1;
    bool _opensMaximised = false;
    // The cashier chose to close and lose the open bills.
    bool _closeConfirmed = false;
};

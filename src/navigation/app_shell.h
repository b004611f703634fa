#pragma once

#include "navigation/shell_update_hooks.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppSidebar;
class ElidedLabel;
class NavigationProvider;
class QKeyEvent;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SettingsProvider;
class ShellFooterBar;
class ShortcutCommand;
class ShortcutProvider;

// The frame of the signed-in program: a header bar, the sidebar (docked on wide windows, an overlay
// on narrow ones), the page of the current route and, on narrow windows, a footer bar. The page
// follows NavigationProvider's route; a page (from RoutePages) is made anew whenever the route
// changes and kept across the narrow/wide switch. While the shell exists it carries the global handler
// of the keyboard commands, which, like every global key handler, rests while a dialog or popup is open.
class AppShell : public QWidget {
    Q_OBJECT
public:
    // Windows narrower than this get the narrow layout.
    static constexpr int wideLayoutWidth = 768;

    explicit AppShell(QWidget* parent = nullptr);
    ~AppShell() override;

    // The header title of a route ("Retailer" for routes the title table does not name).
    static QString pageTitle(const QString& route);

    // The shell's navigate operation: changes the route, closes the sidebar on a narrow window and
    // moves the focus into the page.
    void navigate(const QString& route);
    // After the next frame: the focus moves into the page area; one frame later, when nothing inside
    // the page holds it, onto the page's focus proxy, or else its first control in reading order.
    void focusActivePagePrimaryComponent();
    void checkForUpdatesSilently();

    bool isNarrow() const;
    QWidget* currentPage() const { return _page; }
    AppSidebar* sidebar() const;
    // Whether the header shows the update button, and its label.
    std::optional<QString> availableUpdateVersion() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    void rebuild();
    void placeBody();
    bool handleKeyEvent(QKeyEvent* event);
    // False for a command that is not the shell's to carry out.
    bool executeShortcutCommand(const ShortcutCommand& command);
    // "Cloud Sync Now": sends the pending changes, fetches the cloud's and says what happened.
    QCoro::Task<> syncNow();
    QCoro::Task<> runSilentCheck();
    QCoro::Task<> openUpdate();

    SettingsProvider& _settings;
    NavigationProvider& _navigation;
    ShortcutProvider& _shortcuts;

    QToolButton* _sidebarToggle;
    ElidedLabel* _title;
    QPushButton* _updateButton;
    QToolButton* _themeToggle;
    QWidget* _body;
    QStackedWidget* _pageArea;
    QPointer<QWidget> _page;
    QString _pageRoute;
    bool _layoutNarrow = false;
    QPointer<AppSidebar> _sidebar;
    QPointer<QWidget> _scrim;
    QPointer<ShellFooterBar> _footer;
    std::optional<ShellUpdateHooks::Offer> _availableUpdate;
    int _keyHandlerId = 0;
    bool _styledDark = false;
    bool _firstShowDone = false;
};

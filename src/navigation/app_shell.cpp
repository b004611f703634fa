/*
 * Frames the page of the current route with a header, a sidebar and, on narrow windows, a footer
 * bar. Changes of settings or route, and crossing the width limit, lead to rebuild(), which reads
 * the state afresh and creates, updates or drops parts to match; placeBody() then sets the
 * geometry inside the body by hand. Shortcut keys arrive through a global handler and become a
 * navigation or an action. Sync and update checks run as coroutines, which make sure the shell
 * still exists after a wait before they touch it.
 */
#include "navigation/app_shell.h"

#include "core/platform/app_lifecycle.h"
#include "core/platform/platform.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/providers/shortcut_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/held_keys.h"
#include "core/widgets/snack_bar.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/sync/services/refill_progress.h"
#include "navigation/app_sidebar.h"
#include "navigation/global_key_handlers.h"
#include "navigation/route_pages.h"
#include "navigation/shell_footer_bar.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {
using Role = AppTheme::ColorRole;

// Null on either side counts as outside, so the current focus widget can be passed unchecked. The
// equality test is needed because isAncestorOf() does not count the widget itself; it also answers
// false across windows, so a control in a separate dialog is outside.
bool isInside(const QWidget* widget, const QWidget* ancestor) {
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// The TabFocus bit is also part of StrongFocus and WheelFocus, so those pass while click-only
// controls fail. isVisibleTo(page) ignores whether the page itself is on screen yet.
bool takesFocus(const QWidget* widget, const QWidget* page) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(page) && widget->isEnabled();
}

// The control the page named as its first focus target (its focus proxy), else its first control
// that takes the keyboard focus in reading order (top to bottom, then left to right), which is also
// the order keyboard traversal follows inside the page.
QWidget* firstFocusTarget(QWidget* page) {
    // A named control that is hidden, disabled or no Tab stop is passed over, and the search below
    // decides.
    if (QWidget* named = page->focusProxy(); named && takesFocus(named, page))
        return named;
    QList<QWidget*> controls;
    for (QWidget* child : page->findChildren<QWidget*>()) {
        // A plain scroll area only frames the page's content; it is no control of its own.
        const bool frameOnly = child->metaObject() == &QScrollArea::staticMetaObject;
        if (!frameOnly && takesFocus(child, page))
            controls.append(child);
    }
    if (controls.isEmpty())
        return nullptr;
    // Mapped to the page, as pos() is relative to each control's own parent and could not be
    // compared across containers.
    const auto position = [page](QWidget* w) { return w->mapTo(page, QPoint(0, 0)); };
    return *std::min_element(controls.cbegin(), controls.cend(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = position(a);
        const QPoint pb = position(b);
        // Height decides first and x only breaks an exact tie: (200, 10) comes before (0, 40), and
        // (0, 40) before (90, 40).
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
}
} // namespace

AppShell::AppShell(QWidget* parent)
    : QWidget(parent), _settings(StateHolderRegistry::current().get<SettingsProvider>()),
      _navigation(StateHolderRegistry::current().get<NavigationProvider>()),
      _shortcuts(StateHolderRegistry::current().get<ShortcutProvider>()) {
    setObjectName(QStringLiteral("app_shell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    _body = new QWidget(this);
    _body->setObjectName(QStringLiteral("shell_body"));
    // The body has no layout, because the sidebar must be able to lie over the page; its resize
    // events are what keep its children in place.
    _body->installEventFilter(this);
    _pageArea = new QStackedWidget(_body);
    _pageArea->setObjectName(QStringLiteral("shell_page_area"));
    // It holds the keyboard while a page is made and takes a click beside the page's controls; it is
    // no Tab stop, as it shows no ring.
    _pageArea->setFocusPolicy(Qt::ClickFocus);
    column->addWidget(_body, 1);

    connect(&_settings, &SettingsProvider::changed, this, &AppShell::rebuild);
    connect(&_navigation, &NavigationProvider::changed, this, &AppShell::rebuild);
    // Coming back to the foreground looks for an update again; the first check follows the first
    // show.
    connect(&Platform::lifecycle(), &AppLifecycle::stateChanged, this, [this](AppLifecycle::State state) {
        if (state == AppLifecycle::State::Resumed)
            checkForUpdatesSilently();
    });
    _keyHandlerId =
        GlobalKeyHandlers::instance().add([this](QKeyEvent* event) { return handleKeyEvent(event); });
    // Comes last, since it uses the header's widgets, the body and the page area without checking
    // that they exist.
    rebuild();
}

AppShell::~AppShell() {
    // The handler captures `this` and is not tied to the shell's lifetime, so leaving it
    // registered would call into a destroyed object.
    GlobalKeyHandlers::instance().remove(_keyHandlerId);
}

QString AppShell::pageTitle(const QString& route) {
    static const QHash<QString, QString> titles = {
        {QStringLiteral("/"), QStringLiteral("Dashboard")},
        {QStringLiteral("/products"), QStringLiteral("Products")},
        {QStringLiteral("/categories"), QStringLiteral("Categories")},
        {QStringLiteral("/units"), QStringLiteral("Units")},
        {QStringLiteral("/godowns"), QStringLiteral("Godowns / Warehouses")},
        {QStringLiteral("/inventory"), QStringLiteral("Inventory")},
        {QStringLiteral("/pos"), QStringLiteral("Point of Sale (POS)")},
        {QStringLiteral("/sales"), QStringLiteral("Sales History")},
        {QStringLiteral("/purchases"), QStringLiteral("Purchases")},
        {QStringLiteral("/customers"), QStringLiteral("Customers")},
        {QStringLiteral("/suppliers"), QStringLiteral("Suppliers")},
        {QStringLiteral("/ledger"), QStringLiteral("Financial Ledger & Accounting")},
        {QStringLiteral("/dues"), QStringLiteral("Dues & Credit")},
        {QStringLiteral("/reports"), QStringLiteral("Reports")},
        {QStringLiteral("/partnerships"), QStringLiteral("Partnerships")},
        {QStringLiteral("/settings"), QStringLiteral("Settings")},
    };
    // A route missing from the table still gets a title.
    return titles.value(route, QStringLiteral("Retailer"));
}

// Null while the sidebar is closed.
AppSidebar* AppShell::sidebar() const {
    return _sidebar;
}

bool AppShell::isNarrow() const {
    // Measures the window rather than the shell; a width of exactly wideLayoutWidth is already
    // wide.
    return window()->width() < wideLayoutWidth;
}

std::optional<QString> AppShell::availableUpdateVersion() const {
    if (!_availableUpdate)
        return std::nullopt;
    return _availableUpdate->versionName;
}

// Makes the widgets and their connections. What follows the theme or the state (most icons, tips,
// the title) is left to rebuild(); the update button has fixed colours and gets its style here.
QWidget* AppShell::buildHeader() {
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("shell_header"));
    header->setFixedHeight(56);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(8);

    _sidebarToggle = new QToolButton(header);
    _sidebarToggle->setObjectName(QStringLiteral("shell_sidebar_toggle"));
    _sidebarToggle->setAutoRaise(true);
    _sidebarToggle->setIconSize(QSize(24, 24));
    // The click changes only the setting; the sidebar follows when the provider's changed signal
    // runs rebuild().
    connect(_sidebarToggle, &QToolButton::clicked, this, [this] { _settings.toggleSidebarOpen(); });
    row->addWidget(_sidebarToggle);

    _title = new ElidedLabel(QString(), header);
    _title->setObjectName(QStringLiteral("shell_title"));
    // The stretch gives the title the spare width, which keeps the buttons after it at the right
    // edge.
    row->addWidget(_title, 1);

    _updateButton = new QPushButton(header);
    _updateButton->setObjectName(QStringLiteral("shell_update_button"));
    _updateButton->setCursor(Qt::PointingHandCursor);
    _updateButton->setIcon(AppIcons::icon(QStringLiteral("system_update"), Qt::white, 16));
    _updateButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #16A34A; color: white; border-radius: 8px;"
                       " padding: 6px 12px; font-weight: 600; }"
                       "QPushButton:hover { background: #15803D; }"));
    _updateButton->hide();
    connect(_updateButton, &QPushButton::clicked, this, [this] { openUpdate(); });
    row->addWidget(_updateButton);

    _themeToggle = new QToolButton(header);
    _themeToggle->setObjectName(QStringLiteral("shell_theme_toggle"));
    _themeToggle->setAutoRaise(true);
    _themeToggle->setIconSize(QSize(22, 22));
    // Whatever mode is set, a click turns dark on unless the mode is dark already.
    connect(_themeToggle, &QToolButton::clicked, this,
            [this] { _settings.toggleDarkMode(_settings.themeMode() != ThemeMode::dark); });
    row->addWidget(_themeToggle);
    return header;
}

// May run again at any time: each part is compared with the current settings, route and width, and
// left in place where it still fits. Code that wants the shell to change alters a provider and
// lets this method follow.
void AppShell::rebuild() {
    const AppTheme theme = AppTheme::of(this);
    const bool narrow = isNarrow();
    const QString route = _navigation.currentRoute();
    const bool open = _settings.sidebarOpen();
    // Worked out before `_styledDark` is overwritten, or the comparison would never differ. It
    // tells a sidebar or footer bar that is kept to take on the new theme.
    const bool restyle = theme.isDark() != _styledDark;
    _styledDark = theme.isDark();

    // Header.
    const QColor onSurface = theme.color(Role::onSurface);
    findChild<QFrame*>(QStringLiteral("shell_header"))
        ->setStyleSheet(
            QStringLiteral("#shell_header { background: %1; border: none; border-bottom: 1px solid %2; }")
                .arg(AppTheme::css(theme.color(Role::surface)), AppTheme::css(theme.color(Role::divider))));
    _sidebarToggle->setIcon(
        AppIcons::icon(open ? QStringLiteral("menu_open") : QStringLiteral("menu"), Role::onSurface));
    _sidebarToggle->setToolTip(open ? QStringLiteral("Close sidebar") : QStringLiteral("Open sidebar"));
    auto titleStyle = theme.textStyle(AppTheme::TextRole::titleLarge);
    titleStyle.weight = 700;
    if (_title->fullText() != pageTitle(route))
        _title->setFullText(pageTitle(route));
    _title->setFont(titleStyle.font());
    _title->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(onSurface)));
    _updateButton->setVisible(_availableUpdate.has_value());
    if (_availableUpdate)
        _updateButton->setText(QStringLiteral("Update v") + _availableUpdate->versionName);
    // Reads the same value as the click handler, so the icon and tip announce what a click will
    // do.
    const bool dark = _settings.themeMode() == ThemeMode::dark;
    _themeToggle->setIcon(
        AppIcons::icon(dark ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"), Role::onSurface));
    _themeToggle->setToolTip(dark ? QStringLiteral("Switch to Light Mode")
                                  : QStringLiteral("Switch to Dark Mode"));

    // Page: a new one whenever the route changes. A change of layout keeps it, with any dialog over it
    // and the input typed there; the page relayouts itself.
    _layoutNarrow = narrow;
    if (!_page || route != _pageRoute) {
        // Asked before the old page is hidden, because hiding the widget that holds the focus
        // takes the focus away from it.
        const bool focusWasInPage = isInside(QApplication::focusWidget(), _pageArea);
        if (_page) {
            _pageArea->removeWidget(_page);
            _page->hide();
            // Deleted later, since the route change may come from a control on this very page
            // whose signal is still being handled.
            _page->deleteLater();
        }
        _pageRoute = route;
        _page = RoutePages::build(route);
        _pageArea->addWidget(_page);
        _pageArea->setCurrentWidget(_page);
        // Parks the keyboard in the page area when it was in the old page or nowhere; focus held
        // elsewhere, such as in the sidebar, stays there.
        if (focusWasInPage || !QApplication::focusWidget())
            _pageArea->setFocus();
        // A page's own control went to another page (the dashboard's quick actions): the keyboard
        // goes on in the new page's first control, as after a choice in the sidebar.
        if (focusWasInPage)
            focusActivePagePrimaryComponent();
    }

    // Sidebar: kept while it stays shown in the same presentation, so its own state survives.
    const SidebarPresentation presentation = narrow ? SidebarPresentation::modal : SidebarPresentation::dock;
    // The overlay sidebar always lists the pages; the chosen mode applies only to the docked one.
    const SidebarMode mode = narrow ? SidebarMode::pages : _settings.sidebarMode();
    // The presentation is given when the sidebar is made, so switching between dock and overlay
    // means replacing it. Clearing the pointer lets the next block make the new one in the same
    // pass.
    if (_sidebar && (!open || _sidebar->presentation() != presentation)) {
        _sidebar->hide();
        _sidebar->deleteLater();
        _sidebar = nullptr;
    }
    if (open && !_sidebar) {
        _sidebar = new AppSidebar(mode, presentation, route, _body);
        connect(_sidebar, &AppSidebar::navigateRequested, this, &AppShell::navigate);
        // Goes straight to the settings; the new mode comes back through rebuild() and setMode().
        connect(_sidebar, &AppSidebar::modeChangeRequested, &_settings, &SettingsProvider::setSidebarMode);
        connect(_sidebar, &AppSidebar::closeRequested, this, [this] { _settings.setSidebarOpen(false); });
        if (presentation == SidebarPresentation::modal) {
            auto* shadow = new QGraphicsDropShadowEffect(_sidebar);
            shadow->setBlurRadius(24);
            shadow->setOffset(2, 0);
            shadow->setColor(QColor(0, 0, 0, 90));
            _sidebar->setGraphicsEffect(shadow);
        }
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        _sidebar->show();
    } else if (_sidebar) {
        _sidebar->setMode(mode);
        _sidebar->setCurrentRoute(route);
        if (restyle)
            _sidebar->restyle();
    }

    // The dimming layer under the overlay sidebar; a tap on it closes the sidebar.
    const bool dimmed = narrow && open;
    if (dimmed && !_scrim) {
        _scrim = new QWidget(_body);
        _scrim->setObjectName(QStringLiteral("shell_scrim"));
        // Lets a plain widget paint the background its style sheet names.
        _scrim->setAttribute(Qt::WA_StyledBackground);
        _scrim->setStyleSheet(QStringLiteral("#shell_scrim { background: rgba(0, 0, 0, 138); }"));
        _scrim->installEventFilter(this);
        _scrim->show();
    } else if (!dimmed && _scrim) {
        _scrim->hide();
        _scrim->deleteLater();
        _scrim = nullptr;
    }

    // Footer bar, on narrow windows only.
    if (narrow && !_footer) {
        _footer = new ShellFooterBar(route, this);
        connect(_footer, &ShellFooterBar::navigateRequested, this, &AppShell::navigate);
        // The cast holds because the constructor installs a QVBoxLayout. Appending places the bar
        // below the body.
        static_cast<QVBoxLayout*>(layout())->addWidget(_footer);
    } else if (!narrow && _footer) {
        // Taken out at once, as deleteLater() acts only back in the event loop and the bar would
        // keep its room until then.
        layout()->removeWidget(_footer);
        _footer->deleteLater();
        _footer = nullptr;
    } else if (_footer) {
        _footer->setCurrentRoute(route);
        if (restyle)
            _footer->restyle();
    }
    // Needed even if the body keeps its size: a sidebar that came or went moves the page without
    // any resize event.
    placeBody();
}

void AppShell::placeBody() {
    const QRect area = _body->rect();
    const bool narrow = isNarrow();
    if (_sidebar && !narrow) {
        const int w = _sidebar->width();
        _sidebar->setGeometry(0, 0, w, area.height());
        // With a sidebar 240 wide in a body of 1000, the page starts at 240 and is 760 wide. The
        // lower bound of 0 covers a body narrower than the sidebar.
        _pageArea->setGeometry(w, 0, std::max(0, area.width() - w), area.height());
    } else {
        // The page fills the body both when no sidebar is open and when the sidebar lies over it.
        _pageArea->setGeometry(area);
    }
    if (_scrim) {
        _scrim->setGeometry(area);
        // The scrim is raised over the page first and the sidebar over the scrim afterwards; the
        // other way round the sidebar would be dimmed and its clicks would land on the scrim.
        _scrim->raise();
    }
    if (_sidebar && narrow) {
        _sidebar->setGeometry(0, 0, _sidebar->width(), area.height());
        _sidebar->raise();
    }
}

void AppShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Crossing the narrow/wide width changes the sidebar and the footer bar.
    if (_layoutNarrow != isNarrow())
        rebuild();
}

void AppShell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again after the shell was hidden; the work below is for the first one.
    if (_firstShowDone)
        return;
    _firstShowDone = true;
    // The rebuild in the constructor may have measured another width, as the shell need not have
    // been in its final window then.
    if (_layoutNarrow != isNarrow())
        rebuild();
    // Put off to the event loop, so that showing is finished before the check starts.
    QTimer::singleShot(0, this, &AppShell::checkForUpdatesSilently);
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed; the body still handles its own resize.
    if (watched == _body && event->type() == QEvent::Resize)
        placeBody();
    if (watched == _scrim && event->type() == QEvent::MouseButtonPress) {
        // The setting's change leads to rebuild(), which drops the scrim while its own mouse press
        // is being handled; that is why the scrim is removed there with deleteLater().
        _settings.setSidebarOpen(false);
        // Consumes the press, so the scrim does not process it further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AppShell::navigate(const QString& route) {
    _navigation.navigateTo(route);
    // The overlay sidebar covers the page, so a choice closes it; a docked one stays open.
    if (isNarrow())
        _settings.setSidebarOpen(false);
    focusActivePagePrimaryComponent();
}

// Works in two turns of the event loop. The first, after the route change has settled, moves the
// focus to the page area; the second lets the page place the focus itself and steps in only if it
// has not.
void AppShell::focusActivePagePrimaryComponent() {
    QPointer<AppShell> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible())
            return;
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        self->_pageArea->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(0, self, [self] {
            if (!self || !self->isVisible() || !self->_page)
                return;
            // A page that has meanwhile focused one of its own controls keeps that choice.
            if (isInside(QApplication::focusWidget(), self->_page))
                return;
            // The Tab reason makes the control act as if reached by keyboard; a line edit, for
            // instance, selects its text. A page without a suitable control leaves the focus on
            // the page area.
            if (QWidget* first = firstFocusTarget(self->_page))
                first->setFocus(Qt::TabFocusReason);
        });
    });
}

void AppShell::checkForUpdatesSilently() {
    // Nobody awaits the task, so the coroutine runs on by itself and has to catch its own
    // exceptions.
    runSilentCheck();
}

QCoro::Task<> AppShell::syncNow() {
    SyncProvider& sync = StateHolderRegistry::current().get<SyncProvider>();
    // A refill under way is what a sync waits for, or what it does: the key says so, and how far it is.
    const RefillProgress& refill = RefillProgress::instance();
    // One sync at a time: a key pressed while one runs starts nothing.
    const bool busy = sync.isSyncing();
    // The refill's text comes first, even if a sync is running too, and is shown with 5000 instead
    // of 2000.
    const QString text = refill.isRunning() ? refill.text()
                         : busy             ? QStringLiteral("A cloud sync is already running.")
                                            : QStringLiteral("Triggered cloud synchronization...");
    SnackBar::show(this, text, SnackBar::Kind::info, refill.isRunning() ? 5000 : 2000);
    if (busy)
        co_return;
    // After the wait `this` could not tell whether the shell still exists; the guarded pointer
    // turns null when it is destroyed.
    QPointer<AppShell> self(this);
    auto run = sync.syncNow(QPointer<QObject>(this));
    const bool ok = co_await std::move(run);
    if (!self)
        co_return;
    // A sync that fails without leaving an error text ends with no message.
    if (ok)
        SnackBar::show(self, sync.statusMessage().value_or(QString()), SnackBar::Kind::success);
    else if (sync.errorMessage())
        SnackBar::show(self, *sync.errorMessage(), SnackBar::Kind::failure);
}

QCoro::Task<> AppShell::runSilentCheck() {
    // Copied into the coroutine, so the function and anything it captured last until its task has
    // finished. Without a hook there is no check.
    const auto check = ShellUpdateHooks::installed().checkSilently;
    if (!check)
        co_return;
    QPointer<AppShell> self(this);
    try {
        std::optional<ShellUpdateHooks::Offer> found = co_await check(this);
        if (!self)
            co_return;
        // An empty result is stored too, so an offer found earlier disappears and the button
        // hides.
        self->_availableUpdate = std::move(found);
        self->rebuild();
    } catch (const std::exception& e) {
        // A failed check leaves the header as it was.
        qInfo().noquote() << "AppShell: silent update check failed:" << e.what();
    } catch (...) {
        qInfo().noquote() << "AppShell: silent update check failed";
    }
}

QCoro::Task<> AppShell::openUpdate() {
    if (!_availableUpdate || !_availableUpdate->open)
        co_return;
    QPointer<AppShell> self(this);
    // Copied, because a silent check that ends while the dialog is open can replace or clear
    // `_availableUpdate` under the running function.
    const auto open = _availableUpdate->open;
    try {
        co_await open(this);
    } catch (const std::exception& e) {
        qWarning().noquote() << "AppShell: the update dialog failed:" << e.what();
    }
    // Reached after a caught failure as well as after a normal close, so the button is brought up
    // to date either way.
    if (self)
        self->checkForUpdatesSilently();
}

bool AppShell::handleKeyEvent(QKeyEvent* event) {
    // Only the first press counts. Otherwise holding the sidebar's key would flip it open and
    // shut.
    if (event->type() != QEvent::KeyPress || HeldKeys::isRepeat(event))
        return false;
    const Qt::KeyboardModifiers commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // In a text field a key without Ctrl, Alt or Meta is typing. Shift is left out of the set,
    // since it only makes capitals: Shift+S stays with the field, while Ctrl+S goes on to be
    // matched.
    if (GlobalKeyHandlers::focusIsEditableText() && !(event->modifiers() & commandModifiers))
        return false;
    // The handler is global and hears keys even while the shell is hidden; those are left to
    // others.
    if (!isVisible())
        return false;
    const std::optional<ShortcutCommand> command = _shortcuts.matchEvent(event->key(), event->modifiers());
    // A command the shell does not carry out (the point-of-sale page's own, handled there while it is
    // shown) leaves the key to the focused control: Ctrl+Enter submits the form that holds it.
    return command && executeShortcutCommand(*command);
}

// The result says whether the key was used: true even if the action found nothing to do, false for
// an id with no branch here.
bool AppShell::executeShortcutCommand(const ShortcutCommand& command) {
    if (command.route()) {
        navigate(*command.route());
        return true;
    }
    const QString id = command.id();
    if (id == QLatin1String("action_sync")) {
        // Not awaited, as the key handler must answer at once; the sync carries on and shows its
        // own messages.
        [[maybe_unused]] auto run = syncNow();
    } else if (id == QLatin1String("action_toggle_sidebar")) {
        _settings.setSidebarOpen(!_settings.sidebarOpen());
    } else if (id == QLatin1String("action_check_updates")) {
        // Without a hook nothing opens, yet the key still counts as used.
        if (const auto check = ShellUpdateHooks::installed().checkManually)
            check(this);
    } else if (id == QLatin1String("action_quick_search")) {
        focusActivePagePrimaryComponent();
    } else {
        return false;
    }
    return true;
}

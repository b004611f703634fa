/*
 * Draws the sidebar from a handful of members (mode, presentation, route, which report groups are
 * open) and from two providers, one for the selected report and one for the alert count. A change
 * to any of these ends in rebuild(), which drops the whole content widget and makes a new one in
 * the theme of that moment; the build functions therefore create widgets and leave existing
 * content alone. Clicks on entries go out as signals: the route and the mode change here only when
 * the owner answers with setCurrentRoute() or setMode(). Opening the reports sub-menu and its
 * groups is settled inside the class. The ids and counts last drawn are remembered, so that
 * provider signals which alter nothing visible cause no redraw.
 */
#include "navigation/app_sidebar.h"

#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_assets.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/button_text.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/reports/presentation/providers/report_group.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "navigation/drawer_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Role = AppTheme::ColorRole;

// The room around a report entry of the sub-menu, left to right: the list's margin, the sub-menu's
// indent, its rule and the gap after it, the entry's padding, its icon and the gaps after it and
// after the title, the GST marker, the entry's right padding, the list's margin and its scroll bar.
constexpr int kListMargin = 8;
constexpr int kMenuIndent = 6;
constexpr int kRuleWidth = 2;
constexpr int kRuleGap = 4;
constexpr int kEntryLeft = 6;
constexpr int kEntryRight = 4;
constexpr int kEntryIcon = 16;
constexpr int kEntryGap = 6;
// buildReportSubItem() rounds the marker by 3 pixels, half of this size, which makes it a circle;
// change the two together.
constexpr int kMarker = 6;
// The style sheet in buildNavigation() gives the vertical bar the same 6 pixels. If only one of
// them changes, widthFor() reserves the wrong room.
constexpr int kScrollBar = 6;

// A report entry's title style; `selected` is the bolder one.
AppTheme::TextStyle reportTitleStyle(bool selected) {
    auto style = AppTheme::current().textStyle(AppTheme::TextRole::bodySmall);
    // The bolder weight is the one widthFor() measures with, so a title still fits once its report
    // is selected.
    style.weight = selected ? 600 : 500;
    return style;
}

QLabel* textLabel(const QString& text, const AppTheme::TextStyle& style, const QColor& color,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Left to itself QLabel guesses the format and would render text that looks like markup as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(color)));
    return label;
}

QFrame* line(const AppTheme& theme, QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(AppTheme::css(theme.color(Role::divider))));
    return rule;
}
} // namespace

// The sub-menu starts open when the first route is already a reports route. Either provider may be
// absent: its pointer is then null, nothing is connected and the sidebar draws without a selected
// report or a badge. The connections name this as their context, so they end with the sidebar.
AppSidebar::AppSidebar(SidebarMode mode, SidebarPresentation presentation, const QString& currentRoute,
                       QWidget* parent)
    : QFrame(parent), _mode(mode), _presentation(presentation), _currentRoute(currentRoute),
      _reportsExpanded(isReportsRoute(currentRoute)), _layout(new QVBoxLayout(this)),
      _reports(StateHolderRegistry::find<ReportsProvider>()),
      _partners(StateHolderRegistry::find<PartnerProvider>()) {
    setObjectName(QStringLiteral("app_sidebar"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    if (_reports) {
        // Only a new selection changes what the sidebar shows; loads come and go unseen.
        connect(_reports, &ReportsProvider::changed, this, [this] {
            if (_reports->selectedReportId() != _shownReportId)
                rebuild();
        });
    }
    if (_partners) {
        // addPartnerBadge() records the count it drew, so a signal that leaves the count as it was
        // causes no redraw.
        connect(_partners, &PartnerProvider::changed, this, [this] {
            if (_partners->pendingAlertsCount() != _shownAlertsCount)
                rebuild();
        });
    }
    rebuild();
}

// The modal test comes first, so an overlay is 260 wide in both modes and the 64 pixel column
// exists only in the dock. The docked, labelled sidebar is as wide as its longest report title
// needs, whether or not the sub-menu is open, so opening it does not shift the page.
int AppSidebar::widthFor(SidebarMode mode, SidebarPresentation presentation) {
    if (presentation == SidebarPresentation::modal)
        return 260;
    if (mode == SidebarMode::icons)
        return 64;
    // Fonts differ between systems: the titles are measured, not assumed to fit.
    const QFontMetrics metrics(reportTitleStyle(true).font());
    // GST entries count 12 pixels more than their title, the gap and the marker, so a shorter GST
    // title can be the one that decides the width.
    int widest = 0;
    for (const ReportGroup& group : ReportGroup::catalogue())
        for (const ReportItem& item : group.items)
            widest = qMax(widest, metrics.horizontalAdvance(item.title) +
                                      (item.group == QLatin1String("GST & Tax") ? kEntryGap + kMarker : 0));
    // The terms add up to 66: 16 for the margins, 6 for the bar, 12 for indent, rule and gap, and
    // 32 for the entry's padding, icon and gap.
    const int chrome = 2 * kListMargin + kScrollBar + kMenuIndent + kRuleWidth + kRuleGap + kEntryLeft +
                       kEntryIcon + kEntryGap + kEntryRight;
    // With 66 pixels of surroundings the floor of 196 holds while the widest title takes up to 129
    // pixels; one of 150 gives 66 + 150 + 1 = 217.
    return qMax(196, chrome + widest + 1);
}

// The slash in the prefix test stops a route from matching a longer name: "/reports/x" is active
// for "/reports", "/reportsx" is not. For the route "/" the prefix would be "//", so the home
// entry lights up only on an exact match and not on each page.
bool AppSidebar::isActive(const QString& currentRoute, const QString& route) {
    return currentRoute == route || currentRoute.startsWith(route + QLatin1Char('/'));
}

bool AppSidebar::isReportsRoute(const QString& route) {
    return isActive(route, QStringLiteral("/reports"));
}

// The width changes along with the content, since rebuild() asks widthFor() again for the new
// mode.
void AppSidebar::setMode(SidebarMode mode) {
    if (mode == _mode)
        return;
    _mode = mode;
    rebuild();
}

// The owner reports the route here after each navigation. The same route again does nothing, which
// spares the redraw when the entry of the open page is clicked.
void AppSidebar::setCurrentRoute(const QString& route) {
    if (route == _currentRoute)
        return;
    _currentRoute = route;
    // Arriving on the reports route opens the sub-menu; leaving it never closes it.
    if (isReportsRoute(route))
        _reportsExpanded = true;
    rebuild();
}

// Finds a button by the object name the build functions give it, so "report_" plus an id or
// "mode_control" works as well as a drawer key. Returns null when no such button is drawn, for
// example a report whose group is closed. The pointer is good only until the next rebuild().
QPushButton* AppSidebar::entry(const QString& key) const {
    return _content ? _content->findChild<QPushButton*>(QStringLiteral("sidebar_") + key) : nullptr;
}

// Replaces the content and brings the width and the frame's own style up to date. Whatever has to
// outlast a redraw must be kept in a member, because the widgets do not survive it.
void AppSidebar::rebuild() {
    // A click on an entry may be what asked for this redraw: the old content goes once it has returned.
    if (_content) {
        // Until the event loop deletes it the old content still exists; hiding it and taking it
        // out of the layout keeps it from being shown or given room beside the new one.
        _content->hide();
        _layout->removeWidget(_content);
        _content->deleteLater();
    }
    // The provider's handler compares with this id. If it were not renewed here, each later signal
    // would find a difference and redraw again.
    if (_reports)
        _shownReportId = _reports->selectedReportId();
    const AppTheme theme = AppTheme::current();
    setFixedWidth(widthFor(_mode, _presentation));
    // The selector is the object name set in the constructor. It limits background and border to
    // the frame; a bare rule would pass them on to the child widgets.
    setStyleSheet(
        QStringLiteral("#app_sidebar { background: %1; border: none; border-right: 1px solid %2; }")
            .arg(AppTheme::css(theme.color(Role::surface)), AppTheme::css(theme.color(Role::divider))));

    _content = new QWidget(this);
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBrandHeader(_content));
    column->addWidget(line(theme, _content));
    // Only the dock offers the switch between icons and labels; the overlay has a close button in
    // its header instead.
    if (_presentation == SidebarPresentation::dock)
        column->addWidget(buildModeControl(_content));
    // The stretch gives the list all the height that is left, so it scrolls while the header and
    // footer stay in place.
    column->addWidget(buildNavigation(_content), 1);
    if (_mode == SidebarMode::pages) {
        column->addWidget(line(theme, _content));
        column->addWidget(buildBrandFooter(_content));
    }
    _layout->addWidget(_content);
}

QWidget* AppSidebar::buildBrandHeader(QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    auto* band = new QWidget(parent);
    auto* row = new QHBoxLayout(band);
    // This governs only the margins: an overlay is wide even in icons mode. Whether the logo with
    // its caption or the small icon is drawn depends on the mode alone.
    const bool labelled = _mode == SidebarMode::pages || _presentation == SidebarPresentation::modal;
    row->setContentsMargins(labelled ? 16 : 8, 14, labelled ? 8 : 8, 14);

    auto* brand = new QPushButton(band);
    brand->setObjectName(QStringLiteral("sidebar_brand"));
    brand->setFlat(true);
    brand->setCursor(Qt::PointingHandCursor);
    brand->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: 2px solid transparent;"
                       " border-radius: 8px; padding: 0; }") +
        theme.focusRingRule(QStringLiteral("QPushButton")));
    auto* inner = new QVBoxLayout(brand);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(4);
    if (_mode == SidebarMode::pages) {
        inner->addWidget(AppAssets::logoImage(this, 20, brand), 0, Qt::AlignLeft);
        auto caption = theme.textStyle(AppTheme::TextRole::labelSmall);
        caption.weight = 700;
        caption.letterSpacing = 1.0;
        inner->addWidget(
            textLabel(QStringLiteral("DARUVUZI DIZ"), caption, theme.color(Role::primaryText), brand));
        brand->setMinimumHeight(40);
    } else {
        inner->addWidget(AppAssets::iconImage(8, 32, 32, brand), 0, Qt::AlignCenter);
        brand->setToolTip(QStringLiteral("Daruvuzi DIZ"));
        brand->setFixedSize(40, 40);
    }
    // A push button does not size itself by a layout of its own.
    brand->setMinimumSize(inner->sizeHint());
    connect(brand, &QPushButton::clicked, this, [this] { emit navigateRequested(QStringLiteral("/")); });
    // The stretch lets the brand's cell take the free width while the alignment keeps the button
    // at its own size, which pushes the close button to the right edge.
    row->addWidget(brand, 1, _mode == SidebarMode::pages ? Qt::AlignLeft : Qt::AlignHCenter);

    if (_presentation == SidebarPresentation::modal) {
        auto* close = new QToolButton(band);
        close->setObjectName(QStringLiteral("sidebar_close"));
        close->setToolTip(QStringLiteral("Close sidebar"));
        close->setAutoRaise(true);
        close->setIcon(AppIcons::icon(QStringLiteral("close"), Role::onSurface));
        close->setIconSize(QSize(20, 20));
        // The sidebar only asks to be closed; it neither hides nor deletes itself.
        connect(close, &QToolButton::clicked, this, &AppSidebar::closeRequested);
        row->addWidget(close, 0, Qt::AlignTop);
    }
    return band;
}

// Offers the mode that is not in use. The click changes nothing here: the button keeps its look
// until the owner calls setMode(), which redraws it.
QWidget* AppSidebar::buildModeControl(QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 4);
    auto* toggle = new QPushButton(box);
    toggle->setObjectName(QStringLiteral("sidebar_mode_control"));
    toggle->setCursor(Qt::PointingHandCursor);
    const QColor muted = theme.color(Role::secondary);
    // The focused padding is one pixel smaller on each side, leaving room for a border one pixel
    // thicker without moving the content: 1 + 6 equals 2 + 5.
    toggle->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                       " border-radius: 8px; padding: 6px 8px; font-weight: 600; }"
                       "QPushButton:hover { background: %3; }"
                       "QPushButton:focus { padding: 5px 7px; }")
            .arg(AppTheme::css(muted), AppTheme::css(theme.color(Role::outline)),
                 AppTheme::css(theme.color(Role::surfaceContainer))) +
        theme.focusRingRule(QStringLiteral("QPushButton")));
    toggle->setIconSize(QSize(18, 18));
    if (_mode == SidebarMode::icons) {
        toggle->setIcon(AppIcons::icon(QStringLiteral("view_list"), muted, 18));
        toggle->setToolTip(QStringLiteral("Expand sidebar labels"));
        connect(toggle, &QPushButton::clicked, this,
                [this] { emit modeChangeRequested(SidebarMode::pages); });
    } else {
        toggle->setIcon(AppIcons::icon(QStringLiteral("grid_view"), muted, 18));
        toggle->setText(QStringLiteral("Collapse"));
        toggle->setToolTip(QStringLiteral("Collapse to icons"));
        connect(toggle, &QPushButton::clicked, this,
                [this] { emit modeChangeRequested(SidebarMode::icons); });
    }
    row->addWidget(toggle);
    return box;
}

QWidget* AppSidebar::buildNavigation(QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport. With the horizontal bar off nothing can be
    // scrolled sideways, so the entries depend on the room widthFor() worked out.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its entries take the focus; the list itself is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The icon column is too narrow for a bar; it still scrolls with the wheel.
    if (_mode == SidebarMode::icons)
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; }"
                       "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(AppTheme::css(theme.color(Role::divider))));
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("sidebar_list"));
    // QScrollArea::setWidget() switches on background filling for its widget; this rule lets the
    // sidebar's surface show through, and the name keeps it off the entries.
    list->setStyleSheet(QStringLiteral("#sidebar_list { background: transparent; }"));
    auto* column = new QVBoxLayout(list);
    const bool labelled = _mode == SidebarMode::pages;
    column->setContentsMargins(kListMargin, 8, kListMargin, 8);
    column->setSpacing(2);

    QString section;
    for (const DrawerItem& item : DrawerItem::all()) {
        // A heading is drawn wherever the section differs from that of the item before, so items
        // of one section must stand together in DrawerItem::all(): sections A, A, B give two
        // headings, while A, B, A would give three. Leading items with an empty section get none.
        if (labelled && item.section != section) {
            if (!section.isEmpty())
                column->addSpacing(4);
            auto heading = theme.textStyle(AppTheme::TextRole::labelSmall);
            heading.letterSpacing = 0.8;
            auto* label = textLabel(item.section.toUpper(), heading, theme.color(Role::secondary), list);
            label->setObjectName(QStringLiteral("sidebar_section"));
            label->setContentsMargins(8, 10, 0, 4);
            column->addWidget(label);
        }
        // This has to come before the continue below; otherwise the section would not advance past
        // ordinary entries and they would repeat their heading.
        section = item.section;
        if (item.key != QLatin1String("reports")) {
            column->addWidget(buildNavItem(item, list));
            continue;
        }
        column->addWidget(buildReportsNavItem(item, list));
        // In icons mode the sub-menu is left out but _reportsExpanded keeps its value, so it is
        // back when the labels return.
        if (labelled && _reportsExpanded)
            column->addWidget(buildReportsSubMenu(list));
    }
    // Keeps the entries together at the top when the list is shorter than the viewport.
    column->addStretch();
    scroll->setWidget(list);
    return scroll;
}

// Makes the entry for one drawer item in both modes. buildReportsNavItem() starts from the same
// button and then replaces its look and its click, so a change to name, height or tooltip here
// reaches the reports entry too.
QPushButton* AppSidebar::buildNavItem(const DrawerItem& item, QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    const bool active = isActive(_currentRoute, item.route);
    const bool labelled = _mode == SidebarMode::pages;
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("sidebar_") + item.key);
    button->setProperty("active", active);
    button->setCursor(Qt::PointingHandCursor);
    // In icons mode this is the only place where the label can be read.
    button->setToolTip(item.label);
    const QColor foreground = active ? theme.color(Role::onPrimary) : theme.color(Role::onSurface);
    button->setIcon(AppIcons::icon(item.icon, active ? foreground : theme.color(Role::secondary), 20));
    button->setIconSize(QSize(20, 20));
    if (labelled)
        button->setText(ButtonText::literal(item.label));
    button->setFixedHeight(40);
    // The first arg() fills %1 to %3 in one go, and each later call fills the lowest number left:
    // %4 the size, %5 the weight, %6 the hover colour. The order of the calls must follow the
    // numbers.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid transparent;"
                       " border-radius: 10px; padding: 0 8px; text-align: %3; font-size: %4pt;"
                       " font-weight: %5; }"
                       "QPushButton:hover { background: %6; }")
            .arg(active ? AppTheme::css(theme.color(Role::primary)) : QStringLiteral("transparent"),
                 AppTheme::css(foreground), labelled ? QStringLiteral("left") : QStringLiteral("center"))
            .arg(AppTheme::pointsFromPixels(13.5))
            .arg(active ? 600 : 500)
            .arg(active ? AppTheme::css(theme.color(Role::primary).lighter(110))
                        : AppTheme::css(theme.color(Role::surfaceContainer))) +
        theme.focusRingRule(QStringLiteral("QPushButton")));
    // The badge puts a layout on the button, and a widget can have only one. buildReportsNavItem()
    // adds its own, which does not clash because the two keys differ.
    if (item.key == QLatin1String("partnerships"))
        addPartnerBadge(button, active);
    // The route is copied into the lambda, since the click comes long after the item reference has
    // gone out of scope.
    connect(button, &QPushButton::clicked, this,
            [this, route = item.route] { emit navigateRequested(route); });
    return button;
}

void AppSidebar::addPartnerBadge(QPushButton* button, bool active) {
    // Noted before the early return so that zero is remembered too: when 3 alerts drop to 0, one
    // redraw removes the badge and later signals with 0 are ignored.
    _shownAlertsCount = _partners ? _partners->pendingAlertsCount() : 0;
    if (_shownAlertsCount <= 0)
        return;
    const AppTheme theme = AppTheme::current();
    auto* badge = new QLabel(button);
    badge->setObjectName(QStringLiteral("sidebar_partner_badge"));
    // Clicks that land on the badge go to the button beneath it.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(button);
    row->setSpacing(0);
    if (_mode == SidebarMode::pages) {
        badge->setText(QString::number(_shownAlertsCount));
        badge->setAlignment(Qt::AlignCenter);
        badge->setMinimumWidth(20);
        badge->setFixedHeight(18);
        // An active entry is itself filled with the primary colour, so the number swaps to primary
        // on onPrimary there to stand out.
        const QColor fill = active ? theme.color(Role::onPrimary) : theme.color(Role::error);
        const QColor text = active ? theme.color(Role::primary) : theme.color(Role::onError);
        badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 0 6px;"
                                            " font-size: %3pt; font-weight: 700;")
                                 .arg(AppTheme::css(fill), AppTheme::css(text))
                                 .arg(AppTheme::pointsFromPixels(11)));
        row->setContentsMargins(0, 0, 10, 0);
        row->addStretch();
        row->addWidget(badge, 0, Qt::AlignVCenter);
    } else {
        // A dot at the icon's top-right corner: the icon sits centred, 20 pixels wide.
        badge->setFixedSize(8, 8);
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                                 .arg(AppTheme::css(theme.color(Role::error))));
        // The left margin of 20 moves the centre of the remaining space right by 10, half the
        // icon's width, so the dot is centred on the icon's right edge whatever the button's
        // width. Downwards the dot covers 7 to 15, and the icon in the 40 pixel button starts at
        // 10.
        row->setContentsMargins(20, 7, 0, 0);
        row->addWidget(badge, 0, Qt::AlignTop | Qt::AlignHCenter);
    }
}

QPushButton* AppSidebar::buildReportsNavItem(const DrawerItem& item, QWidget* parent) {
    QPushButton* button = buildNavItem(item, parent);
    if (_mode == SidebarMode::icons)
        return button;
    // The labelled reports entry opens its sub-menu; only an inactive one also navigates.
    const AppTheme theme = AppTheme::current();
    const bool active = isActive(_currentRoute, item.route);
    // Drops the click connection made by buildNavItem(). Without this an active entry would
    // navigate as well as toggle, and an inactive one would ask for the route twice.
    button->disconnect(this);
    button->setProperty("expanded", _reportsExpanded);
    const QColor primary = theme.color(Role::primary);
    QString background = QStringLiteral("transparent");
    QColor foreground = theme.color(Role::onSurface);
    // While the sub-menu is open the entry gets only a tint, because the selected report below it
    // carries the full primary fill. Closed, the entry is the only sign of the active page and
    // takes that fill itself.
    if (active && _reportsExpanded) {
        background = AppTheme::css(primary, 0.12);
        foreground = theme.color(Role::primaryText);
    } else if (active) {
        background = AppTheme::css(primary);
        foreground = theme.color(Role::onPrimary);
    }
    button->setIcon(AppIcons::icon(item.icon, active ? foreground : theme.color(Role::secondary), 20));
    // The label laid over the button shows the text; the button's own would be painted as well.
    button->setText(QString());
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 2px solid transparent;"
                                         " border-radius: 10px; }"
                                         "QPushButton:hover { background: %2; }")
                              .arg(background, active && !_reportsExpanded
                                                   ? AppTheme::css(primary.lighter(110))
                                                   : AppTheme::css(theme.color(Role::surfaceContainer))) +
                          theme.focusRingRule(QStringLiteral("QPushButton")));
    // Icon, label and the arrow at the far right.
    button->setIcon(QIcon());
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(10, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(
        AppIcons::label(item.icon, 20, active ? foreground : theme.color(Role::secondary), button));
    auto label = theme.textStyle(AppTheme::TextRole::bodyMedium);
    label.weight = 600;
    row->addWidget(textLabel(item.label, label, foreground, button), 1);
    row->addWidget(
        AppIcons::label(_reportsExpanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
                        18, foreground, button));
    // The mouse then sees one button, whichever part of it is hit. The loop reaches only labels
    // that exist by now, so it must stay after the last one is added.
    for (QLabel* child : button->findChildren<QLabel*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The captured active flag stays true to the route because each change of route redraws the
    // entry.
    connect(button, &QPushButton::clicked, this, [this, active] {
        // The toggle must precede the signal. From another page with the menu closed it becomes
        // open, and setCurrentRoute() in reply also sets it open; the other way round, the toggle
        // would close the menu the arrival had just opened.
        _reportsExpanded = !_reportsExpanded;
        if (!active)
            emit navigateRequested(QStringLiteral("/reports"));
        // This runs after the signal, so an owner that closes the sidebar in answer to it must not
        // delete the sidebar on the spot.
        rebuild();
    });
    return button;
}

// Lays a thin vertical rule beside a column of groups. Each group has its header, and only an open
// group is followed by its reports.
QWidget* AppSidebar::buildReportsSubMenu(QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    // The group of the selected report opens at every redraw, even after the user closed it.
    if (_reports)
        _expandedReportGroups.insert(_reports->currentReportItem().group);
    auto* menu = new QWidget(parent);
    menu->setObjectName(QStringLiteral("sidebar_reports_menu"));
    auto* row = new QHBoxLayout(menu);
    // The indent, rule and gap come from the constants that widthFor() adds up. Room taken here by
    // any other number would be missing from the sum and cut into the longest title.
    row->setContentsMargins(kMenuIndent, 2, 0, 4);
    row->setSpacing(kRuleGap);
    auto* rule = new QFrame(menu);
    rule->setFixedWidth(kRuleWidth);
    rule->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(AppTheme::css(theme.color(Role::primary), 0.25)));
    row->addWidget(rule);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    for (const ReportGroup& group : ReportGroup::catalogue()) {
        column->addWidget(buildReportGroupHeader(group, menu));
        if (!_expandedReportGroups.contains(group.name))
            continue;
        for (const ReportItem& item : group.items)
            column->addWidget(buildReportSubItem(item, menu));
    }
    row->addLayout(column, 1);
    return menu;
}

QPushButton* AppSidebar::buildReportGroupHeader(const ReportGroup& group, QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    const bool expanded = _expandedReportGroups.contains(group.name);
    const QColor muted = theme.color(Role::secondary);
    auto* header = new QPushButton(parent);
    header->setObjectName(QStringLiteral("sidebar_report_group_") + group.name);
    header->setProperty("expanded", expanded);
    header->setCursor(Qt::PointingHandCursor);
    header->setFixedHeight(30);
    header->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: 2px solid transparent;"
                       " border-radius: 8px; }"
                       "QPushButton:hover { background: %1; }")
            .arg(AppTheme::css(theme.color(Role::surfaceContainer))) +
        theme.focusRingRule(QStringLiteral("QPushButton")));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(6, 0, 4, 0);
    row->setSpacing(6);
    row->addWidget(AppIcons::label(group.icon, 16, muted, header));
    auto caption = theme.textStyle(AppTheme::TextRole::labelSmall);
    caption.weight = 700;
    caption.letterSpacing = 0.6;
    // Upper case is for display only; the object name and the set of open groups use the name as
    // the catalogue spells it.
    row->addWidget(textLabel(group.name.toUpper(), caption, muted, header), 1);
    row->addWidget(AppIcons::label(expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
                                   16, muted, header));
    for (QLabel* child : header->findChildren<QLabel*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(header, &QPushButton::clicked, this, [this, name = group.name] {
        // remove() tells whether the name was in the set, so one call both tests and closes: an
        // open group is taken out, a closed one is put in.
        if (!_expandedReportGroups.remove(name))
            _expandedReportGroups.insert(name);
        rebuild();
    });
    return header;
}

QPushButton* AppSidebar::buildReportSubItem(const ReportItem& item, QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    // The provider keeps its selection while other pages are open, so the route is tested too;
    // away from the reports no entry is highlighted.
    const bool selected =
        _reports && isReportsRoute(_currentRoute) && _reports->selectedReportId() == item.id;
    const QColor primary = theme.color(Role::primary);
    const QColor foreground = selected ? theme.color(Role::onPrimary) : theme.color(Role::onSurface);
    auto* entry = new QPushButton(parent);
    entry->setObjectName(QStringLiteral("sidebar_report_") + item.id);
    entry->setProperty("selected", selected);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setToolTip(item.title + QStringLiteral(" — ") + item.description);
    entry->setFixedHeight(32);
    entry->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 2px solid transparent;"
                                        " border-radius: 8px; }"
                                        "QPushButton:hover { background: %2; }")
                             .arg(selected ? AppTheme::css(primary) : QStringLiteral("transparent"),
                                  selected ? AppTheme::css(primary.lighter(110))
                                           : AppTheme::css(theme.color(Role::surfaceContainer))) +
                         theme.focusRingRule(QStringLiteral("QPushButton")));
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(kEntryLeft, 0, kEntryRight, 0);
    row->setSpacing(kEntryGap);
    row->addWidget(
        AppIcons::label(item.icon, kEntryIcon, selected ? foreground : theme.color(Role::secondary), entry));
    // The stretch gives the title the spare width and sends the GST marker to the right end.
    row->addWidget(textLabel(item.title, reportTitleStyle(selected), foreground, entry), 1);
    // widthFor() makes the same comparison to reserve the marker's room; the two must name the
    // same group.
    if (item.group == QLatin1String("GST & Tax")) {
        auto* marker = new QLabel(entry);
        marker->setObjectName(QStringLiteral("sidebar_report_gst_marker"));
        marker->setFixedSize(kMarker, kMarker);
        marker->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 3px;")
                .arg(selected ? QStringLiteral("white") : QStringLiteral("rgba(0, 150, 136, 0.55)")));
        row->addWidget(marker);
    }
    for (QLabel* child : entry->findChildren<QLabel*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Selecting a report can trigger rebuild() through the provider's signal while this click is
    // still being handled. The clicked entry survives because rebuild() deletes later, and the id
    // is the lambda's own copy.
    connect(entry, &QPushButton::clicked, this, [this, id = item.id] {
        // The load runs before the move, so the page opens on the new report's figures.
        if (_reports)
            _reports->selectReport(id);
        // The comparison is exact, unlike isActive(): from a route below "/reports" the click
        // still moves to "/reports" itself, and on that page it only changes the selection.
        // Without a provider it just navigates.
        if (_currentRoute != QLatin1String("/reports"))
            emit navigateRequested(QStringLiteral("/reports"));
    });
    return entry;
}

// The stretches at both ends keep the words and the image together in the middle at whatever width
// widthFor() yields.
QWidget* AppSidebar::buildBrandFooter(QWidget* parent) {
    const AppTheme theme = AppTheme::current();
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 10, 8, 12);
    row->setSpacing(4);
    row->addStretch();
    row->addWidget(textLabel(QStringLiteral("Powered by "), theme.textStyle(AppTheme::TextRole::labelSmall),
                             theme.color(Role::secondary), box));
    row->addWidget(AppAssets::brandingImage(14, box));
    row->addStretch();
    return box;
}

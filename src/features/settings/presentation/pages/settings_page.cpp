/*
 * Builds the settings screen once, with a list on the left and a stack of section pages on the
 * right, and shows it in a wide or a narrow arrangement depending on the page's width. Choosing an
 * entry runs selectTab(), which switches the stack when wide and pushes a separate page when
 * narrow, so a section can exist once per arrangement. render() copies the providers' state, the
 * version, the busy flag and the found update into the widgets, and code that changes one of these
 * calls it afterwards. The update check and the logout are coroutines that may outlast the page,
 * so they watch it through a QPointer.
 */
#include "features/settings/presentation/pages/settings_page.h"

#include "core/enums/theme_mode.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/platform.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/services/app_update_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/count_text.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/avatar.h"
#include "core/widgets/circular_progress.h"
#include "core/widgets/scrolled_focus.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/settings/presentation/pages/shortcuts_settings_page.h"
#include "features/settings/presentation/widgets/settings_app_update_section.h"
#include "features/settings/presentation/widgets/settings_appearance_section.h"
#include "features/settings/presentation/widgets/settings_card.h"
#include "features/settings/presentation/widgets/settings_currency_section.h"
#include "features/settings/presentation/widgets/settings_database_section.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "features/settings/presentation/widgets/settings_profile_section.h"
#include "features/settings/presentation/widgets/settings_section_page.h"
#include "features/settings/presentation/widgets/settings_session_section.h"
#include "features/settings/presentation/widgets/settings_sync_section.h"
#include "features/settings/presentation/widgets/settings_system_info_section.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "navigation/route_stack.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <utility>

namespace {
const QColor kRed(0xFFDC2626);
const QColor kAmber(0xFFD97706);

// Puts the Tab stops inside `block` right after `after`, in their own order: a section built once
// the shell stood would come after the whole sidebar.
void followInTabOrder(QWidget* after, QWidget* block) {
    // The stops are gathered before any is moved, because setTabOrder() relinks the same focus
    // chain this loop walks. The chain is a ring, so coming back to `block` ends the walk.
    QList<QWidget*> stops;
    for (QWidget* widget = block->nextInFocusChain(); widget && widget != block;
         widget = widget->nextInFocusChain()) {
        // A widget with a focus proxy is left out, since the proxy is what receives the focus in
        // its place.
        if (block->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            stops.append(widget);
    }
    // `after` advances with each stop: for stops A and B the calls are (after, A) and (A, B).
    // Keeping `after` fixed would put B in front of A and reverse the section.
    for (QWidget* stop : std::as_const(stops)) {
        QWidget::setTabOrder(after, stop);
        after = stop;
    }
}

// One row of the list. The title is the list's wording and may differ from the page's own:
// currency reads "Currency & Formats" here and "Currency & Pricing" in pageTitle().
struct SectionEntry {
    SettingsTabId tab;
    const char* icon;
    QRgb accent;
    const char* title;
};

struct SectionGroup {
    const char* label;
    QList<SectionEntry> entries;
};

// The list's content in display order, built on the first call. Each tab has to appear exactly
// once: buildList() and render() between them look up all nine in _entries and use the result
// without a null test, and a second entry for a tab would replace the first in that map.
const QList<SectionGroup>& groups() {
    using T = SettingsTabId;
    static const QList<SectionGroup> list{
        {"PREFERENCES",
         {{T::appearance, "palette", 0xFF7C3AED, "Appearance"},
          {T::currency, "payments", 0xFF059669, "Currency & Formats"}}},
        {"DESKTOP WORKFLOW", {{T::shortcuts, "keyboard_command_key", 0xFF2563EB, "Keyboard Shortcuts"}}},
        {"CLOUD & PLAN", {{T::sync, "cloud_sync", 0xFF0284C7, "Cloud Synchronization"}}},
        {"SYSTEM & MAINTENANCE",
         {{T::updates, "system_update", 0xFFEA580C, "Application Updates"},
          {T::database, "storage", 0xFF7C3AED, "Database & Storage"},
          {T::systemInfo, "devices", 0xFF0D9488, "System Diagnostics"}}},
        {"ACCOUNT & SECURITY",
         {{T::profile, "person_pin", 0xFFDB2777, "User Profile & Security"},
          {T::session, "shield", 0xFF0F766E, "Account & Session"}}},
    };
    return list;
}

// The title also becomes the last part of the route that selectTab() pushes, for example
// "/settings/System Diagnostics", so rewording one changes its route too. The switch has no
// default, which lets a compiler warn when a new tab is not handled.
QString pageTitle(SettingsTabId tab) {
    switch (tab) {
    case SettingsTabId::profile:
        return QStringLiteral("User Profile & Security");
    case SettingsTabId::appearance:
        return QStringLiteral("Appearance & Theme");
    case SettingsTabId::currency:
        return QStringLiteral("Currency & Pricing");
    case SettingsTabId::sync:
        return QStringLiteral("Cloud Synchronization");
    case SettingsTabId::shortcuts:
        return QStringLiteral("Keyboard Shortcuts");
    case SettingsTabId::updates:
        return QStringLiteral("Application Updates");
    case SettingsTabId::database:
        return QStringLiteral("Database & Storage");
    case SettingsTabId::systemInfo:
        return QStringLiteral("System Diagnostics");
    case SettingsTabId::session:
        return QStringLiteral("Account & Session");
    }
    return {};
}

QToolButton* iconButton(const QIcon& icon, const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    return button;
}

QLabel* boldTitle(QWidget* parent) {
    auto* title = new QLabel(QStringLiteral("Settings"), parent);
    auto style = AppTheme::of(parent).textStyle(AppTheme::TextRole::titleLarge);
    style.weight = 700;
    title->setFont(style.font());
    return title;
}
} // namespace

// AuthProvider is required and render() uses it unconditionally; the settings and sync providers
// may be absent, and their subtitles then fall back to neutral wording.
SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent), _auth(&StateHolderRegistry::current().get<AuthProvider>()),
      _settings(StateHolderRegistry::find<SettingsProvider>()),
      _sync(StateHolderRegistry::find<SyncProvider>()) {
    setObjectName(QStringLiteral("settings_page"));
    // The running version is known at once; the placeholder never shows as if it were real.
    const AppVersionInfo version = AppUpdateService::instance().getCurrentVersionInfo();
    // An empty part leaves the member's initial value in place, so the name and the number are
    // taken independently of each other.
    if (!version.versionName.isEmpty())
        _versionName = version.versionName;
    if (!version.buildNumber.isEmpty())
        _buildNumber = version.buildNumber;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The parts of both arrangements are created here together; placeLayout() later shows or hides
    // the bar, the header, the divider and the detail area instead of rebuilding them.
    layout->addWidget(buildNarrowBar());
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    _leftPanel = new QWidget(this);
    auto* left = new QVBoxLayout(_leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(buildWideHeader());
    left->addWidget(buildList(), 1);
    row->addWidget(_leftPanel);
    _detailDivider = new QFrame(this);
    _detailDivider->setFrameShape(QFrame::VLine);
    _detailDivider->setFrameShadow(QFrame::Plain);
    _detailDivider->setForegroundRole(QPalette::Mid);
    row->addWidget(_detailDivider);
    _detail = new QWidget(this);
    auto* detailLayout = new QVBoxLayout(_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    // Starts empty. showDetail() adds a section's page the first time the wide layout needs it.
    _detailPages = new QStackedWidget(_detail);
    detailLayout->addWidget(_detailPages);
    row->addWidget(_detail, 1);
    layout->addLayout(row, 1);

    if (_auth)
        connect(_auth, &AuthProvider::changed, this, &SettingsPage::render);
    if (_settings)
        connect(_settings, &SettingsProvider::changed, this, &SettingsPage::render);
    if (_sync)
        connect(_sync, &SyncProvider::changed, this, &SettingsPage::render);
    // `this` is the connection's context, so Qt drops the lambda together with the page although
    // the lifecycle object lives on.
    connect(&Platform::lifecycle(), &AppLifecycle::stateChanged, this, [this](AppLifecycle::State state) {
        if (state == AppLifecycle::State::Resumed)
            initAppVersionAndCheckUpdate();
    });
    // Has to follow the building above, since it writes to the entries, the cards and the footer.
    // _placedWide is still empty, so fitListWidth() returns at once and the first resizeEvent()
    // settles the arrangement.
    render();
    initAppVersionAndCheckUpdate();
}

SettingsPage::~SettingsPage() {
    // A section pushed over the shell comes back to the screen that pushed it, and goes with it.
    closePushed();
}

// Null until the wide layout has shown a section. It is not cleared when the page becomes narrow,
// so it then still returns the hidden detail page.
SettingsSectionPage* SettingsPage::detailPage() const {
    return _detailPage;
}

// Asks for the live state, because _pushed stays set after a close. With a route stack the stack
// must hold the page; without one, the page's visibility decides.
SettingsSectionPage* SettingsPage::pushedPage() const {
    if (!_pushed)
        return nullptr;
    // Kept after it is closed: pushed only while a route or an open window.
    if (RouteStack* stack = RouteStack::of(_pushed))
        return stack->holds(_pushed) ? _pushed.data() : nullptr;
    return _pushed->isVisible() ? _pushed.data() : nullptr;
}

// Does nothing when no page is pushed, so callers need not check first. The page is popped or
// hidden but not deleted here, and selectTab() can show it again.
void SettingsPage::closePushed() {
    SettingsSectionPage* page = pushedPage();
    if (!page)
        return;
    if (RouteStack* stack = RouteStack::of(page))
        stack->pop(page);
    else
        page->hide();
}

// With the present constants the second test is the stricter one: at 900 the list leaves 560, less
// than 576, so the page is narrow although it passes 768. The wide layout begins at 340 + 576 =
// 916.
bool SettingsPage::isWide() const {
    // The page's own width, not the window's (a docked sidebar takes its share of the window), and
    // only where the list leaves a section the room it reads whole in.
    return width() >= wideLayoutWidth && width() - listWidth >= sectionWidth;
}

QWidget* SettingsPage::buildNarrowBar() {
    _narrowBar = new QFrame(this);
    _narrowBar->setObjectName(QStringLiteral("settings_narrow_bar"));
    _narrowBar->setFixedHeight(56);
    auto* row = new QHBoxLayout(_narrowBar);
    row->setContentsMargins(16, 0, 8, 0);
    row->addWidget(boldTitle(_narrowBar), 1);
    // Shown by render() only while _found holds an update. The badge on the updates entry depends
    // on the same value.
    _updateAvailable = iconButton(AppIcons::icon(QStringLiteral("system_update"), kAmber),
                                  QStringLiteral("Update Available"), _narrowBar);
    connect(_updateAvailable, &QToolButton::clicked, this, [this] { selectTab(SettingsTabId::updates); });
    row->addWidget(_updateAvailable);
    // The list stays while a theme is chosen on a page pushed over it: its glyph follows the theme.
    _narrowCheck = iconButton(AppIcons::icon(QStringLiteral("refresh"), AppTheme::ColorRole::onSurface),
                              QStringLiteral("Check Updates"), _narrowBar);
    connect(_narrowCheck, &QToolButton::clicked, this, [this] { checkUpdate(false); });
    row->addWidget(_narrowCheck);
    // Takes the place of the check button during a check: render() shows exactly one of the two,
    // according to _busy. The wide header has a pair of its own that works the same way.
    _narrowSpinner = new CircularProgress(20, _narrowBar);
    _narrowSpinner->setToolTip(QStringLiteral("Check Updates"));
    row->addWidget(_narrowSpinner);
    return _narrowBar;
}

QWidget* SettingsPage::buildWideHeader() {
    _wideHeader = new QWidget(this);
    auto* column = new QVBoxLayout(_wideHeader);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 14, 12, 14);
    row->addWidget(boldTitle(_wideHeader), 1);
    _wideCheck = iconButton(AppIcons::icon(QStringLiteral("refresh"), AppTheme::ColorRole::primaryText),
                            QStringLiteral("Check for updates"), _wideHeader);
    connect(_wideCheck, &QToolButton::clicked, this, [this] { checkUpdate(false); });
    row->addWidget(_wideCheck);
    _wideSpinner = new CircularProgress(20, _wideHeader);
    row->addWidget(_wideSpinner);
    column->addLayout(row);
    column->addWidget(SettingsCard::divider(_wideHeader));
    return _wideHeader;
}

// Appends one row to `card` and registers it under its tab. The card must come from makeCard() in
// buildList(), because the cast to QVBoxLayout is not checked. `first` leaves out the divider that
// would otherwise stand above the top row.
SettingsNavEntry* SettingsPage::addEntry(QWidget* card, SettingsTabId tab, const QString& icon,
                                         const QColor& accent, const QString& title, bool first) {
    auto* layout = static_cast<QVBoxLayout*>(card->layout());
    if (!first) {
        // The divider starts after the icon column.
        auto* indent = new QHBoxLayout;
        indent->setContentsMargins(70, 0, 0, 0);
        indent->addWidget(SettingsCard::divider(card));
        layout->addLayout(indent);
    }
    auto* entry = new SettingsNavEntry(icon, accent, title, card);
    connect(entry, &SettingsNavEntry::clicked, this, [this, tab] { selectTab(tab); });
    layout->addWidget(entry);
    _entries.insert(tab, entry);
    return entry;
}

QWidget* SettingsPage::buildList() {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A frame, no Tab stop: it shows no ring, and the entry that takes the focus is scrolled to.
    scroll->setFocusPolicy(Qt::NoFocus);
    ScrolledFocus::follow(scroll);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto makeCard = [content] {
        auto* card = new QFrame(content);
        card->setProperty("card", true);
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(0, 4, 0, 4);
        layout->setSpacing(0);
        return card;
    };

    auto* profile = makeCard();
    // Created without icon or title; render() supplies the letter and the texts. This card is not
    // in _entries, so it does not get the selection mark even though it opens the same tab as the
    // "User Profile & Security" row, which does.
    _profileCard = new SettingsNavEntry(QString(), QColor(0xFF7C3AED), QString(), profile);
    _profileCard->setObjectName(QStringLiteral("settings_profile_card"));
    connect(_profileCard, &SettingsNavEntry::clicked, this, [this] { selectTab(SettingsTabId::profile); });
    profile->layout()->addWidget(_profileCard);
    column->addWidget(profile);

    const QColor primary = AppTheme::of(this).color(AppTheme::ColorRole::primaryText);
    for (const SectionGroup& group : groups()) {
        column->addSpacing(10);
        auto* label = SettingsCard::label(QString::fromLatin1(group.label), 12, 700, content);
        QFont font = label->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: %1; padding-left: 4px;").arg(primary.name()));
        column->addWidget(label);
        auto* card = makeCard();
        bool first = true;
        for (const SectionEntry& entry : group.entries) {
            addEntry(card, entry.tab, QString::fromLatin1(entry.icon), QColor::fromRgba(entry.accent),
                     QString::fromLatin1(entry.title), first);
            first = false;
        }
        column->addWidget(card);
    }
    // These four subtitles are constant, so setting them once is enough. The other five depend on
    // state and are rewritten by render().
    _entries.value(SettingsTabId::shortcuts)
        ->setSubtitle(QStringLiteral("Custom desktop hotkeys & navigation commands"));
    _entries.value(SettingsTabId::database)
        ->setSubtitle(QStringLiteral("Diagnostics, backups & optimization"));
    _entries.value(SettingsTabId::systemInfo)
        ->setSubtitle(QStringLiteral("Runtime specifications & device details"));
    _entries.value(SettingsTabId::profile)
        ->setSubtitle(QStringLiteral("Profile preview, personal details & password"));

    column->addSpacing(12);
    auto* signOut = makeCard();
    _signOut = new SettingsNavEntry(QStringLiteral("logout"), kRed, QStringLiteral("Log Out"), signOut);
    _signOut->setObjectName(QStringLiteral("settings_sign_out"));
    _signOut->setSubtitle(QStringLiteral("Sign out of current active session"));
    _signOut->setDanger(true);
    connect(_signOut, &SettingsNavEntry::clicked, this, [this] { confirmLogout(); });
    signOut->layout()->addWidget(_signOut);
    column->addWidget(signOut);

    _footer = SettingsCard::mutedLabel(QString(), content);
    _footer->setObjectName(QStringLiteral("settings_footer"));
    _footer->setAlignment(Qt::AlignCenter);
    column->addSpacing(8);
    column->addWidget(_footer);
    column->addStretch();
    // Set last, because QScrollArea expects the widget's layout to be in place by then. The scroll
    // area takes ownership of the content.
    scroll->setWidget(content);
    return scroll;
}

QString SettingsPage::themeSubtitle() const {
    if (!_settings)
        return QStringLiteral("Theme preferences");
    switch (_settings->themeMode()) {
    case ThemeMode::dark:
        return QStringLiteral("Dark mode active");
    case ThemeMode::light:
        return QStringLiteral("Light mode active");
    case ThemeMode::system:
        return QStringLiteral("System default theme");
    }
    return {};
}

QString SettingsPage::currencySubtitle() const {
    if (!_settings)
        return QStringLiteral("Currency & format");
    return _settings->selectedCurrencyOption() + QStringLiteral(" • Symbol ") +
           SettingsProvider::resolveCurrencySymbol(_settings->currencyOption());
}

QString SettingsPage::syncSubtitle() const {
    if (!_sync)
        return QStringLiteral("Cloud synchronization");
    // A running sync takes precedence over the last sync's time, so the first sync already reads
    // as in progress.
    if (_sync->isSyncing())
        return QStringLiteral("Syncing in progress...");
    // Zero and negative timestamps both count as no sync so far.
    return _sync->lastSyncTimestamp() < 1 ? QStringLiteral("Manual and real-time sync")
                                          : QStringLiteral("Cloud sync active");
}

// A found update hides the check record. Otherwise the tests run from no check at all, through
// failure, to success, so a record that has never been filled does not read as "Up to date". An
// example is "v1.0.7 (107) • Up to date".
QString SettingsPage::updateSubtitle() const {
    if (_found)
        return QStringLiteral("v") + _found->versionName() + QStringLiteral(" ready to install");
    const AppUpdateService::CheckRecord& record = AppUpdateService::instance().checkRecord();
    const QString outcome = record.lastCheckMs == 0 ? QStringLiteral("Not checked yet")
                            : record.lastFailed     ? QStringLiteral("Update check failed")
                                                    : QStringLiteral("Up to date");
    // The three-argument arg() replaces all the markers in one pass, so a percent sign inside the
    // version text is not taken for another marker.
    return QStringLiteral("v%1 (%2) • %3").arg(_versionName, _buildNumber, outcome);
}

// Writes everything from the current state instead of applying a change, so it can be repeated,
// and any signal can lead here. It needs the whole list to be built.
void SettingsPage::render() {
    const QString business = _auth->businessName();
    _profileCard->setTileLetter(Avatar::initial(business.left(1), QStringLiteral("S")));
    _profileCard->setText(business);
    _profileCard->setSubtitle(_auth->userName() + QStringLiteral(" • ") + _auth->userRole());
    _entries.value(SettingsTabId::appearance)->setSubtitle(themeSubtitle());
    _entries.value(SettingsTabId::currency)->setSubtitle(currencySubtitle());
    _entries.value(SettingsTabId::sync)->setSubtitle(syncSubtitle());
    _entries.value(SettingsTabId::updates)->setSubtitle(updateSubtitle());
    _entries.value(SettingsTabId::updates)->setBadge(_found ? QStringLiteral("UPDATE") : QString());
    _entries.value(SettingsTabId::session)
        ->setSubtitle(QStringLiteral("Signed in as ") + _auth->userName() + QStringLiteral(" (") +
                      _auth->userRole() + QStringLiteral(")"));
    _footer->setText(QStringLiteral("Razado RUR • Version %1 (Build %2)").arg(_versionName, _buildNumber));
    fitListWidth(); // the lines just set may be longer

    // Rows are marked only when wide, where the section stands beside them. _selected keeps its
    // value while narrow, so the mark returns when the page widens.
    const bool wide = isWide();
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it)
        it.value()->setSelected(wide && it.key() == _selected);
    _wideCheck->setVisible(!_busy);
    _wideSpinner->setVisible(_busy);
    _narrowCheck->setVisible(!_busy);
    _narrowSpinner->setVisible(_busy);
    _updateAvailable->setVisible(_found.has_value());

    // Holds the update section of each arrangement once built, so both show the same version,
    // check state and found update. A section that has been destroyed reads as null and is passed
    // over.
    for (const auto& section : std::as_const(_updateSections)) {
        if (!section)
            continue;
        section->setVersion(_versionName, _buildNumber);
        section->setBusy(_busy);
        section->setFoundUpdate(_found);
        section->setCheckRecord(AppUpdateService::instance().checkRecord());
    }
    for (const auto& section : std::as_const(_systemSections)) {
        if (section)
            section->setVersion(_versionName, _buildNumber);
    }
}

void SettingsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // placeLayout() goes first because it sets _placedWide, which fitListWidth() reads. The second
    // call is still needed: placeLayout() returns early when the arrangement stays the same, while
    // the room for the list changes with every new width.
    placeLayout();
    fitListWidth();
}

void SettingsPage::fitListWidth() {
    // Before the first placement, or when narrow, the list has no fixed width to compute.
    if (!_placedWide || !*_placedWide)
        return;
    int widest = 0;
    // Around an entry: the list's margins, the card's border and the list's scroll bar, as laid out
    // (once they are), with the bar counted even while the list is short enough to need none.
    int around = 2 * 16 + 2 + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The search covers the profile and log-out cards as well as the tab rows. The measured
    // surroundings can only raise the estimate; rows that are hidden or not yet laid out
    // contribute their size hint but no measurement.
    for (const SettingsNavEntry* entry : _leftPanel->findChildren<SettingsNavEntry*>()) {
        widest = qMax(widest, entry->sizeHint().width());
        if (entry->isVisible() && entry->width() > 0)
            around = qMax(around, _leftPanel->width() - entry->width());
    }
    const int needed = widest + around;
    // Never at the section's cost: an entry beside it may end in an ellipsis.
    const int room = qMin(width() / 2, width() - sectionWidth);
    _leftPanel->setFixedWidth(qBound(listWidth, needed, qMax(listWidth, room)));
}

void SettingsPage::placeLayout() {
    const bool wide = isWide();
    // An empty _placedWide equals neither true nor false, so the first call goes through and sets
    // the visibility of every part.
    if (_placedWide == wide)
        return;
    // Stored before the calls below, since fitListWidth() does nothing unless it finds the wide
    // layout recorded here.
    _placedWide = wide;
    _narrowBar->setVisible(!wide);
    _wideHeader->setVisible(wide);
    _detail->setVisible(wide);
    _detailDivider->setVisible(wide);
    if (wide) {
        fitListWidth();
        // Needed only the first time the page is wide. Later the stack still has its last page
        // current, and it matches _selected because both change together in selectTab().
        if (!_detailPage)
            showDetail(_selected);
    } else {
        // Undoes setFixedWidth(), which sets the minimum and the maximum alike. Without this the
        // list would keep its wide-layout width instead of filling the page.
        _leftPanel->setMinimumWidth(0);
        _leftPanel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    render();
}

// Creates a section, wires its signals to this screen and wraps it in a page. The page is returned
// without a parent, so the caller has to give it an owner: showDetail() adds it to the stack,
// selectTab() makes it a child of this screen.
SettingsSectionPage* SettingsPage::buildSectionPage(SettingsTabId tab, bool showAppBar) {
    QWidget* section = nullptr;
    // Reloads the section's data when its kept page is shown again. It stays empty for sections
    // that set none below. The lambdas hold a plain pointer to the section, so they must not be
    // called after it is gone.
    std::function<void()> refresh;
    switch (tab) {
    case SettingsTabId::profile:
        section = new SettingsProfileSection;
        refresh = [profile = static_cast<SettingsProfileSection*>(section)] { profile->refill(); };
        break;
    case SettingsTabId::appearance:
        section = new SettingsAppearanceSection;
        break;
    case SettingsTabId::currency:
        section = new SettingsCurrencySection;
        break;
    case SettingsTabId::sync:
        section = new SettingsSyncSection;
        break;
    case SettingsTabId::shortcuts:
        section = new ShortcutsSettingsPage;
        break;
    case SettingsTabId::updates: {
        auto* updates = new SettingsAppUpdateSection;
        connect(updates, &SettingsAppUpdateSection::checkRequested, this, [this] { checkUpdate(false); });
        // An installation may have changed the version, so it is read again and a silent check
        // follows once the dialog closes.
        connect(updates, &SettingsAppUpdateSection::installDialogClosed, this,
                &SettingsPage::initAppVersionAndCheckUpdate);
        // Registered so that the render() at the end of this method, and each later one, reaches
        // the new section.
        _updateSections.append(updates);
        section = updates;
        break;
    }
    case SettingsTabId::database: {
        auto* database = new SettingsDatabaseSection;
        refresh = [database] { database->loadDatabaseStorageInfo(); };
        section = database;
        break;
    }
    case SettingsTabId::systemInfo: {
        auto* info = new SettingsSystemInfoSection;
        _systemSections.append(info);
        refresh = [info] { info->refresh(); };
        section = info;
        break;
    }
    case SettingsTabId::session: {
        auto* session = new SettingsSessionSection;
        connect(session, &SettingsSessionSection::logoutRequested, this, [this] { confirmLogout(); });
        section = session;
        break;
    }
    }
    auto* page = new SettingsSectionPage(pageTitle(tab), section, showAppBar);
    page->setRefresh(std::move(refresh));
    // The cast yields null for every other section. The reset button needs an app bar to sit in,
    // so the wide layout's page does not get this one.
    if (auto* shortcuts = qobject_cast<ShortcutsSettingsPage*>(section); shortcuts && showAppBar) {
        QToolButton* reset =
            page->addBarAction(QStringLiteral("restart_alt"), QStringLiteral("Reset all shortcuts"));
        connect(reset, &QToolButton::clicked, shortcuts, [shortcuts] { shortcuts->confirmResetAll(); });
    }
    // Drops the pointers whose sections have been destroyed, so the lists do not grow with dead
    // entries.
    _updateSections.removeAll(nullptr);
    _systemSections.removeAll(nullptr);
    // Fills the section just registered with the current version, busy flag and found update,
    // which it would otherwise lack until the next change.
    render();
    return page;
}

// Shows the tab's page but leaves _selected and the row marks to the caller. A kept page reloads
// its data; a new one is not refreshed here.
void SettingsPage::showDetail(SettingsTabId tab) {
    SettingsSectionPage* page = _keptPages.value(tab);
    if (page) {
        page->refresh();
    } else {
        page = buildSectionPage(tab, false);
        _keptPages.insert(tab, page);
        // The stack becomes the page's parent, so the plain pointers in _keptPages stay valid as
        // long as the stack lives.
        _detailPages->addWidget(page);
        // Read after the list beside it.
        followInTabOrder(_signOut, page);
    }
    _detailPages->setCurrentWidget(page);
    _detailPage = page;
}

void SettingsPage::selectTab(SettingsTabId tab) {
    if (isWide()) {
        // Set before render(), which compares each row's tab with it. The narrow path below leaves
        // _selected alone, so widening the page brings back the last section chosen while wide.
        _selected = tab;
        showDetail(tab);
        render();
        return;
    }
    // One section at a time: a further choice while a page is still pushed is ignored, not queued.
    if (pushedPage())
        return;
    // Null both for a page not made yet and for one destroyed since, because the map holds
    // QPointers. Either way a new page is built and takes the slot.
    SettingsSectionPage* page = _pushedPages.value(tab);
    if (page) {
        page->refresh();
    } else {
        page = buildSectionPage(tab, true);
        // Kept by this screen between pushes, hidden so that showing the screen leaves it out.
        page->setParent(this);
        page->hide();
        connect(page, &SettingsSectionPage::backRequested, this, &SettingsPage::closePushed);
        _pushedPages.insert(tab, page);
    }
    _pushed = page;
    if (RouteStack* stack = RouteStack::of(this)) {
        stack->push(QStringLiteral("/settings/") + pageTitle(tab), page);
    } else {
        // Without a route stack the page opens as a window owned by this screen. The flag survives
        // hide(), so a page shown a second time skips this step.
        if (!page->isWindow())
            page->setParent(this, Qt::Window);
        page->show();
    }
    // Moves the keyboard focus from the clicked row to the section now in front.
    page->setFocus();
}

// Runs on construction, on return to the foreground and after the install dialog closes. A failure
// to read the version is logged and the last known one stays; the update check starts regardless.
void SettingsPage::initAppVersionAndCheckUpdate() {
    try {
        const AppVersionInfo version = AppUpdateService::instance().getCurrentVersionInfo();
        if (!version.versionName.isEmpty())
            _versionName = version.versionName;
        if (!version.buildNumber.isEmpty())
            _buildNumber = version.buildNumber;
        render();
    } catch (const std::exception& e) {
        qInfo().noquote() << "SettingsPage: the version could not be read:" << e.what();
    }
    // The returned task is not awaited: the check carries on by itself and reports through
    // render().
    checkUpdate(true);
}

QCoro::Task<> SettingsPage::checkUpdate(bool silent) {
    // A call during a running check is dropped. A manual request made while a silent check runs
    // therefore does not turn that check into a reporting one.
    if (_busy)
        co_return;
    // Lives in the coroutine's frame, not in the page, so it can still be read after the page is
    // gone. It must be tested after the co_await before any member is touched.
    QPointer<SettingsPage> self(this);
    _busy = true;
    render();
    try {
        auto check = AppUpdateService::instance().checkAndNotifyIfAvailable(this, !silent);
        const AppUpdateModel result = co_await std::move(check);
        if (!self)
            co_return;
        _busy = false;
        // A check that finds nothing clears an earlier find, which also removes the badge and the
        // bar's button.
        if (result.updateAvailable())
            _found = result;
        else
            _found.reset();
        render();
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        // _found is left as it was: a failed check says nothing about an update found earlier. The
        // busy flag is cleared here too, or every later check would be turned away.
        _busy = false;
        render();
        if (!silent)
            SnackBar::show(this,
                           QStringLiteral("Failed to check for updates: ") + QString::fromUtf8(e.what()),
                           SnackBar::Kind::failure);
    }
}

QString SettingsPage::unsentChangesText() {
    // Read afresh: the changes written since the last push stay in this business's file when the
    // session ends, and go to the cloud only after a sign-in to it again.
    try {
        const int unsent = SyncOutboxRepository::instance().pendingCount();
        if (unsent == 0)
            return QStringLiteral("Every change on this device has been sent to the cloud.");
        // The verb follows the count: "is" for exactly one, "are" for more.
        return CountText::of(unsent, QStringLiteral("change")) +
               (unsent == 1 ? QStringLiteral(" on this device is") : QStringLiteral(" on this device are")) +
               QStringLiteral(" not yet sent to the cloud: kept here, to be sent after you sign in to this "
                              "business again.");
    } catch (const std::exception& e) {
        // A failed count becomes part of the question instead of an exception, so the user can
        // still log out.
        return QStringLiteral("How many changes are not yet sent could not be read: ") +
               QString::fromUtf8(e.what());
    }
}

QCoro::Task<> SettingsPage::confirmLogout() {
    // The callback captures these pointers instead of `this`, because the page may be destroyed
    // while the logout runs. Each is tested before use.
    QPointer<AuthProvider> auth(_auth);
    QPointer<NavigationProvider> navigation(StateHolderRegistry::find<NavigationProvider>());
    QPointer<SettingsPage> self(this);
    // The count of unsent changes is read while this text is put together, so it describes the
    // moment the question is asked.
    auto dialog = AppConfirmDialog::show(
        this, QStringLiteral("Confirm Logout"),
        QStringLiteral("Are you sure you want to end your active session and return to the login screen?") +
            QStringLiteral("\n\n") + unsentChangesText(),
        QStringLiteral("Logout"), kRed, [auth, navigation, self]() -> QCoro::Task<void> {
            // Comes before the logout, while this screen is still there to take its pushed section
            // back.
            if (self)
                self->closePushed();
            if (auth) {
                auto logout = auth->logout();
                co_await std::move(logout);
            }
            // The next sign-in opens on the dashboard, whatever screen signed out; the shell is gone by
            // now, so the route is reset through the state holder that outlives it.
            if (navigation)
                navigation->resetTo(QStringLiteral("/"));
        });
    // Nothing after this touches the page, so no check of `self` is needed here.
    co_await std::move(dialog);
}

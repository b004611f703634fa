#pragma once

#include "core/models/app_update_model.h"
#include "features/settings/presentation/widgets/settings_tab_id.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <optional>

class AuthProvider;
class CircularProgress;
class QFrame;
class QLabel;
class QStackedWidget;
class QToolButton;
class SettingsAppUpdateSection;
class SettingsNavEntry;
class SettingsProvider;
class SettingsSectionPage;
class SettingsSystemInfoSection;
class SyncProvider;

// "/settings": the sections in labelled groups between a profile card and a sign-out card with the
// version footer. From 768 wide (the page itself, beside the shell's sidebar), where that leaves a
// section the room it reads whole in, the list (340 wide) stands beside the chosen section; narrower,
// the list fills the page under an app bar and a chosen section is
// pushed as a page of its own over the shell; each layout keeps each section's page once made. The
// screen holds the program's version for the sections, runs the update checks (silently on opening and
// on returning to the foreground, and by hand) and signs out after a confirmation.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideLayoutWidth = 768;
    // The wide layout's list is at least this wide, wider when its sections need it to read whole.
    static constexpr int listWidth = 340;
    // The room a section reads whole in beside the list: the widest, the database's, with its margins
    // and a scroll bar. A page that cannot give it shows the list alone and pushes the section.
    static constexpr int sectionWidth = 576;

    explicit SettingsPage(QWidget* parent = nullptr);
    ~SettingsPage() override;

    bool isWide() const;
    SettingsTabId selectedTab() const { return _selected; }
    QString versionName() const { return _versionName; }
    QString buildNumber() const { return _buildNumber; }
    bool isCheckingForUpdate() const { return _busy; }
    const std::optional<AppUpdateModel>& foundUpdate() const { return _found; }

    SettingsNavEntry* entry(SettingsTabId tab) const { return _entries.value(tab); }
    SettingsNavEntry* profileCard() const { return _profileCard; }
    SettingsNavEntry* signOutCard() const { return _signOut; }
    QLabel* footer() const { return _footer; }
    // The section page in the detail area (wide) or pushed over the shell (narrow).
    SettingsSectionPage* detailPage() const;
    SettingsSectionPage* pushedPage() const;
    QToolButton* wideCheckButton() const { return _wideCheck; }
    QToolButton* narrowCheckButton() const { return _narrowCheck; }
    QToolButton* updateAvailableButton() const { return _updateAvailable; }

    void selectTab(SettingsTabId tab);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildList();
    QWidget* buildWideHeader();
    QWidget* buildNarrowBar();
    SettingsNavEntry* addEntry(QWidget* card, SettingsTabId tab, const QString& icon, const QColor& accent,
                               const QString& title, bool first);
    SettingsSectionPage* buildSectionPage(SettingsTabId tab, bool showAppBar);
    // The wide layout's section: kept once made, and refreshed when shown again.
    void showDetail(SettingsTabId tab);
    // Takes the pushed section off the route stack (or closes its window); it stays kept.
    void closePushed();
    void placeLayout();
    // The wide layout's list as wide as its widest entry, leaving the section beside it at least
    // half of the page and the room it reads whole in.
    void fitListWidth();
    void render();
    void initAppVersionAndCheckUpdate();
    QCoro::Task<> checkUpdate(bool silent);
    QCoro::Task<> confirmLogout();
    // The logout question's last sentence: how many changes the cloud has not received yet.
    static QString unsentChangesText();
    QString themeSubtitle() const;
    QString currencySubtitle() const;
    QString syncSubtitle() const;
    QString updateSubtitle() const;

    AuthProvider* _auth;
    SettingsProvider* _settings;
    SyncProvider* _sync;

    QString _versionName = QStringLiteral("1.0.7");
    QString _buildNumber = QStringLiteral("107");
    bool _busy = false;
    std::optional<AppUpdateModel> _found;
    SettingsTabId _selected = SettingsTabId::appearance;
    std::optional<bool> _placedWide;

    QFrame* _narrowBar = nullptr;
    QToolButton* _updateAvailable = nullptr;
    QToolButton* _narrowCheck = nullptr;
    CircularProgress* _narrowSpinner = nullptr;
    QWidget* _leftPanel = nullptr;
    QWidget* _wideHeader = nullptr;
    QToolButton* _wideCheck = nullptr;
    CircularProgress* _wideSpinner = nullptr;
    QWidget* _detail = nullptr;
    QFrame* _detailDivider = nullptr;
    QStackedWidget* _detailPages = nullptr;
    QMap<SettingsTabId, SettingsSectionPage*> _keptPages;
    SettingsSectionPage* _detailPage = nullptr;
    // The narrow layout's pages, kept once made: this screen's children while not pushed, the route
    // stack's while they are.
    QMap<SettingsTabId, QPointer<SettingsSectionPage>> _pushedPages;
    // The page pushed last; still pushed only while pushedPage() says so.
    QPointer<SettingsSectionPage> _pushed;
    QMap<SettingsTabId, SettingsNavEntry*> _entries;
    SettingsNavEntry* _profileCard = nullptr;
    SettingsNavEntry* _signOut = nullptr;
    QLabel* _footer = nullptr;
    QList<QPointer<SettingsAppUpdateSection>> _updateSections;
    QList<QPointer<SettingsSystemInfoSection>> _systemSections;
};

/*
 * Drives the settings screen inside a view stack as a user does: it clicks and types, lets the
 * events settle, and reads the labels, the stack's depth and the stored values. On a wide page the
 * chosen section stands beside the list as the detail page, on a narrow one it is pushed on the
 * stack, and many tests pick their width for that. State holders, preferences and clock come from
 * the fixture, while the theme is shared by the whole application. Opening the page starts an
 * update check, so a test that wants an answer directs it to a local server first.
 */
#include "core/platform/app_lifecycle.h"
#include "core/providers/business_data_hub.h"
#include "core/theme/app_theme.h"
#include "core/utils/date_text.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/chip.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "features/gst/data/document_series.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/widgets/settings_app_update_section.h"
#include "features/settings/presentation/widgets/settings_appearance_section.h"
#include "features/settings/presentation/widgets/settings_currency_section.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "features/settings/presentation/widgets/settings_profile_section.h"
#include "features/settings/presentation/widgets/settings_section_page.h"
#include "features/settings/presentation/widgets/settings_session_section.h"
#include "features/settings/presentation/widgets/settings_sync_section.h"
#include "features/settings/presentation/widgets/settings_system_info_section.h"
#include "features/sync/data/sync_meta_repository.h"
#include "settings_screen_fixture.h"
#include "support/colour_contrast.h"
#include "support/purchase_fixture.h"
#include "support/trickle_http_server.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

namespace {
class SettingsPageTest : public SettingsScreenFixture {
protected:
    // Clicks the middle of the widget and lets the events settle, so the result can be read right
    // after. A null widget fails the test, but the assertion leaves just this helper and the
    // caller goes on. Tests that look at work still in progress click directly instead.
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // Gives null both without a page and when the page holds another kind of section, so a check
    // against null also tells which section is open.
    template <class Section> static Section* sectionOf(SettingsSectionPage* page) {
        return page ? qobject_cast<Section*>(page->section()) : nullptr;
    }
};
} // namespace

// Where the list leaves a section the room it reads whole in, it stands beside it; on a narrower page
// (768 wide included, where the list would leave the widest section too little), the list fills the
// page and a section is pushed over the shell.
TEST_F(SettingsPageTest, WideTheListStandsBesideTheSectionAndNarrowerSectionsArePushedOverTheShell) {
    signUp();
    // Room for the list and the section at their own widths and 80 more, so the wide layout must
    // be chosen.
    const int wideEnough = SettingsPage::listWidth + SettingsPage::sectionWidth + 80;
    auto* page = showInStack(new SettingsPage, wideEnough);
    // The running version shows from the start, never the placeholder.
    EXPECT_EQ(page->footer()->text(), QStringLiteral("Razado RUR • Version 1.0.3 (Build 103)"));
    // The update server is a closed port: whatever its opening check has come to, it is not "up to date".
    EXPECT_TRUE(
        page->entry(SettingsTabId::updates)->subtitle().startsWith(QStringLiteral("v1.0.3 (103) • ")));
    EXPECT_NE(page->entry(SettingsTabId::updates)->subtitle(), QStringLiteral("v1.0.3 (103) • Up to date"));
    EXPECT_TRUE(page->isWide());
    // Without a click, the wide page opens with the appearance section beside the list and its
    // entry marked.
    EXPECT_NE(sectionOf<SettingsAppearanceSection>(page->detailPage()), nullptr);
    EXPECT_FALSE(page->detailPage()->showsAppBar());
    EXPECT_TRUE(page->entry(SettingsTabId::appearance)->isSelected());

    click(page->entry(SettingsTabId::currency));
    EXPECT_NE(sectionOf<SettingsCurrencySection>(page->detailPage()), nullptr);
    EXPECT_TRUE(page->entry(SettingsTabId::currency)->isSelected());
    EXPECT_FALSE(page->entry(SettingsTabId::appearance)->isSelected());
    // Choosing a section on the wide page swaps the detail beside the list and pushes nothing on
    // the stack.
    EXPECT_EQ(stack->depth(), 1);

    // At exactly this width the page still counts as narrow, because the list would leave the
    // section too little room.
    stack->resize(SettingsPage::wideLayoutWidth, 760);
    settle();
    EXPECT_FALSE(page->isWide());
    // The mark belongs to the section standing beside the list; in the narrow layout the entry
    // loses it.
    EXPECT_FALSE(page->entry(SettingsTabId::currency)->isSelected());
    EXPECT_TRUE(page->narrowCheckButton()->isVisible());
    EXPECT_FALSE(page->wideCheckButton()->isVisible());
    click(page->entry(SettingsTabId::systemInfo));
    ASSERT_NE(page->pushedPage(), nullptr);
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->topView(), page->pushedPage());
    EXPECT_EQ(page->pushedPage()->title(), QStringLiteral("System Diagnostics"));
    auto* info = sectionOf<SettingsSystemInfoSection>(page->pushedPage());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->identityLabel()->text(), QStringLiteral("Daruvuzi DIZ v1.0.3 (Build 103)"));
    EXPECT_EQ(info->seriesLabel()->text(),
              QStringLiteral("Not assigned yet (given with this device's first document)"));
    // Turns null if the page is deleted, so the later checks can prove that closing kept the page
    // and did not build another in its place.
    const QPointer<SettingsSectionPage> pushed = page->pushedPage();
    click(page->pushedPage()->backButton());
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_EQ(page->pushedPage(), nullptr);
    EXPECT_TRUE(page->isVisible());

    // Closed, the section's page is kept: opened again from the keyboard, after a width switch there and
    // back, it is the same page, showing what is stored now, with the keyboard on it; neither layout
    // builds a page again.
    ASSERT_FALSE(pushed.isNull());
    EXPECT_FALSE(pushed->isVisible());
    const QPointer<SettingsSectionPage> detail = page->detailPage();
    // The number of section pages now serves as the measure: a page built anew by a width switch
    // or a reopening would raise it.
    const qsizetype pages = stack->findChildren<SettingsSectionPage*>().size();
    // Stored while the section's page is closed. The page last showed "Not assigned yet", so it
    // has to read the value again on opening to show this one.
    SyncMetaRepository::instance().setString(DocumentSeries::codeKey, QStringLiteral("K7P"));
    stack->resize(1200, 760);
    settle();
    // Going wide must bring back the detail page from before, not a new one.
    ASSERT_TRUE(page->isWide());
    EXPECT_EQ(page->detailPage(), detail.data());
    stack->resize(767, 760);
    settle();
    ASSERT_FALSE(page->isWide());
    // The second round shows that a page already reopened once can be closed and opened again just
    // the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SettingsNavEntry* entry = page->entry(SettingsTabId::systemInfo);
        // Opened with Space on the focused entry and not with the mouse, since the keyboard's
        // place afterwards is part of what is checked.
        entry->setFocus(Qt::TabFocusReason);
        QTest::keyClick(entry, Qt::Key_Space);
        settle();
        ASSERT_FALSE(pushed.isNull());
        ASSERT_EQ(page->pushedPage(), pushed.data());
        EXPECT_EQ(stack->topView(), pushed.data());
        EXPECT_EQ(stack->depth(), 2);
        EXPECT_EQ(sectionOf<SettingsSystemInfoSection>(pushed), info);
        EXPECT_EQ(info->seriesLabel()->text(), QStringLiteral("K7P"));
        // The keyboard must have moved into the pushed page. Having no focus at all fails as well,
        // since a null widget has no ancestor.
        EXPECT_TRUE(pushed->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(stack->findChildren<SettingsSectionPage*>().size(), pages);
        if (round == 0) {
            const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
            ASSERT_TRUE(QDir().mkpath(folder));
            EXPECT_TRUE(stack->grab().save(folder + "/settings_system_info_reopened_narrow.png"));
        }
        // The way back is taken with the keyboard too, so the list has to be reachable again
        // without a mouse.
        pushed->backButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pushed->backButton(), Qt::Key_Space);
        settle();
        EXPECT_EQ(stack->depth(), 1);
        EXPECT_EQ(page->pushedPage(), nullptr);
        EXPECT_TRUE(page->isVisible());
    }
    ASSERT_FALSE(pushed.isNull());
    EXPECT_EQ(page->detailPage(), detail.data());
    EXPECT_EQ(stack->findChildren<SettingsSectionPage*>().size(), pages);
}

// The profile card cuts a shop's long name at the list's width: its tooltip reads the name whole over
// the subtitle, as written. An entry whose title fits keeps the subtitle alone as its tip.
TEST_F(SettingsPageTest, AnEntrysCutTitleReadsWholeInItsTooltip) {
    // The angle brackets test the escaping: unescaped, a rich-text tooltip would take <General>
    // for a tag and leave the word out.
    const QString shop = QStringLiteral(
        "Haryana Sabzi Mandi <General> Merchants and Wholesale Provision Suppliers Pvt Ltd Rohtak");
    // A cut title gives the whole title, a line break and the subtitle, wrapped as rich text. A
    // title that fits gives the subtitle alone, with its "&" written as "&amp;" in both.
    const struct {
        QString title;
        QString tip;
    } cases[] = {
        {shop, QStringLiteral("<qt>") + shop.toHtmlEscaped() +
                   QStringLiteral("<br/>Ramesh Kumar &amp; Co • "
                                  "Admin</qt>")},
        {QStringLiteral("Appearance"), QStringLiteral("Ramesh Kumar &amp; Co • Admin")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        SettingsNavEntry entry(QStringLiteral("store"), QColor(0xFF7C3AED), c.title);
        entry.setSubtitle(QStringLiteral("Ramesh Kumar & Co • Admin"));
        // At 420 wide the shop's name does not fit, while "Appearance" does.
        entry.resize(420, entry.sizeHint().height());
        entry.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
        const QPoint at(200, 20);
        // The help event is sent by hand, so the test need not hover and wait for the tooltip's
        // delay.
        QHelpEvent help(QEvent::ToolTip, at, entry.mapToGlobal(at));
        QApplication::sendEvent(&entry, &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().toStdString(), c.tip.toStdString());
        // The tooltip is one for the whole application and may take a moment to go. Waiting for it
        // keeps the next case from reading this one's text.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    }
}

// Choosing a theme on the Appearance page pushed over the narrow settings list restyles the program at
// once, as the program does on every change of the display preferences: the page's back arrow reads in
// the theme just chosen, dark to light as light to dark, and so does the list's Check Updates button
// once the page is left.
TEST_F(SettingsPageTest, TheAppearancePagesBackArrowReadsInTheThemeJustChosen) {
    const struct {
        ThemeMode from;
        const char* chip;
    } switches[] = {{ThemeMode::light, "dark"}, {ThemeMode::dark, "light"}};
    // Each direction starts from its own theme, so neither can pass just because the colours
    // happened to be right from the start.
    for (const auto& change : switches) {
        SCOPED_TRACE(change.chip);
        // The stored choice and the applied style are set separately, because the connection
        // between them is made further down.
        settings().setThemeMode(change.from);
        AppTheme::apply(*qApp, change.from);
        auto* page = showInStack(new SettingsPage, 800, 600);
        // Plays the part of the program, which restyles itself when the preferences change. The
        // connection is tied to the stack and ends with it, so it does not outlive the page it was
        // made for.
        QObject::connect(&settings(), &SettingsProvider::changed, stack.get(),
                         [this] { AppTheme::apply(*qApp, settings().themeMode()); });
        ASSERT_FALSE(page->isWide());
        click(page->entry(SettingsTabId::appearance));
        SettingsSectionPage* pushed = page->pushedPage();
        ASSERT_NE(pushed, nullptr);
        auto* appearance = sectionOf<SettingsAppearanceSection>(pushed);
        ASSERT_NE(appearance, nullptr);
        click(appearance->chip(QString::fromUtf8(change.chip)));
        // Starting from light the program must now be dark, and the other way round; otherwise the
        // colours below would be measured in the wrong theme.
        ASSERT_EQ(AppTheme::current().isDark(), change.from == ThemeMode::light);
        QToolButton* back = pushed->backButton();
        ASSERT_NE(back, nullptr);
        back->clearFocus();
        settle();
        // The glyph inside the button, clear of where a focus ring would stand.
        const QImage arrow = back->parentWidget()->grab(back->geometry().adjusted(4, 4, -4, -4)).toImage();
        const InkOnGround colours = inkOnGround(arrow);
        // An arrow still drawn in the old theme's colour would barely stand out from the new
        // ground and fall short of this ratio.
        EXPECT_GE(contrastRatio(colours.ink, colours.ground), 4.5)
            << colours.ink.name().toStdString() << " on " << colours.ground.name().toStdString();
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(stack->grab().save(folder +
                                       QStringLiteral("/settings_appearance_after_%1.png").arg(change.chip)));

        click(back);
        // The list has to be back on top before its own button can be measured.
        ASSERT_EQ(page->pushedPage(), nullptr);
        QToolButton* check = page->narrowCheckButton();
        ASSERT_TRUE(check->isVisible());
        check->clearFocus();
        settle();
        // Taken through the parent, so the picture includes the ground the button stands on; the
        // edge is trimmed by 4 pixels on each side.
        const QImage refresh =
            check->parentWidget()->grab(check->geometry().adjusted(4, 4, -4, -4)).toImage();
        const InkOnGround checkColours = inkOnGround(refresh);
        EXPECT_GE(contrastRatio(checkColours.ink, checkColours.ground), 4.5)
            << checkColours.ink.name().toStdString() << " on " << checkColours.ground.name().toStdString();
    }
}

TEST_F(SettingsPageTest, ThemeAndCurrencyChangesReachTheStateHolderTheListAndTheMoneyLabels) {
    auto* page = showInStack(new SettingsPage, 1200);
    auto* appearance = sectionOf<SettingsAppearanceSection>(page->detailPage());
    ASSERT_NE(appearance, nullptr);
    // Set from outside the page, to show that the section and the list follow the state holder and
    // not just their own clicks.
    settings().setThemeMode(ThemeMode::system);
    settle();
    EXPECT_TRUE(appearance->chip(QStringLiteral("system"))->isChecked());
    // The switch stands for an explicit choice of dark, so it is off while the system decides.
    EXPECT_FALSE(appearance->darkModeSwitch()->isChecked());
    EXPECT_EQ(page->entry(SettingsTabId::appearance)->subtitle(), QStringLiteral("System default theme"));

    // The switch sets dark, and off again light, never back to the system's setting.
    click(appearance->darkModeSwitch());
    EXPECT_EQ(settings().themeMode(), ThemeMode::dark);
    EXPECT_TRUE(appearance->chip(QStringLiteral("dark"))->isChecked());
    EXPECT_EQ(page->entry(SettingsTabId::appearance)->subtitle(), QStringLiteral("Dark mode active"));
    click(appearance->darkModeSwitch());
    EXPECT_EQ(settings().themeMode(), ThemeMode::light);
    // The choice is written to the preferences at once, with no separate step to save it.
    EXPECT_EQ(preferences.getString(SettingsProvider::themeModeKey), QStringLiteral("light"));
    // A press on the chosen chip keeps it chosen.
    click(appearance->chip(QStringLiteral("light")));
    EXPECT_TRUE(appearance->chip(QStringLiteral("light"))->isChecked());
    EXPECT_EQ(settings().themeMode(), ThemeMode::light);
    click(appearance->chip(QStringLiteral("dark")));
    EXPECT_EQ(settings().themeMode(), ThemeMode::dark);

    // The currency is chosen with the keyboard in the drop-down.
    click(page->entry(SettingsTabId::currency));
    auto* currency = sectionOf<SettingsCurrencySection>(page->detailPage());
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->preview()->text(), QStringLiteral("₹ 1250.00"));
    QComboBox* combo = currency->currencyField()->comboBox();
    combo->setFocus();
    // The drop-down needs the focus for this. One step down from the rupee it starts on leads to
    // the dollar, and the change counts without a further confirmation.
    QTest::keyClick(combo, Qt::Key_Down);
    settle();
    EXPECT_EQ(settings().currencyOption(), QStringLiteral("USD ($)"));
    EXPECT_EQ(currency->preview()->text(), QStringLiteral("$ 1250.00"));
    EXPECT_EQ(page->entry(SettingsTabId::currency)->subtitle(), QStringLiteral("USD ($) • Symbol $"));
    // Read through the static function, which needs no provider at hand, so it has to agree with
    // what was just chosen.
    EXPECT_EQ(SettingsProvider::getSavedCurrencySymbol(), QStringLiteral("$"));

    // A bare code selects its option, and a text no option describes is previewed as it is.
    const struct {
        const char* stored;
        const char* shown;
        const char* preview;
    } cases[] = {{"KES", "KSh", "KSh 1250.00"}, {"Rupiah", "INR (₹)", "Rupiah 1250.00"}};
    // "KES" finds its option and is previewed with that option's symbol, KSh. "Rupiah" matches
    // none: the drop-down shows INR (₹), while the preview keeps the stored text.
    for (const auto& c : cases) {
        settings().setCurrencySymbol(QString::fromUtf8(c.stored));
        settle();
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.shown)) << c.stored;
        EXPECT_EQ(currency->preview()->text(), QString::fromUtf8(c.preview)) << c.stored;
    }
}

TEST_F(SettingsPageTest, PullAndPushAgainstTheCloudShowTheirStatusAndTheLastResult) {
    signUp();
    auto* page = showInStack(new SettingsPage, 1200);
    click(page->entry(SettingsTabId::sync));
    auto* section = sectionOf<SettingsSyncSection>(page->detailPage());
    ASSERT_NE(section, nullptr);

    // Clicked without settling, so that the running state can be read before the pull has a chance
    // to finish.
    QTest::mouseClick(section->pullButton(), Qt::LeftButton);
    EXPECT_TRUE(section->pullButton()->isBusy());
    // Push is busy too, although pull was pressed, so a second sync cannot be started from here
    // meanwhile.
    EXPECT_TRUE(section->pushButton()->isBusy());
    EXPECT_EQ(section->statusBanner()->textLabel()->text(),
              QStringLiteral("Pulling and merging data from cloud..."));
    EXPECT_EQ(page->entry(SettingsTabId::sync)->subtitle(), QStringLiteral("Syncing in progress..."));
    ASSERT_TRUE(waitFor([&] { return !sync().isSyncing(); }));
    settle();
    EXPECT_FALSE(section->pullButton()->isBusy());
    // Asserted because the message is dereferenced below; if the pull failed, the failure prints
    // the holder's error text.
    ASSERT_TRUE(sync().statusMessage().has_value())
        << sync().errorMessage().value_or(QString()).toStdString();
    EXPECT_TRUE(section->statusBanner()->isVisible());
    EXPECT_FALSE(section->errorBanner()->isVisible());
    EXPECT_EQ(section->statusBanner()->textLabel()->text(), *sync().statusMessage());
    ASSERT_NE(SnackBar::current(section), nullptr);
    EXPECT_EQ(SnackBar::current(section)->message(), *sync().statusMessage());
    EXPECT_NE(section->lastSyncLabel()->text(), QStringLiteral("Never Synced"));
    // The timestamp is kept in seconds and Qt wants milliseconds, hence the factor: 1700000000
    // becomes 1700000000000.
    EXPECT_EQ(section->lastSyncLabel()->text(),
              DateText::stamp(QDateTime::fromMSecsSinceEpoch(sync().lastSyncTimestamp() * 1000)));
    EXPECT_EQ(page->entry(SettingsTabId::sync)->subtitle(), QStringLiteral("Cloud sync active"));

    // Pushing follows a finished pull on the same section, so the texts left by the pull have to
    // give way to those of the push.
    QTest::mouseClick(section->pushButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !sync().isSyncing(); }));
    settle();
    EXPECT_TRUE(sync().lastResult()->success) << sync().errorMessage().value_or(QString()).toStdString();
    EXPECT_FALSE(section->summaryBox()->isVisible()); // a push carries no pulled summary
    EXPECT_EQ(SnackBar::current(section)->message(), *sync().statusMessage());
    EXPECT_EQ(SnackBar::current(section)->kind(), SnackBar::Kind::success);
}

TEST_F(SettingsPageTest, APullLeftBehindStillReloadsTheOtherScreensAndAFailureShowsRed) {
    signUp();
    auto* page = showInStack(new SettingsPage, 1200);
    // Stands for another screen that shows business data; its reload does nothing but count.
    QObject holder;
    int reloads = 0;
    BusinessDataHub::instance().registerHolder(BusinessDataHub::ReloadOrder::Units, &holder,
                                               [&] { ++reloads; });
    click(page->entry(SettingsTabId::sync));
    // Guarded, so that a section deleted while its pull is running would be noticed below instead
    // of being used.
    QPointer<SettingsSyncSection> section = sectionOf<SettingsSyncSection>(page->detailPage());
    ASSERT_NE(section, nullptr);
    // No settling here either: the section has to be left before the pull is over.
    QTest::mouseClick(section->pullButton(), Qt::LeftButton);
    // The user leaves the section while the pull runs.
    click(page->entry(SettingsTabId::appearance));
    ASSERT_FALSE(section.isNull());
    EXPECT_FALSE(section->isVisible());
    EXPECT_NE(sectionOf<SettingsAppearanceSection>(page->detailPage()), nullptr);
    EXPECT_TRUE(page->detailPage()->isVisible());
    ASSERT_TRUE(waitFor([&] { return !sync().isSyncing(); }));
    EXPECT_TRUE(sync().lastResult()->success) << sync().errorMessage().value_or(QString()).toStdString();
    // The pull reloads the other screens once, even though the section that started it is hidden
    // when it ends.
    EXPECT_EQ(reloads, 1);

    // Coming back shows what the state holder kept; a pull that cannot reach the cloud shows red.
    click(page->entry(SettingsTabId::sync));
    // Taken again from the detail page, to make sure it is the sync section that now stands there.
    section = sectionOf<SettingsSyncSection>(page->detailPage());
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->isVisible());
    EXPECT_TRUE(section->statusBanner()->isVisible());
    // Listening lets the system pick a free port. Closed again, the port has nobody behind it, so
    // the connection is refused quickly instead of running into a timeout.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    // The new address applies to the next pull, without the page or the holder being built again.
    preferences.setString(ApiClient::baseUrlKey, QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    QTest::mouseClick(section->pullButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !sync().isSyncing(); }));
    settle();
    // The green banner left by the first pull must go when the red one comes, so the two do not
    // contradict each other.
    EXPECT_FALSE(section->statusBanner()->isVisible());
    EXPECT_TRUE(section->errorBanner()->isVisible());
    ASSERT_NE(SnackBar::current(section), nullptr);
    EXPECT_EQ(SnackBar::current(section)->kind(), SnackBar::Kind::failure);
    EXPECT_EQ(SnackBar::current(section)->message(), *sync().errorMessage());
}

TEST_F(SettingsPageTest, SummaryChipsNameEachTableWithRowsAndDeletionsOnlyWhenThereAreAny) {
    // The label is not always the table's name in capitals: "inventory_movements" reads "Stock
    // movements". New and changed are named even at 0, while removed appears from 1 on, as in
    // "Batches: 0 new, 2 changed, 1 removed".
    const struct {
        const char* table;
        int inserted, updated, deleted;
        const char* text;
    } cases[] = {{"products", 3, 1, 0, "Products: 3 new, 1 changed"},
                 {"product_batches", 0, 2, 1, "Batches: 0 new, 2 changed, 1 removed"},
                 {"inventory_movements", 0, 0, 4, "Stock movements: 0 new, 0 changed, 4 removed"},
                 {"partner_transfers", 1, 0, 0, "Partner transfers: 1 new, 0 changed"}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingsSyncSection::chipText(QString::fromUtf8(c.table), c.inserted, c.updated, c.deleted),
                  QString::fromUtf8(c.text));
}

TEST_F(SettingsPageTest, UpdateChecksMarkTheFoundReleaseAndDropItWhenAShorterCheckFindsNone) {
    TrickleHttpServer server;
    // Set before the page is made, because its opening check starts right away and would otherwise
    // go to the fixture's closed port.
    useUpdateServer(server.baseUrl() + QStringLiteral("/api/v1"));
    auto* page = showInStack(new SettingsPage, 767);
    // The silent check of the opening runs; a manual one meanwhile does nothing.
    ASSERT_TRUE(server.waitForRequest());
    EXPECT_TRUE(page->isCheckingForUpdate());
    // While a check runs the button is hidden, so a manual one cannot be started from the narrow
    // list.
    EXPECT_FALSE(page->narrowCheckButton()->isVisible());
    server.answer(200, R"({"updateAvailable": true, "latestVersion": {"id": "9", "version_name": "1.0.4",
        "version_code": 104, "platform": "windows", "is_mandatory": false}})");
    // The flag tells when the page has taken in the answer; the labels are read after the events
    // have settled.
    ASSERT_TRUE(waitFor([&] { return !page->isCheckingForUpdate(); }));
    settle();
    EXPECT_EQ(page->entry(SettingsTabId::updates)->badge(), QStringLiteral("UPDATE"));
    EXPECT_EQ(page->entry(SettingsTabId::updates)->subtitle(), QStringLiteral("v1.0.4 ready to install"));
    EXPECT_TRUE(page->updateAvailableButton()->isVisible());

    // The narrow "Update Available" action opens the section, which offers the install.
    click(page->updateAvailableButton());
    // On this narrow page the section arrives as a pushed page, not as the detail.
    auto* section = sectionOf<SettingsAppUpdateSection>(page->pushedPage());
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->installButton()->isVisible());
    // With a release found, installing takes the place of checking: one button is shown and the
    // other hidden.
    EXPECT_FALSE(section->checkButton()->isVisible());
    EXPECT_EQ(section->statusLabel()->text(), QStringLiteral("New release v1.0.4 is ready to download"));
    // Back to the list, where the button for the next manual check is.
    click(page->pushedPage()->backButton());

    // A second server gives the opposite answer, so a request arriving here is sure to belong to
    // the new check.
    TrickleHttpServer none;
    useUpdateServer(none.baseUrl() + QStringLiteral("/api/v1"));
    click(page->narrowCheckButton());
    ASSERT_TRUE(none.waitForRequest());
    EXPECT_TRUE(page->isCheckingForUpdate());
    none.answer(200, R"({"updateAvailable": false})");
    ASSERT_TRUE(waitFor([&] { return !page->isCheckingForUpdate(); }));
    settle();
    // The release found earlier must not linger: the badge, the subtitle and the button all go
    // back once a later check finds nothing.
    EXPECT_EQ(page->entry(SettingsTabId::updates)->badge(), QString());
    EXPECT_EQ(page->entry(SettingsTabId::updates)->subtitle(), QStringLiteral("v1.0.3 (103) • Up to date"));
    EXPECT_FALSE(page->updateAvailableButton()->isVisible());

    // Coming back to the foreground checks again.
    TrickleHttpServer resumed;
    useUpdateServer(resumed.baseUrl() + QStringLiteral("/api/v1"));
    // Going through Hidden first makes Resumed a real change of state, as when the user returns to
    // the program.
    Platform::lifecycle().setState(AppLifecycle::State::Hidden);
    Platform::lifecycle().setState(AppLifecycle::State::Resumed);
    // Nothing was clicked, so this request can only come from the return to the foreground.
    ASSERT_TRUE(resumed.waitForRequest());
    EXPECT_TRUE(page->isCheckingForUpdate());
    resumed.answer(200, R"({"updateAvailable": false})");
    // The check is let finish while its server still exists, since the server goes at the end of
    // the test.
    ASSERT_TRUE(waitFor([&] { return !page->isCheckingForUpdate(); }));
}

// The card says the program is up to date only after a check that answered and found nothing newer:
// before any check it says none has run, after a refused one that it failed and when one last answered.
TEST_F(SettingsPageTest, AFailedUpdateCheckIsShownAsFailedWithTheLastCheckThatAnswered) {
    {
        // A section on its own, made before the page, so no opening check has started yet.
        SettingsAppUpdateSection fresh;
        EXPECT_EQ(fresh.statusLabel()->text(), QStringLiteral("No update check has run yet."));
    }
    // Writes the time of the fixture's clock as the card does. The clock is moved by hand, so a
    // check and the text expected for it carry the same time.
    const auto at = [this] { return DateText::dateTime(QDateTime::fromMSecsSinceEpoch(clock.nowMs())); };
    const QString refused = QStringLiteral("Could not connect to update server: Connection refused");
    auto* page = showInStack(new SettingsPage, 1200, 820);
    // The opening check goes to the fixture's closed port.
    ASSERT_TRUE(waitFor([&] { return !page->isCheckingForUpdate(); }));
    settle();
    // Kept before the clock moves on, as the time at which the opening check failed.
    const QString firstFailure = at();
    click(page->entry(SettingsTabId::updates));
    auto* section = sectionOf<SettingsAppUpdateSection>(page->detailPage());
    ASSERT_NE(section, nullptr);
    // Two lines are expected: when and why the check failed, and that none has succeeded so far.
    EXPECT_EQ(section->statusLabel()->text(), QStringLiteral("The update check of ") + firstFailure +
                                                  QStringLiteral(" failed: ") + refused +
                                                  QStringLiteral("\nNo update check has succeeded yet."));
    EXPECT_EQ(page->entry(SettingsTabId::updates)->subtitle(),
              QStringLiteral("v1.0.3 (103) • Update check failed"));
    EXPECT_TRUE(section->checkButton()->isVisible());
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The failure is photographed in both themes while it still stands.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        settle();
        EXPECT_TRUE(stack->grab().save(folder + "/settings_update_failed_" +
                                       (mode == ThemeMode::dark ? "dark" : "light") + ".png"));
    }
    AppTheme::apply(*qApp, ThemeMode::light);

    // A server that answers with nothing newer: up to date, as of that check.
    clock.advanceSeconds(600);
    // Ten minutes after the first failure, so a card mixing up the two times would show the wrong
    // one.
    const QString answered = at();
    {
        // The server lives in this block alone; the check is finished before it goes.
        TrickleHttpServer none;
        useUpdateServer(none.baseUrl() + QStringLiteral("/api/v1"));
        click(section->checkButton());
        ASSERT_TRUE(none.waitForRequest());
        none.answer(200, R"({"updateAvailable": false})");
        ASSERT_TRUE(waitFor([&] { return !page->isCheckingForUpdate(); }));
        settle();
    }
    EXPECT_EQ(section->statusLabel()->text(),
              QStringLiteral("Your app is running the latest production build.\nLast checked: ") + answered);
    EXPECT_EQ(page->entry(SettingsTabId::updates)->subtitle(), QStringLiteral("v1.0.3 (103) • Up to date"));
    // The snack bar of that manual check said so; it goes before the next.
    if (SnackBar* bar = SnackBar::current(page))
        bar->dismiss();

    // Refused again: failed, and the answered check is the last good one.
    clock.advanceSeconds(600);
    // From here on the address refuses connections, as it did at the opening.
    useUpdateServer(closedPortUrl());
    click(section->checkButton());
    ASSERT_TRUE(waitFor([&] { return !page->isCheckingForUpdate(); }));
    settle();
    // The clock now stands 20 minutes after the first failure and 10 after the good check. The
    // failure must carry the new time and the last line the older one.
    EXPECT_EQ(section->statusLabel()->text(), QStringLiteral("The update check of ") + at() +
                                                  QStringLiteral(" failed: ") + refused +
                                                  QStringLiteral("\nLast successful check: ") + answered);
    EXPECT_EQ(page->entry(SettingsTabId::updates)->subtitle(),
              QStringLiteral("v1.0.3 (103) • Update check failed"));
}

TEST_F(SettingsPageTest, SystemInformationShowsThisDevicesDocumentSeries) {
    signUp();
    auto* page = showInStack(new SettingsPage, 1200);
    click(page->entry(SettingsTabId::systemInfo));
    auto* info = sectionOf<SettingsSystemInfoSection>(page->detailPage());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->seriesLabel()->text(),
              QStringLiteral("Not assigned yet (given with this device's first document)"));
    // Stored while the section is open, so its label is out of date at this point.
    SyncMetaRepository::instance().setString(DocumentSeries::codeKey, QStringLiteral("K7P"));
    // Choosing the entry that is already chosen opens the section again, and that makes it read
    // the stored series anew.
    click(page->entry(SettingsTabId::systemInfo));
    info = sectionOf<SettingsSystemInfoSection>(page->detailPage());
    EXPECT_EQ(info->seriesLabel()->text(), QStringLiteral("K7P"));
}

TEST_F(SettingsPageTest, ASectionOpenedAgainIsTheSamePageShowingTheRecordAsItIsNow) {
    signUp();
    auto* page = showInStack(new SettingsPage, 1200);
    click(page->entry(SettingsTabId::profile));
    QPointer<SettingsProfileSection> profile = sectionOf<SettingsProfileSection>(page->detailPage());
    ASSERT_NE(profile, nullptr);
    // The name as recorded, to be compared with once the typed text should be gone.
    const QString name = profile->nameField()->text();
    // Typed but not saved: this text must not survive leaving the section.
    QTest::keyClicks(profile->nameField()->lineEdit(), QStringLiteral(" typed"));
    QTest::keyClicks(profile->currentPasswordField()->lineEdit(), QStringLiteral("secret"));
    // Makes sure the typing arrived, or the checks below would pass without having tested
    // anything.
    ASSERT_NE(profile->nameField()->text(), name);

    click(page->entry(SettingsTabId::appearance));
    EXPECT_FALSE(profile->isVisible());
    click(page->entry(SettingsTabId::profile));
    // The same section object comes back, so its fields were filled again from the record and did
    // not just start out fresh.
    ASSERT_EQ(sectionOf<SettingsProfileSection>(page->detailPage()), profile.data());
    EXPECT_TRUE(profile->isVisible());
    EXPECT_EQ(profile->nameField()->text(), name);
    // A password typed and left behind must not be waiting in the field when the section is opened
    // again.
    EXPECT_EQ(profile->currentPasswordField()->text(), QString());
}

TEST_F(SettingsPageTest, SignOutAsksFirstAndThenLeavesTheRouteOnTheDashboard) {
    // Styled before the question opens, so it is sized as it is painted.
    AppTheme::apply(*qApp, ThemeMode::light);
    signUp();
    // Puts the route on settings, so that the return to the dashboard after signing out can be
    // seen.
    navigation().navigateTo(QStringLiteral("/settings"));
    auto* page = showInStack(new SettingsPage, 767);
    EXPECT_EQ(page->profileCard()->title(), QStringLiteral("Asha Stores"));
    EXPECT_EQ(page->profileCard()->subtitle(), QStringLiteral("Asha Rao • ") + auth().userRole());
    // Looks for a label with exactly this text, so a question with a wrong count or ending does
    // not pass.
    const auto hasLabel = [](QWidget* dialog, const QString& text) {
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    };
    const QString question = QStringLiteral(
        "Are you sure you want to end your active session and return to the login screen?\n\n");
    // Cancel comes first, because confirming ends the session and leaves nothing to ask about. It
    // also means the first question is asked with nothing unsent, the second after two new
    // customers.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        if (confirm) {
            // Two customers written since the last push: the question says they are not sent yet.
            PurchaseFixture::customer(QStringLiteral("Ravi"));
            PurchaseFixture::customer(QStringLiteral("Meena"));
            // From the session section pushed over the screen: the same confirmation.
            click(page->entry(SettingsTabId::session));
            auto* session = sectionOf<SettingsSessionSection>(page->pushedPage());
            ASSERT_NE(session, nullptr);
            EXPECT_EQ(session->nameLabel()->text(), QStringLiteral("Asha Rao"));
            click(session->logoutButton());
        } else {
            // The list's own card asks the same question as the button inside the session section.
            click(page->signOutCard());
        }
        AppConfirmDialog* dialog = nullptr;
        // The question opens some time after the click, so the pointer is filled by the wait
        // itself and is not null once the assertion has passed.
        ASSERT_TRUE(waitFor([&] { return (dialog = shownDialog<AppConfirmDialog>()) != nullptr; }));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Confirm Logout"));
        EXPECT_TRUE(hasLabel(
            dialog,
            question + (confirm
                            ? QStringLiteral("2 changes on this device are not yet sent to the cloud: "
                                             "kept here, to be sent after you sign in to this "
                                             "business again.")
                            : QStringLiteral("Every change on this device has been sent to the cloud."))));
        if (confirm) {
            const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
            ASSERT_TRUE(QDir().mkpath(folder));
            for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
                // The open question is restyled in place, then set back to light before its button
                // is pressed.
                AppTheme::apply(*qApp, mode);
                settle();
                EXPECT_TRUE(dialog->grab().save(folder + "/settings_logout_unsent_" +
                                                (mode == ThemeMode::dark ? "dark" : "light") + ".png"));
            }
            AppTheme::apply(*qApp, ThemeMode::light);
        }
        const QString label = confirm ? QStringLiteral("Logout") : QStringLiteral("Cancel");
        // Stays null if no button carries the label, and click() then reports it.
        QPushButton* button = nullptr;
        for (QPushButton* candidate : dialog->findChildren<QPushButton*>())
            if (candidate->text() == label)
                button = candidate;
        click(button);
        if (!confirm) {
            // Cancelling must change nothing: the user is still signed in and the route is still
            // settings.
            EXPECT_EQ(auth().status(), AuthStatus::authenticated);
            EXPECT_EQ(navigation().currentRoute(), QStringLiteral("/settings"));
        }
    }
    // Signing out goes on after the click, so its end is awaited before the route is read.
    ASSERT_TRUE(waitFor([&] { return auth().status() == AuthStatus::unauthenticated; }));
    settle();
    EXPECT_EQ(navigation().currentRoute(), QStringLiteral("/"));
    // The session page pushed over the list is gone as well, which leaves a single view on the
    // stack.
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(SettingsPageTest, WritesScreenshotsOfTheScreenAndTwoSectionsInLightDarkAndNarrow) {
    signUp();
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // A new page for each theme, made after the style is applied.
        auto* page = showInStack(new SettingsPage, 1200, 820);
        EXPECT_TRUE(stack->grab().save(folder + "/settings_" + theme + ".png"));
        click(page->entry(SettingsTabId::sync));
        EXPECT_TRUE(stack->grab().save(folder + "/settings_sync_" + theme + ".png"));
        // The same page is narrowed, so the picture shows the list filling the page after a
        // section had been open beside it.
        stack->resize(420, 820);
        settle();
        EXPECT_TRUE(stack->grab().save(folder + "/settings_narrow_" + theme + ".png"));
        click(page->entry(SettingsTabId::profile));
        EXPECT_TRUE(stack->grab().save(folder + "/settings_profile_narrow_" + theme + ".png"));
        // Taken down while its theme is still applied, so that the next round starts with an empty
        // stack.
        stack.reset();
    }
    // Set back to light, since the style would otherwise carry over into whatever runs next in
    // this process.
    AppTheme::apply(*qApp, ThemeMode::light);
}

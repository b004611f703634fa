/*
 * Checks how SettingsProvider loads, saves and interprets theme, sidebar and currency settings.
 * The fixture-based tests put raw values into a preferences store, build a provider that reads
 * them in its constructor, and compare its getters with the static getSavedCurrency functions,
 * which need no instance. Setter tests go the other way, reading the store back after each call
 * and counting the changed signal. Because loading happens at construction, stored values and any
 * MessageLog must be in place before the provider is created. The currency parsing tests call
 * static functions on plain strings and need no store.
 */
#include "core/providers/settings_provider.h"

#include "core/platform/json_file_preferences_store.h"
#include "core/platform/platform.h"
#include "support/platform_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringList>

namespace {
// Collects debug-console lines so the failure messages can be checked.
class MessageLog {
public:
    // Clears lines left by an earlier instance, since the list is shared, then installs the
    // handler and keeps the old one. While the object lives, messages are only recorded and not
    // passed on to the previous handler.
    MessageLog() {
        s_lines.clear();
        _previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& msg) { s_lines.append(msg); });
    }
    // Puts the earlier handler back, so capturing ends with the scope even when a fatal assertion
    // returns early from the test.
    ~MessageLog() { qInstallMessageHandler(_previous); }
    // Matches the start of a line only, so tests can check the fixed text without depending on the
    // error detail that follows it.
    bool contains(const QString& prefix) const {
        return std::any_of(s_lines.cbegin(), s_lines.cend(),
                           [&](const QString& l) { return l.startsWith(prefix); });
    }

private:
    // Static because Qt takes a plain function pointer as handler: the lambda can't capture this,
    // so it needs storage reachable without an instance. Two live logs would therefore share one
    // list.
    static inline QStringList s_lines;
    QtMessageHandler _previous;
};
} // namespace

// Adds nothing to the fixture but gives these tests their own suite name. GoogleTest requires one
// fixture class per suite, which is why the plain TEST cases below use a different name.
class SettingsProviderTest : public PlatformFixture {};

TEST_F(SettingsProviderTest, EmptyStoreGivesDefaults) {
    SettingsProvider settings;
    EXPECT_EQ(settings.themeMode(), ThemeMode::light);
    EXPECT_EQ(settings.currencyOption(), QStringLiteral("INR (₹)"));
    EXPECT_EQ(settings.selectedCurrencyOption(), QStringLiteral("INR (₹)"));
    EXPECT_TRUE(settings.sidebarOpen());
    EXPECT_EQ(settings.sidebarMode(), SidebarMode::icons);
    EXPECT_EQ(settings.currencySymbol(), QStringLiteral("₹"));
    EXPECT_EQ(settings.currencyCode(), QStringLiteral("INR"));
    EXPECT_EQ(SettingsProvider::getSavedCurrencyCode(), QStringLiteral("INR"));
    EXPECT_EQ(SettingsProvider::getSavedCurrencySymbol(), QStringLiteral("₹"));
}

TEST_F(SettingsProviderTest, LoadsStoredValues) {
    struct Case {
        QString theme;
        ThemeMode expected;
    };
    // Matching is exact and case-sensitive: "dark" loads as dark, while "Dark", "DARK" and the
    // unknown "blue" all end up as light.
    const Case cases[] = {{"dark", ThemeMode::dark},   {"system", ThemeMode::system},
                          {"Dark", ThemeMode::light},  {"DARK", ThemeMode::light},
                          {"light", ThemeMode::light}, {"blue", ThemeMode::light}};
    for (const auto& c : cases) {
        preferences.setString(SettingsProvider::themeModeKey, c.theme);
        // A new temporary provider is needed for each case, because the stored theme is read at
        // construction.
        EXPECT_EQ(SettingsProvider().themeMode(), c.expected) << c.theme.toStdString();
    }

    // "KSh" is an option whose code differs from its text: it resolves to code KES but keeps KSh
    // as its symbol.
    preferences.setString(SettingsProvider::currencyKey, QStringLiteral("KSh"));
    preferences.setBool(SettingsProvider::sidebarOpenKey, false);
    preferences.setString(SettingsProvider::sidebarModeKey, QStringLiteral("pages"));
    SettingsProvider settings;
    EXPECT_EQ(settings.currencyCode(), QStringLiteral("KES"));
    EXPECT_EQ(settings.currencySymbol(), QStringLiteral("KSh"));
    EXPECT_FALSE(settings.sidebarOpen());
    EXPECT_EQ(settings.sidebarMode(), SidebarMode::pages);
    EXPECT_EQ(SettingsProvider::getSavedCurrencyCode(), QStringLiteral("KES"));
    EXPECT_EQ(SettingsProvider::getSavedCurrencySymbol(), QStringLiteral("KSh"));

    // The sidebar mode is case-sensitive too, so "Pages" gives icons instead of pages.
    preferences.setString(SettingsProvider::sidebarModeKey, QStringLiteral("Pages"));
    preferences.setString(SettingsProvider::currencyKey, QString(""));
    SettingsProvider other;
    EXPECT_EQ(other.sidebarMode(), SidebarMode::icons);
    EXPECT_EQ(other.currencyOption(), QStringLiteral("INR (₹)"));
    EXPECT_EQ(SettingsProvider::getSavedCurrencyCode(), QStringLiteral("INR"));
}

// Shows the load order: theme, currency, sidebar open, sidebar mode. The string "false" is not a
// bool, so loading stops at the third value. The two values read before it stay applied, while
// sidebar open keeps its default of true and the valid "pages" after it is never applied.
TEST_F(SettingsProviderTest, ValueOfWrongTypeStopsTheLoadWhereItIsFound) {
    preferences.setString(SettingsProvider::themeModeKey, QStringLiteral("dark"));
    preferences.setString(SettingsProvider::currencyKey, QStringLiteral("USD ($)"));
    preferences.setString(SettingsProvider::sidebarOpenKey, QStringLiteral("false"));
    preferences.setString(SettingsProvider::sidebarModeKey, QStringLiteral("pages"));
    // Must exist before the provider, whose constructor logs the load error.
    MessageLog log;
    SettingsProvider settings;
    EXPECT_EQ(settings.themeMode(), ThemeMode::dark);
    EXPECT_EQ(settings.currencyCode(), QStringLiteral("USD"));
    EXPECT_TRUE(settings.sidebarOpen());
    EXPECT_EQ(settings.sidebarMode(), SidebarMode::icons);
    EXPECT_TRUE(log.contains(QStringLiteral("Error loading settings: ")));
}

TEST_F(SettingsProviderTest, SavedCurrencyOfWrongTypeFallsBackToDefault) {
    // setValue stores a JSON number, which the typed string setter could not produce.
    preferences.setValue(SettingsProvider::currencyKey, QJsonValue(42));
    MessageLog log;
    EXPECT_EQ(SettingsProvider::getSavedCurrencyCode(), QStringLiteral("INR"));
    EXPECT_EQ(SettingsProvider::getSavedCurrencySymbol(), QStringLiteral("₹"));
    EXPECT_TRUE(log.contains(QStringLiteral("Error reading saved currency: ")));
    EXPECT_EQ(SettingsProvider().currencyOption(), QStringLiteral("INR (₹)"));
}

TEST_F(SettingsProviderTest, SettersNotifyThenWriteEvenWhenUnchanged) {
    SettingsProvider settings;
    QSignalSpy spy(&settings, &SettingsProvider::changed);

    // toggleDarkMode takes the wanted state and does not flip the current one: false turns system
    // into light below. toggleSidebarOpen, in contrast, inverts the current value.
    settings.toggleDarkMode(true);
    EXPECT_EQ(settings.themeMode(), ThemeMode::dark);
    EXPECT_EQ(preferences.getString(SettingsProvider::themeModeKey), QStringLiteral("dark"));
    settings.setThemeMode(ThemeMode::system);
    EXPECT_EQ(preferences.getString(SettingsProvider::themeModeKey), QStringLiteral("system"));
    settings.toggleDarkMode(false);
    EXPECT_EQ(preferences.getString(SettingsProvider::themeModeKey), QStringLiteral("light"));

    // Removing the key first means the value read afterwards can only come from this toggle's own
    // write.
    preferences.remove(SettingsProvider::sidebarOpenKey);
    settings.toggleSidebarOpen();
    EXPECT_EQ(preferences.getBool(SettingsProvider::sidebarOpenKey), false);
    preferences.remove(SettingsProvider::sidebarOpenKey);
    settings.toggleSidebarOpen();
    EXPECT_TRUE(settings.sidebarOpen());
    EXPECT_EQ(preferences.getBool(SettingsProvider::sidebarOpenKey), true);

    settings.setSidebarMode(SidebarMode::pages);
    EXPECT_EQ(preferences.getString(SettingsProvider::sidebarModeKey), QStringLiteral("pages"));
    // The mode is already pages, so the key reappears only if the setter writes without first
    // comparing old and new values.
    preferences.remove(SettingsProvider::sidebarModeKey);
    settings.setSidebarMode(SidebarMode::pages);
    EXPECT_EQ(preferences.getString(SettingsProvider::sidebarModeKey), QStringLiteral("pages"));

    // The text is stored exactly as given, outer spaces included. Trimming happens only when the
    // symbol or code is resolved.
    settings.setCurrencySymbol(QStringLiteral(" EUR (€) "));
    EXPECT_EQ(preferences.getString(SettingsProvider::currencyKey), QStringLiteral(" EUR (€) "));
    EXPECT_EQ(settings.currencySymbol(), QStringLiteral("€"));
    EXPECT_EQ(SettingsProvider::getSavedCurrencyCode(), QStringLiteral("EUR"));

    // Three theme calls, two sidebar toggles, two sidebar mode calls and one currency call make 8,
    // so the repeated pages call is signalled as well.
    EXPECT_EQ(spy.count(), 8);
    SettingsProvider reloaded;
    EXPECT_EQ(reloaded.themeMode(), ThemeMode::light);
    EXPECT_TRUE(reloaded.sidebarOpen());
    EXPECT_EQ(reloaded.sidebarMode(), SidebarMode::pages);
    EXPECT_EQ(reloaded.currencyOption(), QStringLiteral(" EUR (€) "));
}

TEST_F(SettingsProviderTest, FailedWriteKeepsTheValueInMemoryAndIsLogged) {
    // A plain file where the store's folder should be makes every write fail.
    ASSERT_TRUE(QDir().mkpath(folders.applicationSupport()));
    const QString blocker = QDir(folders.applicationSupport()).filePath(QStringLiteral("blocker"));
    // Opening for writing creates the empty file, but not its parent folders, hence the mkpath
    // above. The store path then treats this file as a folder.
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    JsonFilePreferencesStore store(QDir(blocker).filePath(QStringLiteral("preferences.json")));
    // Replaces the fixture's store for this test, so the setters below write to the blocked path.
    Platform::setPreferences(&store);

    SettingsProvider settings;
    QSignalSpy spy(&settings, &SettingsProvider::changed);
    MessageLog log;
    settings.setThemeMode(ThemeMode::dark);
    settings.setCurrencySymbol(QStringLiteral("GBP (£)"));
    settings.setSidebarOpen(false);
    settings.setSidebarMode(SidebarMode::pages);
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(settings.themeMode(), ThemeMode::dark);
    EXPECT_EQ(settings.currencySymbol(), QStringLiteral("£"));
    for (const char* prefix : {"Error saving theme mode: ", "Error saving currency symbol: ",
                               "Error saving sidebar open state: ", "Error saving sidebar mode: "})
        EXPECT_TRUE(log.contains(QString::fromLatin1(prefix))) << prefix;
}

TEST(SettingsProviderCurrencyTest, OptionsTable) {
    struct Case {
        QString option;
        QString code;
        QString symbol;
    };
    // Listed in the order currencyOptions() must return, because the final comparison checks
    // sequence as well as content.
    const Case cases[] = {{"INR (₹)", "INR", "₹"}, {"USD ($)", "USD", "$"}, {"EUR (€)", "EUR", "€"},
                          {"GBP (£)", "GBP", "£"}, {"KSh", "KES", "KSh"},   {"TZS", "TZS", "TZS"},
                          {"UGX", "UGX", "UGX"}};
    QStringList options;
    for (const auto& c : cases) {
        options.append(c.option);
        EXPECT_EQ(SettingsProvider::resolveCurrencyCode(c.option), c.code) << c.option.toStdString();
        EXPECT_EQ(SettingsProvider::resolveCurrencySymbol(c.option), c.symbol) << c.option.toStdString();
    }
    EXPECT_EQ(SettingsProvider::currencyOptions(), options);
}

TEST(SettingsProviderCurrencyTest, ResolveCode) {
    // Unknown text is upper-cased and stripped to letters and digits, so "a-b c!9" gives ABC9. A
    // known code inside longer text wins over that, so "xEURx" gives EUR. Lower-case "ksh" does
    // not match the KSh option and comes out as KSH, not KES.
    const std::pair<QString, QString> cases[] = {
        {"usd", "USD"}, {"ksh", "KSH"}, {"EUR (€)", "EUR"}, {"USD EUR", "USD"},  {"", ""},  {"$", "USD"},
        {" ₹ ", "INR"}, {"£", "GBP"},   {"KES", "KES"},     {"a-b c!9", "ABC9"}, {"¥", ""}, {"xEURx", "EUR"}};
    for (const auto& [text, code] : cases)
        EXPECT_EQ(SettingsProvider::resolveCurrencyCode(text), code) << text.toStdString();
}

TEST(SettingsProviderCurrencyTest, ResolveSymbol) {
    // Unlike code lookup, this is case-sensitive: " USD " is trimmed and gives $, but "usd" comes
    // back unchanged, as does the unknown CHF.
    const std::pair<QString, QString> cases[] = {{" USD ", "$"}, {"usd", "usd"}, {"CHF", "CHF"}, {" $ ", "$"},
                                                 {"₹", "₹"},     {"KES", "KSh"}, {"INR", "₹"}};
    for (const auto& [text, symbol] : cases)
        EXPECT_EQ(SettingsProvider::resolveCurrencySymbol(text), symbol) << text.toStdString();
}

TEST_F(SettingsProviderTest, SelectedOptionMatchesTextSymbolCodeOrPart) {
    // "KES" appears in no option text and is matched through its code. "S" matches part of an
    // option, and USD ($) comes before KSh in the table. CHF matches nothing and falls back to INR
    // (₹).
    const std::pair<QString, QString> cases[] = {{"$", "USD ($)"},   {"KES", "KSh"},         {"S", "USD ($)"},
                                                 {"CHF", "INR (₹)"}, {"GBP (£)", "GBP (£)"}, {"€", "EUR (€)"},
                                                 {"UGX", "UGX"}};
    for (const auto& [stored, option] : cases) {
        preferences.setString(SettingsProvider::currencyKey, stored);
        EXPECT_EQ(SettingsProvider().selectedCurrencyOption(), option) << stored.toStdString();
    }
}

/*
 * Holds the display settings in memory and mirrors them to the preferences store. The constructor
 * fills the fields once through loadSettings(); after that each change goes outward, from a setter
 * through changed() to write(). The currency is kept as free text and turned into a symbol or a
 * code on demand by two resolvers that need no instance. The static getters read the store afresh
 * on each call, so they see a new currency only after setCurrencySymbol() has written it.
 */
#include "core/providers/settings_provider.h"

#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"

#include <QDebug>
#include <QRegularExpression>

#include <optional>
#include <stdexcept>

namespace {
// A value stored under one of our keys by another version or by hand can be of any JSON type; a
// typed read that finds the wrong type is an error, not a missing value.
std::optional<QString> readText(const PreferencesStore& store, const QString& key) {
    // contains() is asked first because an empty result of getString() alone would not tell a
    // missing key from a value of another type.
    if (!store.contains(key))
        return std::nullopt;
    const auto text = store.getString(key);
    if (!text)
        throw std::runtime_error(
            QStringLiteral("the value under \"%1\" is not a text").arg(key).toStdString());
    return text;
}

std::optional<bool> readBool(const PreferencesStore& store, const QString& key) {
    if (!store.contains(key))
        return std::nullopt;
    const auto flag = store.getBool(key);
    if (!flag)
        throw std::runtime_error(
            QStringLiteral("the value under \"%1\" is not a truth value").arg(key).toStdString());
    return flag;
}

// The saved option, or nothing when it is missing, empty or unreadable.
std::optional<QString> savedCurrencyOption() {
    // readText() throws for a value of the wrong type. Catching that here lets the static getters
    // fall back to their default instead of passing the exception to their callers.
    try {
        const auto option = readText(Platform::preferences(), SettingsProvider::currencyKey);
        if (option && !option->isEmpty())
            return option;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error reading saved currency: " + QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

void write(const QString& key, const QJsonValue& value, const char* failureText) {
    PreferencesStore& store = Platform::preferences();
    store.setValue(key, value);
    // The store reports a failure through lastWriteError() rather than through setValue(), so it
    // is asked right after the write. An empty text means success.
    const QString error = store.lastWriteError();
    if (!error.isEmpty())
        qDebug().noquote() << QString::fromLatin1(failureText) + error;
}
} // namespace

SettingsProvider::SettingsProvider(QObject* parent) : QObject(parent) {
    loadSettings();
}

const QStringList& SettingsProvider::currencyOptions() {
    // Built on the first call and shared from then on. The order matters beyond display:
    // selectedCurrencyOption() returns the first option that fits.
    static const QStringList options{defaultCurrencyOption,     QStringLiteral("USD ($)"),
                                     QStringLiteral("EUR (€)"), QStringLiteral("GBP (£)"),
                                     QStringLiteral("KSh"),     QStringLiteral("TZS"),
                                     QStringLiteral("UGX")};
    return options;
}

void SettingsProvider::loadSettings() {
    // A bad value stops the load where it is found: what was read before it stays, the rest keeps
    // its default.
    try {
        const PreferencesStore& store = Platform::preferences();
        const auto theme = readText(store, themeModeKey);
        // An empty optional equals no text, so a missing theme ends in the last branch, light,
        // just as an unknown word does.
        if (theme == QStringLiteral("dark"))
            _themeMode = ThemeMode::dark;
        else if (theme == QStringLiteral("system"))
            _themeMode = ThemeMode::system;
        else
            _themeMode = ThemeMode::light;

        const auto currency = readText(store, currencyKey);
        // An empty stored text counts as no choice and leaves the default option in place.
        if (currency && !currency->isEmpty())
            _currencyOption = *currency;

        // If this read throws, the theme and currency read above stay, while the sidebar keeps its
        // defaults: open, with icons.
        _sidebarOpen = readBool(store, sidebarOpenKey).value_or(true);

        const auto mode = readText(store, sidebarModeKey);
        _sidebarMode = mode == QStringLiteral("pages") ? SidebarMode::pages : SidebarMode::icons;
    } catch (const std::exception& e) {
        qDebug().noquote() << "Error loading settings: " + QString::fromUtf8(e.what());
    }
}

QString SettingsProvider::selectedCurrencyOption() const {
    for (const QString& option : currencyOptions()) {
        // The current value may be an option text, a symbol, a code or a part of an option. With
        // "$", "INR (₹)" fails all four tests and "USD ($)" fits by its symbol; "KES" is found
        // through the code of "KSh". An empty value is contained in any text, so it gives the
        // first option.
        if (option == _currencyOption || resolveCurrencySymbol(option) == _currencyOption ||
            resolveCurrencyCode(option) == _currencyOption || option.contains(_currencyOption))
            return option;
    }
    return defaultCurrencyOption;
}

void SettingsProvider::setThemeMode(ThemeMode mode) {
    _themeMode = mode;
    emit changed();
    const char* stored = mode == ThemeMode::system ? "system" : mode == ThemeMode::dark ? "dark" : "light";
    write(themeModeKey, QString::fromLatin1(stored), "Error saving theme mode: ");
}

void SettingsProvider::toggleDarkMode(bool isDark) {
    // Passing false gives light, not the mode that was set before, so a system setting is lost by
    // switching dark on and off.
    setThemeMode(isDark ? ThemeMode::dark : ThemeMode::light);
}

void SettingsProvider::setSidebarOpen(bool open) {
    _sidebarOpen = open;
    emit changed();
    write(sidebarOpenKey, open, "Error saving sidebar open state: ");
}

void SettingsProvider::toggleSidebarOpen() {
    setSidebarOpen(!_sidebarOpen);
}

void SettingsProvider::setSidebarMode(SidebarMode mode) {
    _sidebarMode = mode;
    emit changed();
    write(sidebarModeKey, mode == SidebarMode::pages ? QStringLiteral("pages") : QStringLiteral("icons"),
          "Error saving sidebar mode: ");
}

void SettingsProvider::setCurrencySymbol(const QString& option) {
    _currencyOption = option;
    emit changed();
    write(currencyKey, option, "Error saving currency symbol: ");
}

QString SettingsProvider::resolveCurrencySymbol(const QString& text) {
    // Only whole texts are recognised here, after trimming. Everything else comes back trimmed but
    // otherwise unchanged, which is how a bare "$" and codes that serve as their own symbol, such
    // as "TZS", pass through.
    const QString t = text.trimmed();
    if (t == QStringLiteral("USD ($)") || t == QStringLiteral("USD"))
        return QStringLiteral("$");
    if (t == QStringLiteral("EUR (€)") || t == QStringLiteral("EUR"))
        return QStringLiteral("€");
    if (t == QStringLiteral("GBP (£)") || t == QStringLiteral("GBP"))
        return QStringLiteral("£");
    if (t == QStringLiteral("INR (₹)") || t == QStringLiteral("INR"))
        return QStringLiteral("₹");
    if (t == QStringLiteral("KES") || t == QStringLiteral("KSh"))
        return QStringLiteral("KSh");
    return t;
}

QString SettingsProvider::resolveCurrencyCode(const QString& text) {
    const QString t = text.trimmed();
    // A code is found anywhere in the text, but a symbol must be the whole of it: "USD ($)" passes
    // the first test, "$" the second. The tests are case-sensitive and run in order, so a text
    // naming two codes gives the one tested first.
    if (t.contains(QStringLiteral("USD")) || t == QStringLiteral("$"))
        return QStringLiteral("USD");
    if (t.contains(QStringLiteral("EUR")) || t == QStringLiteral("€"))
        return QStringLiteral("EUR");
    if (t.contains(QStringLiteral("GBP")) || t == QStringLiteral("£"))
        return QStringLiteral("GBP");
    if (t.contains(QStringLiteral("INR")) || t == QStringLiteral("₹"))
        return QStringLiteral("INR");
    if (t.contains(QStringLiteral("TZS")))
        return QStringLiteral("TZS");
    if (t.contains(QStringLiteral("UGX")))
        return QStringLiteral("UGX");
    if (t.contains(QStringLiteral("KES")) || t.contains(QStringLiteral("KSh")))
        return QStringLiteral("KES");
    static const QRegularExpression notAlphanumeric(QStringLiteral("[^A-Za-z0-9]"));
    // Other texts are reduced to their Latin letters and digits in upper case, so "usd" still
    // becomes "USD" although it failed the test above.
    return QString(t).remove(notAlphanumeric).toUpper();
}

QString SettingsProvider::getSavedCurrencyCode() {
    const auto option = savedCurrencyOption();
    // The literal must stay the code of defaultCurrencyOption, as the "₹" in
    // getSavedCurrencySymbol() must stay its symbol; otherwise documents and screens would
    // disagree while nothing is stored.
    return option ? resolveCurrencyCode(*option) : QStringLiteral("INR");
}

QString SettingsProvider::getSavedCurrencySymbol() {
    const auto option = savedCurrencyOption();
    return option ? resolveCurrencySymbol(*option) : QStringLiteral("₹");
}

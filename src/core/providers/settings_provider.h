#pragma once

#include "core/enums/sidebar_mode.h"
#include "core/enums/theme_mode.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The display preferences of the whole program: theme, currency option and sidebar state, kept in the
// per-user preferences store. Every setter changes memory and notifies first, so screens redraw at
// once, and then writes the store; a failed write is only logged.
class SettingsProvider : public QObject {
    Q_OBJECT

public:
    static inline const QString themeModeKey = QStringLiteral("settings_theme_mode");
    static inline const QString currencyKey = QStringLiteral("settings_currency");
    static inline const QString sidebarOpenKey = QStringLiteral("settings_sidebar_open");
    static inline const QString sidebarModeKey = QStringLiteral("settings_sidebar_mode");
    static inline const QString defaultCurrencyOption = QStringLiteral("INR (₹)");

    // The stored preferences are read here: the store answers synchronously, so the first frame
    // already shows the user's choices.
    explicit SettingsProvider(QObject* parent = nullptr);

    // The seven options of the settings screen, in the order it offers them.
    static const QStringList& currencyOptions();

    ThemeMode themeMode() const { return _themeMode; }
    // The option text as chosen and stored (any text is kept unchanged).
    QString currencyOption() const { return _currencyOption; }
    bool sidebarOpen() const { return _sidebarOpen; }
    SidebarMode sidebarMode() const { return _sidebarMode; }

    QString currencySymbol() const { return resolveCurrencySymbol(_currencyOption); }
    QString currencyCode() const { return resolveCurrencyCode(_currencyOption); }
    // The option of currencyOptions() that describes the current value; "INR (₹)" when none does.
    QString selectedCurrencyOption() const;

    void setThemeMode(ThemeMode mode);
    void toggleDarkMode(bool isDark);
    void setSidebarOpen(bool open);
    void toggleSidebarOpen();
    void setSidebarMode(SidebarMode mode);
    // Takes an option text (not a bare symbol) and stores it as given.
    void setCurrencySymbol(const QString& option);

    // Option text, code or bare symbol to the symbol shown before amounts ("USD ($)" -> "$").
    static QString resolveCurrencySymbol(const QString& text);
    // Option text, code or bare symbol to the currency code stored with money documents.
    static QString resolveCurrencyCode(const QString& text);
    // Read the store, not an instance, so writers without a provider at hand agree with the screens.
    // A missing, empty or unreadable stored option gives the default currency ("INR", "₹").
    static QString getSavedCurrencyCode();
    static QString getSavedCurrencySymbol();

signals:
    void changed();

private:
    void loadSettings();

    ThemeMode _themeMode = ThemeMode::light;
    QString _currencyOption = defaultCurrencyOption;
    bool _sidebarOpen = true;
    SidebarMode _sidebarMode = SidebarMode::icons;
};

#include "app/retailer_app.h"

#include "core/theme/app_theme.h"
#include "features/settings/presentation/providers/settings_provider.h"
#include "features/sync/services/sync_scheduler.h"
#include "support/platform_fixture.h"

#include <QApplication>

namespace {
class RetailerAppTest : public PlatformFixture {
protected:
    void TearDown() override {
        SyncScheduler::instance().dispose();
        PlatformFixture::TearDown();
    }
    static bool applicationIsDark() { return AppTheme::isDark(QApplication::palette()); }
};
} // namespace

TEST_F(RetailerAppTest, RegistersTheStateHoldersInOrderAndMakesOnlyTheSettingsAtStart) {
    RetailerApp app;
    const QList<QByteArray> registered = app.registry().registeredTypes();
    const QList<QByteArray> order = {"AuthProvider",       "NavigationProvider", "SettingsProvider",
                                     "ShortcutProvider",   "SyncProvider",       "DashboardProvider",
                                     "CategoryProvider",   "UnitProvider",     "ProductProvider",  "CustomerProvider",
                                     "SupplierProvider",   "GodownProvider",   "InventoryProvider", "PosProvider",
                                     "PurchaseProvider",   "SalesProvider",    "LedgerProvider",   "DuesProvider"};
    EXPECT_EQ(registered, order);
    // The theme observer makes the settings, the sign-in gate the sign-in state; nothing else yet.
    EXPECT_EQ(app.registry().madeTypes(), (QList<QByteArray>{"SettingsProvider", "AuthProvider"}));
    EXPECT_EQ(app.windowTitle(), QStringLiteral("Tembro Razado RUR"));
}

TEST_F(RetailerAppTest, ThemeFollowsTheStoredModeAndItsChanges) {
    struct Case {
        const char* stored; // nothing stored when empty
        bool systemDark;
        bool dark;
    } cases[] = {{"", false, false}, {"dark", false, true}, {"light", true, false}, {"system", true, true},
                 {"system", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.systemDark ? " on a dark system" : ""));
        preferences.remove(SettingsProvider::themeModeKey);
        if (*c.stored)
            preferences.setString(SettingsProvider::themeModeKey, QString::fromUtf8(c.stored));
        systemTheme.setDark(c.systemDark);
        RetailerApp app;
        EXPECT_EQ(applicationIsDark(), c.dark);
    }

    preferences.remove(SettingsProvider::themeModeKey);
    RetailerApp app;
    SettingsProvider& settings = app.registry().get<SettingsProvider>();
    settings.toggleDarkMode(true);
    EXPECT_TRUE(applicationIsDark());
    settings.setCurrencySymbol(QStringLiteral("USD ($)"));
    EXPECT_TRUE(applicationIsDark());
    settings.toggleDarkMode(false);
    EXPECT_FALSE(applicationIsDark());
}

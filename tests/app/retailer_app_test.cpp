#include "app/retailer_app.h"
#include "app/termination_signal_handler.h"

#include "core/providers/settings_provider.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/settings/presentation/dialogs/app_update_dialog.h"
#include "features/sync/services/sync_scheduler.h"
#include "support/platform_fixture.h"
#include "support/trickle_http_server.h"
#include "support/update_fixture.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <csignal>
#include <functional>

namespace {
class RetailerAppTest : public PlatformFixture {
protected:
    void TearDown() override {
        SyncScheduler::instance().dispose();
        PlatformFixture::TearDown();
    }
    static bool applicationIsDark() { return AppTheme::isDark(QApplication::palette()); }
};

class RetailerAppUpdateTest : public UpdateFixture {
protected:
    void TearDown() override {
        SyncScheduler::instance().dispose();
        UpdateFixture::TearDown();
    }
};
} // namespace

TEST_F(RetailerAppTest, RegistersTheStateHoldersInOrderAndMakesOnlyTheSettingsAtStart) {
    RetailerApp app;
    const QList<QByteArray> registered = app.registry().registeredTypes();
    const QList<QByteArray> order = {
        "AuthProvider",      "NavigationProvider", "SettingsProvider", "ShortcutProvider",
        "SyncProvider",      "DashboardProvider",  "CategoryProvider", "UnitProvider",
        "ProductProvider",   "CustomerProvider",   "SupplierProvider", "GodownProvider",
        "InventoryProvider", "PosProvider",        "PurchaseProvider", "SalesProvider",
        "LedgerProvider",    "DuesProvider",       "ReportsProvider",  "PartnerProvider"};
    EXPECT_EQ(registered, order);
    // The theme observer makes the settings, the sign-in gate the sign-in state; nothing else yet.
    EXPECT_EQ(app.registry().madeTypes(), (QList<QByteArray>{"SettingsProvider", "AuthProvider"}));
    EXPECT_EQ(app.windowTitle(), QStringLiteral("Tembro Razado RUR"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Tembro Razado RUR"));
}

TEST_F(RetailerAppTest, ThemeFollowsTheStoredModeAndItsChanges) {
    struct Case {
        const char* stored; // nothing stored when empty
        bool systemDark;
        bool dark;
    } cases[] = {{"", false, false},
                 {"dark", false, true},
                 {"light", true, false},
                 {"system", true, true},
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

TEST_F(RetailerAppTest, SystemModeFollowsTheOperatingSystemWhileRunningAndChangesFadeOver) {
    preferences.setString(SettingsProvider::themeModeKey, QStringLiteral("system"));
    systemTheme.setDark(false);
    RetailerApp app;
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    ASSERT_FALSE(applicationIsDark());
    // The first theme of the run is put on without a fade.
    EXPECT_EQ(app.findChild<QLabel*>(QStringLiteral("theme_transition")), nullptr);

    systemTheme.setDark(true);
    QEvent themeChanged(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&app, &themeChanged);
    EXPECT_TRUE(applicationIsDark());
    // The window as it was lies over the new theme and fades away.
    EXPECT_NE(app.findChild<QLabel*>(QStringLiteral("theme_transition")), nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return app.findChild<QLabel*>(QStringLiteral("theme_transition")) == nullptr; }));

    // A system change means nothing once the user has chosen a mode of their own.
    app.registry().get<SettingsProvider>().toggleDarkMode(false);
    systemTheme.setDark(true);
    QCoreApplication::sendEvent(&app, &themeChanged);
    EXPECT_FALSE(applicationIsDark());
}

TEST_F(RetailerAppTest, OpensInsideTheScreensFreeArea) {
    struct Case {
        QRect available;
        QSize size;
        bool maximised;
    } cases[] = {
        {{0, 0, 1920, 1040}, {1280, 720}, false},  // room for the window and its frame
        {{0, 0, 1366, 768}, {1280, 720}, true},    // a shop counter's screen, no panel: just room
        {{0, 0, 1440, 860}, {1280, 720}, false},   // a little more
        {{0, 0, 1366, 728}, {1280, 680}, true},    // with a panel at the bottom
        {{0, 32, 1366, 736}, {1280, 688}, true},   // with a panel at the top
        {{1920, 0, 1024, 600}, {1008, 552}, true}, // a small second screen to the right
        {{0, 0, 1280, 1024}, {1264, 720}, true},   // as tall as needed, not as wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(c.available.width()).arg(c.available.height()).toStdString());
        const RetailerApp::Placement placed = RetailerApp::initialPlacement(c.available);
        EXPECT_EQ(placed.geometry.size(), c.size);
        EXPECT_EQ(placed.maximised, c.maximised);
        // The window and a frame around it stay inside the free area, also when restored.
        EXPECT_TRUE(c.available.contains(placed.geometry.adjusted(-8, -40, 8, 8)));
    }

    // The real window on the test's screen.
    RetailerApp app;
    app.showPlaced();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    const QRect available = app.screen()->availableGeometry();
    EXPECT_EQ(app.isMaximized(), RetailerApp::initialPlacement(available).maximised);
    EXPECT_TRUE(available.contains(app.frameGeometry()))
        << app.frameGeometry().x() << "," << app.frameGeometry().y() << " " << app.frameGeometry().width()
        << "x" << app.frameGeometry().height() << " on " << available.width() << "x" << available.height();
}

// The bills in the cart and the held ones live only while the program runs: closing the window with
// any asks first, and Cancel keeps the window and every bill; with none, or once the cashier chose to
// lose them, it closes at once.
TEST_F(RetailerAppTest, ClosingTheWindowWithOpenBillsAsksFirstAndCancelKeepsThem) {
    RetailerApp app;
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    PosProvider& pos = app.registry().get<PosProvider>();
    Product biscuit;
    biscuit.id = QStringLiteral("p-biscuit");
    biscuit.name = QStringLiteral("Glucose Biscuit 100g");
    ProductBatch batch;
    batch.id = QStringLiteral("b-biscuit");
    batch.sellingPrice = 24;
    batch.currentStock = 10;
    biscuit.batches = {batch};
    const auto question = [] { return qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget()); };

    const struct {
        const char* bills;
        std::function<void()> make;
        const char* told;
    } cases[] = {
        {"a bill in the cart", [&] { ASSERT_TRUE(pos.addToCart(biscuit, batch)); },
         "the bill in the cart (1 line)"},
        {"a held bill only",
         [&] {
             ASSERT_TRUE(pos.addToCart(biscuit, batch));
             ASSERT_TRUE(pos.holdCurrentSale());
         },
         "1 held bill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bills);
        c.make();
        EXPECT_FALSE(app.close()) << "closed without a word";
        AppConfirmDialog* asked = question();
        ASSERT_NE(asked, nullptr);
        bool names = false;
        for (const QLabel* label : asked->findChildren<QLabel*>())
            names |= label->text().contains(QString::fromUtf8(c.told));
        EXPECT_TRUE(names) << "the question says what would be lost";
        QDir().mkpath(QStringLiteral(RETAIL_BINARY_DIR "/screenshots"));
        asked->grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/close_with_open_bills.png"));
        EXPECT_FALSE(app.close()) << "a second close while asked";
        QTest::keyClick(asked, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(app.isVisible());
        EXPECT_EQ(pos.cartItems().size() + pos.heldSales().size(), 1) << "Cancel kept the bill";
        pos.clearCart();
        while (!pos.heldSales().isEmpty())
            pos.deleteHeldSale(0);
    }

    // No bill: closes at once. With one, "Close and Lose Them" closes.
    EXPECT_TRUE(app.close());
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    ASSERT_TRUE(pos.addToCart(biscuit, batch));
    EXPECT_FALSE(app.close());
    ASSERT_NE(question(), nullptr);
    QTest::mouseClick(question()->confirmButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.isVisible());

    // Ended by the system (a log-out's SIGTERM), the program closes: nobody is there to answer.
    RetailerApp again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    ASSERT_TRUE(again.registry().get<PosProvider>().addToCart(biscuit, batch));
    TerminationSignalHandler termination;
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !again.isVisible(); }));
    EXPECT_EQ(question(), nullptr);
}

// Ended by the system with a required release's offer open, the program closes all the same: the
// offer, which the user cannot put off, goes with its window, a running download cancelled.
TEST_F(RetailerAppUpdateTest, TheSystemEndsTheProgramWithARequiredOfferOpen) {
    TrickleHttpServer server;
    useUpdateServer(server.baseUrl());
    const AppUpdateModel required = AppUpdateModel::fromJson(
        QJsonDocument::fromJson(R"({"updateAvailable": true, "isMandatory": true, "id": "8",
            "version_name": "2.0.0", "version_code": 200, "sha256": "00"})")
            .object());
    for (const bool downloading : {false, true}) {
        SCOPED_TRACE(downloading ? "while downloading" : "the offer");
        RetailerApp app;
        app.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
        QCoro::Task<void> offer = AppUpdateDialog::show(&app, QStringLiteral("1.0.3"), required);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.findChild<AppUpdateDialog*>() != nullptr; }));
        auto* dialog = app.findChild<AppUpdateDialog*>();
        if (downloading) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("updateNowButton")),
                              Qt::LeftButton);
            ASSERT_TRUE(server.waitForRequest());
            ASSERT_TRUE(dialog->isDownloading());
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
        ASSERT_TRUE(dialog->isVisible()) << "Escape put off a required offer";

        TerminationSignalHandler termination;
        std::raise(SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !app.isVisible(); }));
        const bool ended = QTest::qWaitFor([&] { return offer.isReady(); });
        EXPECT_TRUE(ended);
        for (const QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible()) << qPrintable(window->metaObject()->className());
        if (!ended)
            dialog->done(QDialog::Rejected); // so that the next case runs
        QCoro::waitFor(std::move(offer));
    }
}

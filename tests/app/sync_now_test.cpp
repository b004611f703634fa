#include "app/devcloud_app_fixture.h"
#include "app/retailer_app.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/platform.h"
#include "core/providers/navigation_provider.h"
#include "core/services/api_client.h"
#include "core/services/session_service.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/segmented_toggle.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/presentation/pages/login_page.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/product/data/new_product.h"
#include "features/product/data/product_repository.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/reports/presentation/models/report_table_model.h"
#include "features/reports/presentation/pages/reports_page.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/reports/presentation/widgets/gstr1_report_view.h"
#include "features/reports/presentation/widgets/report_table_view.h"
#include "features/sales/presentation/pages/sales_history_page.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "features/settings/presentation/widgets/settings_sync_section.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/sync/presentation/widgets/first_sync_line.h"
#include "features/sync/services/first_sync.h"
#include "features/sync/services/refill_progress.h"
#include "features/sync/services/sync_outcome_text.h"
#include "features/sync/services/sync_scheduler.h"
#include "features/sync/services/sync_service.h"
#include "navigation/app_shell.h"
#include "support/catalogue_fixture.h"
#include "support/older_merge.h"
#include "support/sale_fixture.h"
#include "support/sync_device.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTest>

namespace {
const QString kGstin = QStringLiteral("27AAPFU0939F1ZV");

// Two tills of one shop against devcloud on loopback. The till under test is the whole program, driven
// with real keys; the other till is a device of its own (folders, preferences, file) whose changes
// reach the cloud as its push would send them.
class SyncNowTest : public DevcloudAppFixture {
protected:
    void TearDown() override {
        // The seams are the fixture's again before it ends, whichever till was active.
        AppDatabase::instance().close();
        Platform::setFolders(&folders);
        Platform::setPreferences(&preferences);
        DevcloudAppFixture::TearDown();
    }

    static void settle() {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    // F5 with the keyboard on the shell itself, not in a text field, where it would be typing.
    static void pressF5(RetailerApp& app) {
        AppShell* shell = shown<AppShell>(app);
        shell->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(shell, Qt::Key_F5);
    }
    template <class T> static T* shown(const QWidget& root) {
        for (T* candidate : root.findChildren<T*>())
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }
    static void shoot(QWidget& widget, const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        ASSERT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // This computer: the fixture's own folders and preferences, nothing of the other till.
    void useThisComputer() {
        AppDatabase::instance().close();
        Platform::setFolders(&folders);
        Platform::setPreferences(&preferences);
        SessionService::instance().clearActiveSession();
    }
    void show(RetailerApp& app) {
        app.resize(1366, 768);
        app.show();
        app.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    }
    void signIn(RetailerApp& app) {
        show(app);
        ASSERT_TRUE(waitFor([&] { return shown<LoginPage>(app) != nullptr; }));
        LoginPage* login = shown<LoginPage>(app);
        login->emailField()->editor()->setFocus();
        QTest::keyClicks(login->emailField()->editor(), email);
        login->passwordField()->editor()->setFocus();
        QTest::keyClicks(login->passwordField()->editor(), SyncDevice::password);
        QTest::mouseClick(login->signInButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return shown<AppShell>(app) != nullptr; }));
        ASSERT_TRUE(waitFor([] {
            return FirstSync::instance().state() == FirstSync::State::idle &&
                   !SyncService::instance().isNeverSynchronised();
        })) << FirstSync::instance().message().toStdString();
        settle();
    }
    static void go(RetailerApp& app, const QString& route) {
        app.registry().get<NavigationProvider>().navigateTo(route);
        settle();
    }
    SettingsSyncSection* openSyncCard(RetailerApp& app) {
        go(app, QStringLiteral("/settings"));
        auto* settings = qobject_cast<SettingsPage*>(shown<AppShell>(app)->currentPage());
        if (!settings)
            return nullptr;
        SettingsNavEntry* entry = settings->entry(SettingsTabId::sync);
        QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        settle();
        return shown<SettingsSyncSection>(app);
    }
    // F5 on the dashboard, then the sync it started runs to its end.
    void pressF5AndWait(RetailerApp& app) {
        go(app, QStringLiteral("/"));
        SyncProvider& sync = app.registry().get<SyncProvider>();
        pressF5(app);
        ASSERT_TRUE(sync.isSyncing());
        ASSERT_TRUE(waitFor([&] { return !sync.isSyncing(); }));
        settle();
    }
    static QString outcome(RetailerApp& app) {
        const SyncProvider& sync = app.registry().get<SyncProvider>();
        return sync.statusMessage().value_or(sync.errorMessage().value_or(QString()));
    }
    static QString snackText(RetailerApp& app) {
        SnackBar* bar = SnackBar::current(&app);
        return bar ? bar->message() : QString();
    }
    // The rows waiting in the outbox, each row once (the cloud sends a row changed twice once).
    static int distinctPending() {
        return static_cast<int>(
            AppDatabase::instance()
                .database()
                ->queryValue(QStringLiteral(
                    "SELECT COUNT(*) FROM (SELECT DISTINCT table_name, row_id FROM sync_outbox)"))
                .integer());
    }
    static void addProduct(RetailerApp& app, const QString& name, const QString& sku) {
        NewProduct product;
        product.name = name;
        product.sku = sku;
        product.hsnCode = QStringLiteral("09024020");
        product.gstRate = 5;
        product.sellingPrice = 100;
        product.costPrice = 80;
        product.openingStock = 10;
        product.batchNumber = QStringLiteral("B1");
        ASSERT_TRUE(app.registry().get<ProductProvider>().addProduct(product).has_value());
        settle();
    }

    // The other till's changes still in its outbox, grouped by table as its push sends them, leaving
    // out those taken before.
    QJsonObject takeOutbox() {
        QJsonObject changes;
        for (const RowMap& row : AppDatabase::instance().database()->query(QStringLiteral(
                 "SELECT id, table_name, payload FROM sync_outbox ORDER BY created_at, rowid"))) {
            const QString id = row.value(QStringLiteral("id")).toText();
            if (_taken.contains(id))
                continue;
            _taken.append(id);
            const QString table = row.value(QStringLiteral("table_name")).toText();
            QJsonArray rows = changes.value(table).toArray();
            rows.append(
                QJsonDocument::fromJson(row.value(QStringLiteral("payload")).toText().toUtf8()).object());
            changes.insert(table, rows);
        }
        return changes;
    }
    // Sends `changes` to the cloud as the other till, over HTTP of its own, so nothing of this computer's
    // sign-in or file is touched.
    QJsonObject sendAsOtherTill(const QJsonObject& changes) {
        const QJsonObject login =
            call(QStringLiteral("/auth/login"),
                 QJsonObject{{"email", email}, {"password", SyncDevice::password}}, QString());
        const QString token = login.value("data").toObject().value("access_token").toString();
        return call(
            QStringLiteral("/sync/push"),
            QJsonObject{{"device_id", "OTHER_TILL"}, {"client_sync_id", "other-1"}, {"changes", changes}},
            token);
    }
    QJsonObject call(const QString& path, const QJsonObject& body, const QString& token) {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(devcloud.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop wait;
        QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
        wait.exec();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    const QString email = QStringLiteral("till%1@shop.test").arg(QCoreApplication::applicationPid());
    QStringList _taken;
};
} // namespace

// F5 sends what waits on this till and fetches, and says so in one sentence; F5 during that sync starts
// nothing; the sync card counts the waiting changes as the outbox does and shows each outcome (sent,
// up to date, the push failing). A second till's F5 then receives every change the first one sent.
TEST_F(SyncNowTest, F5SendsWhatWaitsAndASecondTillsF5ReceivesIt) {
    SyncDevice secondTill(devcloud.baseUrl());
    ASSERT_TRUE(secondTill.registerStore(email, QStringLiteral("Kaveri Stores"), QString(), kGstin).success);
    CatalogueFixture::product("TEA", 20, 100, 5);
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pullFromCloud()).success);
    useThisComputer();

    int sentInAll = 0;
    {
        RetailerApp app;
        signIn(app);
        SyncProvider& sync = app.registry().get<SyncProvider>();
        EXPECT_EQ(sync.pendingCount(), 0);
        addProduct(app, QStringLiteral("Filter Coffee"), QStringLiteral("COF-1"));
        addProduct(app, QStringLiteral("Masala Chai"), QStringLiteral("CHAI-1"));
        const int pending = SyncOutboxRepository::instance().pendingCount();
        ASSERT_GT(pending, 2);
        sentInAll += distinctPending();
        SettingsSyncSection* card = openSyncCard(app);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->pendingLabel()->text(), QString::number(pending));
        shoot(app, QStringLiteral("sync_card_changes_waiting"));

        // Held cloud: the sync stays under way while F5 is pressed again.
        go(app, QStringLiteral("/"));
        devcloud.pause();
        pressF5(app);
        ASSERT_TRUE(sync.isSyncing());
        EXPECT_EQ(snackText(app), QStringLiteral("Triggered cloud synchronization..."));
        QTest::qWait(100);
        pressF5(app);
        EXPECT_EQ(snackText(app), QStringLiteral("A cloud sync is already running."));
        devcloud.resume();
        ASSERT_TRUE(waitFor([&] { return !sync.isSyncing(); }));
        settle();
        const QString sent = QStringLiteral("Sent %1 changes and received 0.").arg(pending);
        EXPECT_EQ(outcome(app), sent) << "this till's own rows coming back are no change received";
        EXPECT_EQ(snackText(app), sent);
        EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
        EXPECT_EQ(sync.pendingCount(), 0);
        card = openSyncCard(app);
        EXPECT_TRUE(card->statusBanner()->isVisible());
        EXPECT_EQ(card->pendingLabel()->text(), QStringLiteral("0"));
        shoot(app, QStringLiteral("sync_card_sent_and_received"));

        pressF5AndWait(app);
        EXPECT_EQ(outcome(app), QStringLiteral("Everything is up to date."));
        openSyncCard(app);
        shoot(app, QStringLiteral("sync_card_up_to_date"));

        // The cloud out of reach: the push fails with its reason, nothing is fetched and the change waits.
        addProduct(app, QStringLiteral("Green Tea"), QStringLiteral("GT-1"));
        const int waiting = SyncOutboxRepository::instance().pendingCount();
        sentInAll += distinctPending();
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        preferences.setString(ApiClient::baseUrlKey,
                              QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
        probe.close();
        card = openSyncCard(app);
        QTest::mouseClick(card->syncButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !sync.isSyncing(); }));
        settle();
        EXPECT_TRUE(outcome(app).startsWith(
            QStringLiteral("Sending %1 changes failed, so nothing was fetched: Push error: ").arg(waiting)))
            << outcome(app).toStdString();
        EXPECT_FALSE(sync.statusMessage().has_value());
        EXPECT_EQ(card->pendingLabel()->text(), QString::number(waiting));
        shoot(app, QStringLiteral("sync_card_push_failed"));

        preferences.setString(ApiClient::baseUrlKey, devcloud.baseUrl());
        pressF5AndWait(app);
        EXPECT_EQ(outcome(app), QStringLiteral("Sent %1 changes and received 0.").arg(waiting));
    }

    // The second till, started again on its own computer, receives all of it with its F5.
    secondTill.activate();
    RetailerApp app;
    show(app);
    ASSERT_TRUE(waitFor([&] { return shown<AppShell>(app) != nullptr; }));
    ASSERT_TRUE(waitFor([] { return FirstSync::instance().state() == FirstSync::State::idle; }));
    settle();
    ProductProvider& products = app.registry().get<ProductProvider>();
    ASSERT_TRUE(waitFor([&] { return products.products().size() == 1; }));
    pressF5AndWait(app);
    EXPECT_EQ(outcome(app), QStringLiteral("Sent 0 changes and received %1.").arg(sentInAll));
    ASSERT_TRUE(waitFor([&] { return products.products().size() == 4; }));
    openSyncCard(app);
    shoot(app, QStringLiteral("sync_card_received"));
}

// A pull that brings another till's sale, run by the scheduler (which reloads nothing of its own), shows
// the sale on the GSTR-1 and the sales history that are on screen, without leaving the page.
TEST_F(SyncNowTest, PagesOnScreenShowASaleAnotherTillBroughtWithoutBeingLeft) {
    SyncDevice otherTill(devcloud.baseUrl());
    ASSERT_TRUE(otherTill.registerStore(email, QStringLiteral("Kaveri Stores"), QString(), kGstin).success);
    const Product tea = CatalogueFixture::product("TEA", 20, 100, 5);
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pullFromCloud()).success); // the shop's registration
    takeOutbox();                                                                 // already sent
    SaleFixture::cashSale({{tea, tea.batches.first(), 2}});
    const QJsonObject firstSale = takeOutbox();
    SaleFixture::cashSale({{tea, tea.batches.first(), 3}});
    const QJsonObject secondSale = takeOutbox();
    ASSERT_TRUE(firstSale.contains("sales") && secondSale.contains("sales"));
    useThisComputer();

    RetailerApp app;
    signIn(app);
    go(app, QStringLiteral("/reports"));
    auto* reportsPage = qobject_cast<ReportsPage*>(shown<AppShell>(app)->currentPage());
    ASSERT_NE(reportsPage, nullptr);
    ReportsProvider& reports = app.registry().get<ReportsProvider>();
    reports.selectReport(QStringLiteral("gstr1"));
    settle();
    ASSERT_EQ(reportsPage->currentView(), reportsPage->gstr1View());
    QTest::mouseClick(reportsPage->gstr1View()->tabs()->button(ReportsProvider::b2cTab), Qt::LeftButton);
    settle();
    ASSERT_TRUE(waitFor([&] { return !reports.isLoading(); }));
    const ReportTableModel& b2c = *reportsPage->gstr1View()->table()->reportModel();
    EXPECT_EQ(b2c.rowCount(), 0);

    ASSERT_EQ(sendAsOtherTill(firstSale).value("status").toString(), QStringLiteral("success"));
    ASSERT_TRUE(QCoro::waitFor(SyncScheduler::instance().triggerSync()).value().success);
    ASSERT_TRUE(waitFor([&] { return b2c.rowCount() > 0; })) << "the GSTR-1 on screen shows the pulled sale";
    EXPECT_EQ(shown<AppShell>(app)->currentPage(), reportsPage);
    QTest::qWait(50);
    shoot(app, QStringLiteral("sync_pulled_sale_gstr1"));

    go(app, QStringLiteral("/sales"));
    auto* history = qobject_cast<SalesHistoryPage*>(shown<AppShell>(app)->currentPage());
    ASSERT_NE(history, nullptr);
    SalesProvider& sales = app.registry().get<SalesProvider>();
    ASSERT_TRUE(waitFor([&] { return sales.invoiceModel()->rowCount() == 1; }));
    ASSERT_EQ(sendAsOtherTill(secondSale).value("status").toString(), QStringLiteral("success"));
    ASSERT_TRUE(QCoro::waitFor(SyncScheduler::instance().triggerSync()).value().success);
    ASSERT_TRUE(waitFor([&] { return sales.invoiceModel()->rowCount() == 2; }))
        << "the sales history on screen shows the pulled sale";
    EXPECT_EQ(shown<AppShell>(app)->currentPage(), history);
    QTest::qWait(50);
    shoot(app, QStringLiteral("sync_pulled_sale_history"));
}

// A till that an older version's merge left without a coffee deactivated on the other till, and so owes
// a refill, is started again: with nothing pressed the refill runs, page after page past one pull's
// twenty, and the dashboard's line says how far it is; F5 meanwhile says the same, and its sync follows.
// The refill takes the sale the other till made after this till's old cursor, and the dashboard then
// shows the shop's stock value instead of the short one.
TEST_F(SyncNowTest, ARefillRunsBySelfAtStartAndF5SaysHowFarItIs) {
    // One change a page, each answered a little late, so the refill is still running when looked at.
    devcloud.stop();
    ASSERT_TRUE(devcloud.start({"--page-size", "1", "--sync-delay-ms", "20"}))
        << devcloud.errorString().toStdString();
    preferences.setString(ApiClient::baseUrlKey, devcloud.baseUrl());
    SyncDevice otherTill(devcloud.baseUrl());
    ASSERT_TRUE(otherTill.registerStore(email, QStringLiteral("Kaveri Stores"), QString(), kGstin).success);
    const Product coffee = CatalogueFixture::product("COFFEE", 20, 300, 5);
    SaleFixture::cashSale({{coffee, coffee.batches.first(), 2}});
    for (const char* sku : {"TEA", "CHAI", "SUGAR", "MILK", "RUSK", "SALT", "JAGGERY", "GHEE"})
        CatalogueFixture::product(sku, 10, 50, 5);
    ProductRepository().deactivateProduct(*coffee.id);
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pullFromCloud()).success); // the shop's registration
    takeOutbox();                                                                 // already sent
    const Product honey = CatalogueFixture::product("HONEY", 10, 400, 5);
    SaleFixture::cashSale({{honey, honey.batches.first(), 3}});
    const QJsonObject later = takeOutbox();
    const double shopStock = DashboardRepository().getDashboardMetrics().stockValue;
    useThisComputer();
    {
        RetailerApp app;
        signIn(app);
    }
    withTransaction(*AppDatabase::instance().database(), [&](SqlConnection& tx) {
        leaveAsAnOlderMergeDid(tx, QStringLiteral("products"), *coffee.id);
    });
    const qint64 oldCursor = SyncService::instance().getLastServerCursor();
    ASSERT_GT(oldCursor, SyncService::maxPullPages);
    ASSERT_EQ(sendAsOtherTill(later).value("status").toString(), QStringLiteral("success"));

    RetailerApp app;
    show(app);
    ASSERT_TRUE(waitFor([&] { return shown<AppShell>(app) != nullptr; }));
    const RefillProgress& refill = RefillProgress::instance();
    ASSERT_TRUE(waitFor([&] { return refill.isRunning(); })) << "the refill starts with nothing pressed";
    devcloud.pause();
    go(app, QStringLiteral("/"));
    const FirstSyncLine* line = shown<FirstSyncLine>(app);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->textLabel()->text(), refill.text());
    EXPECT_TRUE(refill.text().contains(QStringLiteral("% done"))) << refill.text().toStdString();
    shoot(app, QStringLiteral("refill_dashboard_line"));
    app.resize(800, 600);
    settle();
    shoot(app, QStringLiteral("refill_dashboard_line_800x600"));
    SyncProvider& sync = app.registry().get<SyncProvider>();
    pressF5(app);
    EXPECT_EQ(snackText(app), refill.text());
    EXPECT_EQ(sync.statusMessage(), refill.text());
    devcloud.resume();

    ASSERT_TRUE(waitFor([&] { return !refill.isRunning() && !sync.isSyncing(); }));
    settle();
    EXPECT_GT(SyncService::instance().getLastServerCursor(), oldCursor);
    EXPECT_EQ(outcome(app), SyncOutcomeText::upToDate) << "the refill took everything before F5's pull";
    EXPECT_FALSE(shown<FirstSyncLine>(app));
    const DashboardProvider& dashboard = app.registry().get<DashboardProvider>();
    ASSERT_TRUE(waitFor([&] { return dashboard.metrics() && dashboard.metrics()->stockValue == shopStock; }))
        << (dashboard.metrics() ? dashboard.metrics()->stockValue : -1) << " of " << shopStock;
    EXPECT_EQ(
        AppDatabase::instance()
            .database()
            ->queryValue(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE product_id = ?"), {*honey.id})
            .integer(),
        1);
}

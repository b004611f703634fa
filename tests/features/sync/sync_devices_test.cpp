#include "support/sync_device.h"

#include "core/database/app_database.h"
#include "core/database/database_connection.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"
#include "core/providers/business_data_hub.h"
#include "core/services/api_body.h"
#include "core/services/api_client.h"
#include "core/services/api_response.h"
#include "core/services/gst_validation_service.h"
#include "core/services/session_service.h"
#include "features/category/data/category_repository.h"
#include "features/customer/data/customer_repository.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/dues/data/dues_repository.h"
#include "features/gst/data/gst_report_repository.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/product/data/product_edit.h"
#include "features/product/data/product_repository.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/supplier/data/supplier_repository.h"
#include "features/sync/data/sync_conflict_repository.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/sync/services/first_sync.h"
#include "features/sync/services/sync_merge_engine.h"
#include "features/sync/services/sync_service.h"
#include "features/unit/data/unit_repository.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/devcloud_runner.h"
#include "support/gst_reconciliation.h"
#include "support/older_merge.h"
#include "support/partner_transfers.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {
// Devices of two businesses against one devcloud on loopback.
class SyncDevicesTest : public PlatformFixture {
protected:
    static void SetUpTestSuite() {
        devcloud = std::make_unique<DevcloudRunner>();
        ASSERT_TRUE(devcloud->start()) << devcloud->errorString().toStdString();
    }
    static void TearDownTestSuite() { devcloud.reset(); }

    void SetUp() override {
        PlatformFixture::SetUp();
        email = QStringLiteral("owner%1@shop.example").arg(++accounts);
        ASSERT_TRUE(shopA.registerStore(email, "Asha Kirana").success);
        ASSERT_TRUE(shopB.signIn(email).success);
        ASSERT_EQ(shopA.businessId(), shopB.businessId());
    }
    void TearDown() override {
        SessionService::instance().clearActiveSession();
        PlatformFixture::TearDown();
    }

    static SyncResult push() { return QCoro::waitFor(SyncService::instance().pushToCloud()); }
    static SyncResult pull() { return QCoro::waitFor(SyncService::instance().pullFromCloud()); }
    // Pulls page after page until the cloud has no more.
    static SyncResult pullToHead() {
        SyncResult pulled = pull();
        for (int more = 0; pulled.success &&
                           SyncService::instance().getLastServerCursor() < *pulled.serverCursor && more < 10;
             ++more)
            pulled = pull();
        return pulled;
    }

    // Writes rows the way the features do: each row and its outbox row in one transaction.
    static void write(SqlConnection& db, const QList<QPair<QString, RowMap>>& rows,
                      const QString& operation = "INSERT") {
        withTransaction(db, [&](SqlConnection& tx) {
            for (const auto& [table, row] : rows) {
                if (operation == QLatin1String("INSERT"))
                    tx.insert(table, row);
                else
                    tx.update(table, row, "id = ?", {row.value("id")});
                SyncOutboxRepository::instance().recordMutation(tx, operation, row, row.value("id").toText(),
                                                                table);
            }
        });
    }
    static void writeUnits(SqlConnection& db, int count, int first = 0) {
        QList<QPair<QString, RowMap>> rows;
        for (int i = first; i < first + count; ++i)
            rows.append({"units", RowMap{{"id", QStringLiteral("U%1").arg(i, 5, 10, QLatin1Char('0'))},
                                         {"name", "Piece"},
                                         {"abbreviation", "pc"}}});
        write(db, rows);
    }
    static qint64 count(SqlConnection& db, const QString& sql) { return db.queryValue(sql).toInteger(); }

    static inline std::unique_ptr<DevcloudRunner> devcloud;
    static inline int accounts = 0;
    QString email;
    // Devices live as long as the fixture: the active one's folders and preferences are the seams.
    SyncDevice shopA{devcloud->baseUrl()};
    SyncDevice shopB{devcloud->baseUrl()};
    SyncDevice shopC{devcloud->baseUrl()};
    SyncDevice otherShop{devcloud->baseUrl()};
};
} // namespace

TEST_F(SyncDevicesTest, AChangeOnOneDeviceReachesTheOtherWithItsStockRebuiltAndNoOtherBusiness) {
    shopA.activate();
    auto dbA = shopA.db();
    write(*dbA,
          {{"products",
            RowMap{{"id", "P1"}, {"name", "Tea"}, {"sku", "TEA-1"}, {"created_at", qint64(1767225600000)}}},
           {"product_batches", RowMap{{"id", "B1"},
                                      {"product_id", "P1"},
                                      {"batch_number", "1"},
                                      {"opening_stock", 10.0},
                                      {"current_stock", 10.0}}},
           {"inventory_movements", RowMap{{"id", "M1"},
                                          {"product_id", "P1"},
                                          {"batch_id", "B1"},
                                          {"type", "sale"},
                                          {"quantity", 3.0},
                                          {"date", "2026-01-01"}}}});
    const SyncResult pushed = push();
    ASSERT_TRUE(pushed.success) << pushed.message.toStdString();
    EXPECT_EQ(pushed.message.toStdString(), "Successfully pushed 3 records. Updated the stock of 1 batch.");
    EXPECT_DOUBLE_EQ(dbA->queryValue("SELECT current_stock FROM product_batches WHERE id = 'B1'").real(),
                     7.0);
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);

    shopB.activate();
    const SyncResult pulled = pull();
    ASSERT_TRUE(pulled.success) << pulled.message.toStdString();
    EXPECT_EQ(pulled.message.toStdString(), "Successfully pulled and merged 3 records from cloud.");
    auto dbB = shopB.db();
    EXPECT_EQ(dbB->queryValue("SELECT name FROM products WHERE id = 'P1'").text(), "Tea");
    EXPECT_EQ(dbB->queryValue("SELECT created_at FROM products WHERE id = 'P1'").integer(), 1767225600000);
    EXPECT_DOUBLE_EQ(dbB->queryValue("SELECT current_stock FROM product_batches WHERE id = 'B1'").real(),
                     7.0);
    const qint64 cursorB = SyncService::instance().getLastServerCursor();
    EXPECT_EQ(cursorB, *pulled.serverCursor);
    EXPECT_GT(cursorB, 0);
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0); // merged rows are not queued again

    // And back: B renames the product, A sees it.
    write(*dbB,
          {{"products", RowMap{{"id", "P1"}, {"name", "Tea Gold"}, {"updated_at", qint64(1767225700000)}}}},
          "UPDATE");
    ASSERT_TRUE(push().success);
    shopA.activate();
    ASSERT_TRUE(pull().success);
    EXPECT_EQ(shopA.db()->queryValue("SELECT name FROM products WHERE id = 'P1'").text(), "Tea Gold");
    EXPECT_EQ(shopA.db()->queryValue("SELECT sku FROM products WHERE id = 'P1'").text(), "TEA-1");

    ASSERT_TRUE(otherShop.registerStore(email + ".other", "Ravi Stores").success);
    ASSERT_NE(otherShop.businessId(), shopA.businessId());
    const SyncResult nothing = pull();
    EXPECT_EQ(nothing.message.toStdString(), "Local database is already synchronized with cloud.");
    EXPECT_EQ(count(*otherShop.db(), "SELECT COUNT(*) FROM products"), 0);
}

TEST_F(SyncDevicesTest, PagesOfFiveHundredUntilHasMoreEndsAndRowsTheFileCannotTakeAreSetAside) {
    shopA.activate();
    writeUnits(*shopA.db(), 1100);
    for (int i = 0; i < 3; ++i) // 500, 500, 100
        ASSERT_TRUE(push().success);

    shopB.activate();
    const SyncResult pulled = pull();
    ASSERT_TRUE(pulled.success) << pulled.message.toStdString();
    EXPECT_EQ(pulled.message.toStdString(), "Successfully pulled and merged 1100 records from cloud.");
    EXPECT_EQ(count(*shopB.db(), "SELECT COUNT(*) FROM units"), 1100);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), *pulled.serverCursor);
    const QString localSale = "SELECT * FROM sales WHERE id = 'L1'";
    shopB.db()->execute("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, "
                        "tax_amount) VALUES ('L1', 'INV-OLD-0001', '2026-01-01', 5, 5, 0)");
    const QList<RowMap> localBefore = shopB.db()->query(localSale);

    // A's next push carries rows B cannot take: a product without a name, a sale whose number B
    // already holds for a sale of its own (an old file's number), and that sale's line.
    shopA.activate();
    withTransaction(*shopA.db(), [](SqlConnection& tx) {
        auto& outbox = SyncOutboxRepository::instance();
        outbox.recordMutation(tx, "INSERT", RowMap{{"id", "P9"}, {"name", SqlValue()}, {"sku", "X-9"}}, "P9",
                              "products");
        outbox.recordMutation(tx, "INSERT",
                              RowMap{{"id", "S9"},
                                     {"invoice_number", "INV-OLD-0001"},
                                     {"sale_date", "2026-01-02"},
                                     {"total_amount", 9.0},
                                     {"base_amount", 9.0},
                                     {"tax_amount", 0.0}},
                              "S9", "sales");
        outbox.recordMutation(
            tx, "INSERT",
            RowMap{
                {"id", "I9"}, {"sale_id", "S9"}, {"quantity", 1.0}, {"unit_price", 9.0}, {"subtotal", 9.0}},
            "I9", "sale_items");
    });
    writeUnits(*shopA.db(), 1, 5000);
    const SyncResult last = push();
    ASSERT_TRUE(last.success) << last.message.toStdString();
    ASSERT_TRUE(last.serverCursor.has_value());
    const qint64 head = *last.serverCursor;

    shopB.activate();
    SyncProvider status;
    ASSERT_TRUE(QCoro::waitFor(status.pullFromCloud(nullptr))) << status.errorMessage()->toStdString();
    EXPECT_EQ(count(*shopB.db(), "SELECT COUNT(*) FROM units WHERE id = 'U05000'"), 1);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), head);
    QStringList reasons;
    for (const SyncConflict& conflict : SyncConflictRepository::instance().conflicts())
        reasons.append(conflict.table + " " + conflict.rowId + ": " + conflict.reason);
    EXPECT_EQ(reasons, (QStringList{"products P9: NOT NULL constraint failed: products.name",
                                    "sale_items I9: Its sales row S9 could not be applied.",
                                    "sales S9: UNIQUE constraint failed: sales.invoice_number"}));
    EXPECT_EQ(status.conflictCount(), 3);
    EXPECT_EQ(status.conflictMessage(), "3 changes from the cloud could not be applied.");
    EXPECT_EQ(shopB.db()->query(localSale), localBefore);
    EXPECT_EQ(count(*shopB.db(), "SELECT COUNT(*) FROM sales"), 1);
    const SyncResult next = pull();
    EXPECT_TRUE(next.success) << next.message.toStdString();
    EXPECT_EQ(next.message.toStdString(), "Local database is already synchronized with cloud.");
    // A sync status made later (the settings page opened again) reads the list as it stands.
    EXPECT_EQ(SyncProvider().conflictCount(), 3);
}

TEST_F(SyncDevicesTest, AFileThatHeldDataBeforeItsFirstSyncReachesTheOtherDeviceWhole) {
    shopB.activate(); // signed in, never synchronised
    withTransaction(*shopB.db(), [](SqlConnection& tx) {
        for (int i = 0; i < 700; ++i)
            tx.insert(
                "units",
                RowMap{{"id", QStringLiteral("OLD%1").arg(i)}, {"name", "Box"}, {"abbreviation", "bx"}});
    });
    const SyncResult pulled = pull(); // pushes its copy first
    ASSERT_TRUE(pulled.success) << pulled.message.toStdString();

    shopA.activate();
    ASSERT_TRUE(pull().success);
    EXPECT_EQ(count(*shopA.db(), "SELECT COUNT(*) FROM units"), 700);
}

// A file that holds rows and has no pull cursor (one brought from an older installation's folder, its
// sync bookkeeping gone) sends its full copy before its first pull, whatever sync time the preferences
// keep for the business, and whichever pull comes first: rows that never were in its outbox reach the
// other till.
TEST_F(SyncDevicesTest, AFileWithoutACursorSendsItsRowsBeforeItsFirstPullWhateverTheStoredSyncTime) {
    enum class First { pull, syncNow, firstSync };
    const struct {
        const char* name;
        First first;
        bool storedSyncTime;
    } cases[] = {
        {"pull, sync time stored", First::pull, true},
        {"pull, no sync time", First::pull, false},
        {"sync now, sync time stored", First::syncNow, true},
        {"sync now, no sync time", First::syncNow, false},
        {"first sync, sync time stored", First::firstSync, true},
        {"first sync, no sync time", First::firstSync, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString outside = QStringLiteral("OUT%1").arg(++n);
        const QString queued = QStringLiteral("BOX%1").arg(n);
        shopA.activate();
        auto db = shopA.db();
        db->insert("units", RowMap{{"id", outside}, {"name", "Crate"}, {"abbreviation", "cr"}});
        write(*db, {{"units", RowMap{{"id", queued}, {"name", "Box"}, {"abbreviation", "bx"}}}});
        db->execute("DELETE FROM sync_meta");
        SyncService& sync = SyncService::instance();
        for (const QString& key :
             {SyncService::lastSyncKey, SyncService::lastPullKey, SyncService::lastPushKey})
            for (const QString& name : {sync._scopedKey(key), key})
                Platform::preferences().remove(name);
        if (c.storedSyncTime)
            sync.setLastSyncTimestamp(1767000000);
        ASSERT_TRUE(sync.isNeverSynchronised());

        switch (c.first) {
        case First::pull: {
            const SyncResult pulled = pull();
            ASSERT_TRUE(pulled.success) << pulled.message.toStdString();
            break;
        }
        case First::syncNow: {
            SyncProvider status;
            ASSERT_TRUE(QCoro::waitFor(status.syncNow(nullptr))) << status.errorMessage()->toStdString();
            break;
        }
        case First::firstSync:
            QCoro::waitFor(FirstSync::instance().start());
            ASSERT_EQ(FirstSync::instance().state(), FirstSync::State::idle)
                << FirstSync::instance().message().toStdString();
            break;
        }
        EXPECT_FALSE(sync.isNeverSynchronised());
        EXPECT_EQ(push().message.toStdString(), "No local records found to push."); // the copy went once

        shopB.activate();
        const SyncResult received = pull();
        ASSERT_TRUE(received.success) << received.message.toStdString();
        EXPECT_EQ(
            count(*shopB.db(),
                  QStringLiteral("SELECT COUNT(*) FROM units WHERE id IN ('%1', '%2')").arg(outside, queued)),
            2);
    }
}

// Two pulls asked for together (the scheduler's and the settings page's, say) take turns while the
// cloud pages in twos: the second goes on where the first stopped, so the cursor never moves back,
// every row ends at its newest version, and each says what it brought itself.
TEST_F(SyncDevicesTest, TwoPullsAskedTogetherTakeTurnsAndEachSaysWhatItBrought) {
    DevcloudRunner smallPages;
    ASSERT_TRUE(smallPages.start({"--page-size", "2"})) << smallPages.errorString().toStdString();
    SyncDevice tillA{smallPages.baseUrl()};
    SyncDevice tillB{smallPages.baseUrl()};
    ASSERT_TRUE(tillA.registerStore(email, "Asha Kirana").success);
    writeUnits(*tillA.db(), 25);
    QList<QPair<QString, RowMap>> renames;
    for (int i = 0; i < 25; ++i)
        renames.append({"units", RowMap{{"id", QStringLiteral("U%1").arg(i, 5, 10, QLatin1Char('0'))},
                                        {"name", "Piece v2"}}});
    write(*tillA.db(), renames, "UPDATE"); // 50 changes in all, the newest versions last
    const SyncResult pushed = push();
    ASSERT_TRUE(pushed.success) << pushed.message.toStdString();
    const qint64 head = *pushed.serverCursor;

    ASSERT_TRUE(tillB.signIn(email).success);
    SyncProvider status;
    QList<qint64> cursors;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { cursors.append(SyncService::instance().getLastServerCursor()); });
    watch.start();
    auto direct = SyncService::instance().pullFromCloud();
    auto byHand = status.pullFromCloud(nullptr);
    const SyncResult first = QCoro::waitFor(std::move(direct));
    const bool second = QCoro::waitFor(std::move(byHand));
    watch.stop();

    ASSERT_TRUE(first.success) << first.message.toStdString();
    ASSERT_TRUE(second) << status.errorMessage()->toStdString();
    // Twenty pages of two, then the ten changes left.
    EXPECT_EQ(first.message.toStdString(), "Successfully pulled and merged 40 records from cloud.");
    EXPECT_EQ(first.pulledSummary->counts("units"), (SyncTableCounts{25, 15, 0}));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Received 10 changes from the cloud."));
    EXPECT_EQ(status.lastResult()->pulledSummary->counts("units"), (SyncTableCounts{0, 10, 0}));
    ASSERT_FALSE(cursors.isEmpty());
    EXPECT_TRUE(std::is_sorted(cursors.begin(), cursors.end())) << "the cursor moved back";
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), head);
    EXPECT_EQ(count(*tillB.db(), "SELECT COUNT(*) FROM units"), 25);
    EXPECT_EQ(count(*tillB.db(), "SELECT COUNT(*) FROM units WHERE name = 'Piece v2'"), 25);
    shopA.activate(); // the seams must not outlive the tills of this test
}

// Two tills of one shop bill offline on the same day, then synchronise in either order: every bill
// reaches both tills and the cloud under its own number, with stock and ledger rebuilt from all six.
TEST_F(SyncDevicesTest, TwoTillsBillingOfflineOnTheSameDayNeverRepeatANumber) {
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A synchronises first" : "B synchronises first");
        if (!aFirst) {
            email = QStringLiteral("owner%1@shop.example").arg(++accounts);
            ASSERT_TRUE(shopA.registerStore(email, "Asha Kirana").success);
            ASSERT_TRUE(shopB.signIn(email).success);
        }
        shopA.activate();
        const Product tea = CatalogueFixture::product(aFirst ? "TEA" : "TEA-2", 20, 100, 5);
        ASSERT_TRUE(push().success);
        shopB.activate();
        ASSERT_TRUE(pull().success);

        QStringList numbers;
        for (SyncDevice* till : {&shopA, &shopB}) {
            till->activate();
            for (int bill = 0; bill < 3; ++bill)
                numbers.append(SaleFixture::cashSale({{tea, tea.batches.first(), till == &shopA ? 1 : 2}})
                                   .invoiceNumber);
        }
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 6) << numbers.join(' ').toStdString();
        for (const QString& number : numbers)
            EXPECT_LE(number.size(), 16) << number.toStdString();

        SyncDevice* const first = aFirst ? &shopA : &shopB;
        SyncDevice* const second = aFirst ? &shopB : &shopA;
        for (SyncDevice* till : {first, second, first}) {
            till->activate();
            const SyncResult pushed = push();
            ASSERT_TRUE(pushed.success) << pushed.message.toStdString();
            const SyncResult pulled = pull();
            ASSERT_TRUE(pulled.success) << pulled.message.toStdString();
        }
        ASSERT_TRUE(shopC.signIn(email).success); // a fresh till gets what the cloud holds
        ASSERT_TRUE(pull().success);
        for (SyncDevice* till : {&shopA, &shopB, &shopC}) {
            till->activate();
            auto db = till->db();
            QStringList held;
            for (const RowMap& row : db->query("SELECT invoice_number FROM sales ORDER BY invoice_number"))
                held.append(row.value("invoice_number").toText());
            QStringList expected = numbers;
            expected.sort();
            EXPECT_EQ(held, expected);
            EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM sale_items"), 6);
            EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM gst_documents"), 6);
            EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM inventory_movements WHERE type = 'sale'"), 6);
            EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM ledger_entries"), 6);
            EXPECT_DOUBLE_EQ(db->queryValue("SELECT current_stock FROM product_batches WHERE id = ?",
                                            {*tea.batches.first().id})
                                 .real(),
                             11.0);
            const SyncResult later = pull();
            EXPECT_TRUE(later.success) << later.message.toStdString();
        }
        SessionService::instance().clearActiveSession();
    }
}

// The cloud answers a push with its head cursor, which lies past what other devices pushed since this
// device last pulled: only pulls move the pull cursor.
TEST_F(SyncDevicesTest, APushAnswerWithTheHeadCursorSkipsNoOtherDevicesChanges) {
    shopA.activate();
    writeUnits(*shopA.db(), 1, 0);
    ASSERT_TRUE(push().success);
    ASSERT_TRUE(pull().success);
    const qint64 pulledTo = SyncService::instance().getLastServerCursor();
    shopB.activate();
    ASSERT_TRUE(pull().success);
    writeUnits(*shopB.db(), 1, 1);
    ASSERT_TRUE(push().success);

    shopA.activate();
    writeUnits(*shopA.db(), 1, 2);
    const SyncResult pushed = push();
    ASSERT_TRUE(pushed.success) << pushed.message.toStdString();
    ASSERT_TRUE(pushed.serverCursor.has_value());
    EXPECT_GT(*pushed.serverCursor, pulledTo + 1); // past B's unit
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), pulledTo);
    ASSERT_TRUE(pull().success);
    EXPECT_EQ(count(*shopA.db(), "SELECT COUNT(*) FROM units WHERE id IN ('U00000', 'U00001', 'U00002')"), 3);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), *pushed.serverCursor);
}

// A pull ends after twenty pages; the changes after them come with the next pull. The pull that fills
// an emptied file again from 1 January goes on until the cloud has no more.
TEST_F(SyncDevicesTest, APullStoppedByItsPageLimitLeavesTheRestForTheNextPull) {
    DevcloudRunner smallPages;
    ASSERT_TRUE(smallPages.start({"--page-size", "2"})) << smallPages.errorString().toStdString();
    SyncDevice tillA{smallPages.baseUrl()};
    SyncDevice tillB{smallPages.baseUrl()};
    SyncDevice tillC{smallPages.baseUrl()};
    ASSERT_TRUE(tillA.registerStore(email, "Asha Kirana").success);
    writeUnits(*tillA.db(), 62);
    ASSERT_TRUE(push().success);

    ASSERT_TRUE(tillB.signIn(email).success);
    ASSERT_TRUE(pull().success);
    EXPECT_EQ(count(*tillB.db(), "SELECT COUNT(*) FROM units"), 40); // twenty pages of two
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 40);
    const SyncResult rest = pull();
    ASSERT_TRUE(rest.success) << rest.message.toStdString();
    EXPECT_EQ(rest.message.toStdString(), "Successfully pulled and merged 22 records from cloud.");
    EXPECT_EQ(count(*tillB.db(), "SELECT COUNT(*) FROM units"), 62);

    ASSERT_TRUE(tillC.signIn(email).success);
    SyncService::instance().setLastPullTimestamp(1767000000); // the business synchronised here before
    const std::optional<SyncResult> refilled =
        QCoro::waitFor(SyncService::instance().checkAndTriggerLoginInitialYearPull());
    ASSERT_TRUE(refilled && refilled->success) << (refilled ? refilled->message.toStdString() : "no pull");
    EXPECT_EQ(refilled->pulledSummary->total(), 62);
    EXPECT_EQ(count(*tillC.db(), "SELECT COUNT(*) FROM units"), 62);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 62);
    shopA.activate(); // the seams must not outlive the tills of this test
}

// A till whose business file was lost (a reinstalled computer) while its preferences kept the
// business's sync times signs in again and holds every row the cloud has, with no further pull: the
// file has no cursor of its own, so the first sync takes every page, whatever the preferences say.
TEST_F(SyncDevicesTest, ATillWhoseFileWasLostGetsEverythingBackAtSignIn) {
    DevcloudRunner smallPages;
    ASSERT_TRUE(smallPages.start({"--page-size", "2"})) << smallPages.errorString().toStdString();
    SyncDevice tillA{smallPages.baseUrl()};
    SyncDevice tillB{smallPages.baseUrl()};
    ASSERT_TRUE(tillA.registerStore(email, "Asha Kirana", QString(), "27AAPFU0939F1ZV").success);
    writeUnits(*tillA.db(), 45);
    const Product tea = CatalogueFixture::product("TEA", 20, 100, 5);
    SaleFixture::cashSale({{tea, tea.batches.first(), 2}});
    ASSERT_TRUE(push().success);
    ASSERT_TRUE(pull().success); // the shop's registration, which the cloud made

    ASSERT_TRUE(tillB.signIn(email).success);
    QCoro::waitFor(FirstSync::instance().start());
    ASSERT_EQ(FirstSync::instance().state(), FirstSync::State::idle)
        << FirstSync::instance().message().toStdString();
    const qint64 units = count(*tillB.db(), "SELECT COUNT(*) FROM units");
    ASSERT_GE(units, 45);
    ASSERT_GT(SyncService::instance().getLastSyncTimestamp(), 0);

    // The file goes; the preferences keep every sync time of the business.
    const QString file = DatabaseConnection::getDatabaseFilePath();
    AppDatabase::instance().close();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(tillB.signIn(email).success);
    ASSERT_GT(SyncService::instance().getLastSyncTimestamp(), 0);
    ASSERT_TRUE(SyncService::instance().isNeverSynchronised());
    QCoro::waitFor(FirstSync::instance().start());
    EXPECT_EQ(FirstSync::instance().state(), FirstSync::State::idle)
        << FirstSync::instance().message().toStdString();

    for (const char* table : {"units", "products", "product_batches", "sales", "sale_items",
                              "inventory_movements", "ledger_entries", "gst_registrations"}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
        const qint64 here = count(*tillB.db(), sql);
        tillA.activate();
        const qint64 there = count(*tillA.db(), sql);
        tillB.activate();
        EXPECT_EQ(here, there) << table;
        EXPECT_GT(here, 0) << table;
    }
    EXPECT_EQ(count(*tillB.db(), "SELECT COUNT(*) FROM units"), units);
    shopA.activate(); // the seams must not outlive the tills of this test
}

// A file that never synchronised takes the whole business in its first sync, however many pages.
TEST_F(SyncDevicesTest, TheFirstSyncOfANewFileTakesEveryPage) {
    DevcloudRunner smallPages;
    ASSERT_TRUE(smallPages.start({"--page-size", "2"})) << smallPages.errorString().toStdString();
    SyncDevice tillA{smallPages.baseUrl()};
    SyncDevice tillB{smallPages.baseUrl()};
    ASSERT_TRUE(tillA.registerStore(email, "Asha Kirana").success);
    writeUnits(*tillA.db(), 62);
    ASSERT_TRUE(push().success);

    ASSERT_TRUE(tillB.signIn(email).success);
    ASSERT_TRUE(SyncService::instance().isNeverSynchronised());
    QCoro::waitFor(FirstSync::instance().start());
    EXPECT_EQ(FirstSync::instance().state(), FirstSync::State::idle)
        << FirstSync::instance().message().toStdString();
    EXPECT_EQ(count(*tillB.db(), "SELECT COUNT(*) FROM units"), 62);
    EXPECT_FALSE(SyncService::instance().isNeverSynchronised());
    shopA.activate(); // the seams must not outlive the tills of this test
}

// The cloud makes the shop's own registration from a registration number that is a GSTIN that can
// exist. A number of GSTIN form (15 characters beginning with two digits) that is no GSTIN is refused
// with 422 and the field's reason, so no shop is left without the registration it meant to have; any
// other number registers a store that bills cash memos.
TEST_F(SyncDevicesTest, OnlyAValidGstinAsTheRegistrationNumberMakesTheShopsRegistration) {
    const struct {
        const char* registrationNo;
        const char* gstin; // the registration pulled, or none
        const char* state;
        const QString refusal; // the cloud's reason on "registration_no", or none
    } cases[] = {
        {"29AAGCS1234K1Z7", "29AAGCS1234K1Z7", "Karnataka", {}},
        {" 27aapfu0939f1zv ", "27AAPFU0939F1ZV", "Maharashtra", {}},
        {"27AAPFU0939F1ZA", nullptr, nullptr, GstValidationService::wrongCheckText},
        {"29AAGCS1234K1Z8", nullptr, nullptr, GstValidationService::wrongCheckText},
        {"39AAGCS1234K1Z7", nullptr, nullptr, GstValidationService::invalidFormText}, // no state 39
        {"27-AAPFU-0939F1", nullptr, nullptr, GstValidationService::invalidFormText},
        {"KA-BLR-TL-2024-00123", nullptr, nullptr, {}}, // a trade licence
        {"271234", nullptr, nullptr, {}},
        {"", nullptr, nullptr, {}},
    };
    int shop = 0;
    for (const auto& c : cases) {
        SyncDevice till{devcloud->baseUrl()};
        const QString owner = QStringLiteral("gstin%1-%2").arg(++shop).arg(email);
        const AuthResult registered =
            till.registerStore(owner, "Kaveri Stores", QString(), QString::fromLatin1(c.registrationNo));
        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(registered.success) << c.registrationNo;
            EXPECT_EQ(registered.message, c.refusal) << c.registrationNo;
            const QByteArray body =
                QStringLiteral(R"({"business_name":"Kaveri Stores","name":"Owner",)"
                               R"("email":"%1","password":"%2","registration_no":"%3"})")
                    .arg(owner, SyncDevice::password, QString::fromLatin1(c.registrationNo))
                    .toUtf8();
            const ApiResponse answer =
                QCoro::waitFor(ApiClient::instance().post("/auth/register", ApiBody::fromJsonText(body)));
            EXPECT_EQ(answer.statusCode(), 422) << c.registrationNo;
            const QJsonObject errors = answer.jsonObject().value_or(QJsonObject()).value("errors").toObject();
            EXPECT_EQ(errors.keys(), QStringList{"registration_no"}) << c.registrationNo;
            EXPECT_EQ(errors.value("registration_no").toArray().first().toString(), c.refusal);
            EXPECT_FALSE(till.signIn(owner).success) << "no account was made for " << c.registrationNo;
            continue;
        }
        ASSERT_TRUE(registered.success) << c.registrationNo << registered.message->toStdString();
        ASSERT_TRUE(pull().success) << c.registrationNo;
        const QList<RowMap> rows =
            till.db()->query("SELECT gstin, state_name, legal_name, is_active FROM gst_registrations");
        if (!c.gstin) {
            EXPECT_TRUE(rows.isEmpty()) << c.registrationNo;
            continue;
        }
        ASSERT_EQ(rows.size(), 1) << c.registrationNo;
        EXPECT_EQ(rows.first().value("gstin").toText(), QString::fromLatin1(c.gstin));
        EXPECT_EQ(rows.first().value("state_name").toText(), QString::fromLatin1(c.state));
        EXPECT_EQ(rows.first().value("legal_name").toText(), QStringLiteral("Kaveri Stores"));
        EXPECT_EQ(rows.first().value("is_active").toInteger(), 1);
    }
    shopA.activate();
}

// Another till's bills reach the GST reports: a pull that brings sales makes the loaded figures stale,
// and the reports page reads them again when it is shown, whatever started the pull.
TEST_F(SyncDevicesTest, APullThatBringsBillsMakesTheGstReportsStaleUntilTheirPageIsShown) {
    shopA.activate();
    const Product tea = CatalogueFixture::product("TEA", 20, 100, 5);
    ASSERT_TRUE(push().success);
    shopB.activate();
    ASSERT_TRUE(pull().success);
    ReportsProvider reports;
    QWidget page;
    BusinessDataHub::instance().showsHolder(&page, &reports);
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(reports.gstSummaryData().has_value());
    EXPECT_EQ(reports.gstSummaryData()->outwardTaxableValue, 0.0);

    shopA.activate();
    SaleFixture::cashSale({{tea, tea.batches.first(), 2}});
    ASSERT_TRUE(push().success);
    shopB.activate();
    const SyncResult pulled = pull();
    ASSERT_TRUE(pulled.success) << pulled.message.toStdString();
    EXPECT_TRUE(BusinessDataHub::instance().isStale(&reports));
    EXPECT_EQ(reports.gstSummaryData()->outwardTaxableValue, 0.0); // nothing read while hidden

    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !BusinessDataHub::instance().isStale(&reports); }, 5000));
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(reports.gstSummaryData().has_value());
    EXPECT_GT(reports.gstSummaryData()->outwardTaxableValue, 0.0);

    // A pull that brings no bill leaves the figures as they are.
    ASSERT_TRUE(pull().success);
    EXPECT_FALSE(BusinessDataHub::instance().isStale(&reports));
}

// A credit note's line goes to the cloud and on to the other device with the discount it carries: two
// of ten units whose line took 50.00 off carry 10.00, as the fixed discount's value and amount.
TEST_F(SyncDevicesTest, ACreditNoteLineReachesTheOtherDeviceWithTheDiscountItCarries) {
    shopA.activate();
    const Product soap = CatalogueFixture::product("SOAP", 20, 100, 18);
    SaleFixture::Bill bill;
    bill.lines = {{soap, soap.batches.first(), 10}};
    bill.discount = 50;
    ReturnFixture::returnLine(SaleFixture::make(bill), 0, 2);
    const SyncResult pushed = push();
    ASSERT_TRUE(pushed.success) << pushed.message.toStdString();

    shopB.activate();
    const SyncResult pulled = pull();
    ASSERT_TRUE(pulled.success) << pulled.message.toStdString();
    const QList<RowMap> lines = shopB.db()->query(
        "SELECT discount_type, discount_value, discount_amount, taxable_value FROM sales_return_items");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().value("discount_type").text(), "FIXED_AMOUNT");
    EXPECT_DOUBLE_EQ(lines.first().value("discount_value").real(), 10);
    EXPECT_DOUBLE_EQ(lines.first().value("discount_amount").real(), 10);
    EXPECT_DOUBLE_EQ(lines.first().value("taxable_value").real(), 190);
}

namespace {
// What a till shows of the whole shop: every row (deleted or not, with what the stock and the partners'
// answers rest on), the GST figures of every view, the stock value and the dues.
struct ShopFigures {
    QStringList rows;
    QStringList gst;
    double stockValue = 0;
    DuesKpiSummary dues;
};

ShopFigures shopFigures() {
    SqlConnection& db = *AppDatabase::instance().database();
    static const QHash<QString, QStringList> held{
        {"product_batches", {"product_id", "current_stock"}},
        {"partner_transfers", {"status", "source_batch_id", "quantity"}},
        {"inventory_movements", {"type", "batch_id", "quantity", "reference_id"}}};
    ShopFigures figures;
    for (const QString& table : SyncMergeEngine::mergeOrder()) {
        if (table == QLatin1String("gst_tax_rates"))
            continue; // each file seeds its own
        const bool deletes =
            !db.queryValue("SELECT 1 FROM pragma_table_info(?) WHERE name = 'deleted_at'", {table}).isNull();
        const QStringList columns = held.value(table);
        for (const RowMap& row :
             db.query(QStringLiteral("SELECT id, %1 AS deleted%3 FROM %2 ORDER BY id")
                          .arg(deletes ? QStringLiteral("deleted_at") : QStringLiteral("NULL"), table,
                               columns.isEmpty() ? QString() : ", " + columns.join(", ")))) {
            QString line = table + ' ' + row.value("id").toText() + ' ' + row.value("deleted").toText();
            for (const QString& column : columns)
                line += ' ' + row.value(column).toText();
            figures.rows << line;
        }
    }
    GstReportRepository gst;
    for (const QList<GstReconciliation::Heads>& group : GstReconciliation::groups(gst, QString(), QString()))
        for (const GstReconciliation::Heads& view : group)
            figures.gst << view.describe();
    figures.stockValue = DashboardRepository().getDashboardMetrics().stockValue;
    figures.dues = DuesRepository().getDuesKpiSummary();
    return figures;
}

void expectSameShop(const ShopFigures& here, const ShopFigures& there) {
    EXPECT_EQ(here.rows.join('\n').toStdString(), there.rows.join('\n').toStdString());
    EXPECT_EQ(here.gst.join('\n').toStdString(), there.gst.join('\n').toStdString());
    EXPECT_DOUBLE_EQ(here.stockValue, there.stockValue);
    EXPECT_DOUBLE_EQ(here.dues.totalReceivables, there.dues.totalReceivables);
    EXPECT_EQ(here.dues.receivableCount, there.dues.receivableCount);
    EXPECT_DOUBLE_EQ(here.dues.totalPayables, there.dues.totalPayables);
    EXPECT_EQ(here.dues.payableCount, there.dues.payableCount);
    EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
}
} // namespace

// A coffee deactivated after its sale and return, a customer after her credit bill, a supplier after his
// purchase, and a category and a unit with their product; pepper sent to a partner business, which
// accepted one transfer and rejected the other, answers the till has pulled (its stock back once): a new
// installation holds every row of the shop, live or deactivated, and shows the GST figures, stock value
// and dues of the till that made them, and its first push adds no row to that till. A till left by an
// older merge without the deactivated rows, and with the rows naming them set aside, mends at its next
// pull. Pages of the cloud's size and of one change each.
TEST_F(SyncDevicesTest, ANewTillHoldsTheDeactivatedRowsAndAllThatNamesThemAndAnOlderTillMends) {
    const QStringList pageSizes[] = {{}, {"--page-size", "1"}};
    int shop = 0;
    for (const QStringList& arguments : pageSizes) {
        SCOPED_TRACE(arguments.isEmpty() ? "pages of the cloud's size" : "one change a page");
        DevcloudRunner cloud;
        ASSERT_TRUE(cloud.start(arguments)) << cloud.errorString().toStdString();
        SyncDevice maker{cloud.baseUrl()};
        SyncDevice fresh{cloud.baseUrl()};
        const QString owner = QStringLiteral("deactivated%1-%2").arg(++shop).arg(email);
        ASSERT_TRUE(maker.registerStore(owner, "Malabar Spices", QString(), "29AAGCS1234K1Z7").success);
        clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
        const Category spices = CategoryRepository().create("Spices", std::nullopt);
        const Unit jar = UnitRepository().create("Jar", "jar");
        NewProduct draft = CatalogueFixture::draft("COFFEE");
        draft.category = QStringLiteral("Spices");
        draft.unit = QStringLiteral("Jar");
        draft.hsnCode = QStringLiteral("0901");
        draft.gstRate = 5;
        draft.sellingPrice = 600;
        draft.costPrice = 400;
        draft.openingStock = 15;
        const Product coffee = CatalogueFixture::create(draft);
        const Product pepper = CatalogueFixture::product("PEPPER", 20, 700, 5);
        const Customer customer = PurchaseFixture::customer("Anil Menon");
        const Supplier supplier = PurchaseFixture::supplier("Kochi Traders");
        const Sale bill =
            SaleFixture::cashSale({{pepper, pepper.batches.first(), 1}, {coffee, coffee.batches.first(), 2}});
        ReturnFixture::returnLine(bill, 1, 1);
        SaleFixture::creditSale({{coffee, coffee.batches.first(), 3}}, *customer.id);
        PurchaseFixture::creditBill(*supplier.id,
                                    {PurchaseFixture::intoBatch(coffee, coffee.batches.first(), 4, 380)});
        ASSERT_TRUE(push().success);
        clock.advanceSeconds(60);
        ProductRepository().deactivateProduct(*coffee.id);
        CustomerRepository().deactivate(*customer.id);
        SupplierRepository().deactivate(*supplier.id);
        CategoryRepository().deactivate(*spices.id);
        UnitRepository().deactivate(*jar.id);
        ASSERT_TRUE(push().success);

        SyncDevice partner{cloud.baseUrl()};
        ASSERT_TRUE(
            partner.registerStore(QStringLiteral("partner%1-%2").arg(shop).arg(email), "Kochi Wholesale")
                .success);
        maker.activate();
        PartnerProvider partners;
        const QString peppers = *pepper.batches.first().id;
        const QString accepted = PartnerTransfers::send(partners, "Kochi Wholesale", peppers, 2);
        const QString rejected = PartnerTransfers::send(partners, "Kochi Wholesale", peppers, 3);
        partner.activate();
        ASSERT_TRUE(pullToHead().success);
        ASSERT_TRUE(partners.acceptTransfer(accepted, 80, 110))
            << partners.error().value_or("").toStdString();
        PartnerTransfers::settle();
        ASSERT_TRUE(partners.rejectTransfer(rejected, "Damaged packing"))
            << partners.error().value_or("").toStdString();
        PartnerTransfers::settle();
        maker.activate();
        const SyncResult answers = pullToHead();
        ASSERT_TRUE(answers.success) << answers.message.toStdString();
        ASSERT_TRUE(push().success); // the restore
        SqlConnection& till = *maker.db();
        ASSERT_EQ(till.queryValue("SELECT group_concat(status, ' ') FROM (SELECT status FROM "
                                  "partner_transfers ORDER BY status)")
                      .toText(),
                  "accepted rejected");
        ASSERT_EQ(count(till, "SELECT COUNT(*) FROM inventory_movements WHERE type = 'transfer_out'"), 2);
        ASSERT_EQ(count(till, QStringLiteral("SELECT COUNT(*) FROM inventory_movements WHERE type = "
                                             "'transfer_restored' AND reference_id = '%1'")
                                  .arg(rejected)),
                  1);
        ASSERT_DOUBLE_EQ(
            till.queryValue("SELECT current_stock FROM product_batches WHERE id = ?", {peppers}).toDouble(-1),
            17);
        const ShopFigures made = shopFigures();
        ASSERT_GT(made.dues.receivableCount, 0);
        ASSERT_GT(made.dues.payableCount, 0);

        ASSERT_TRUE(fresh.signIn(owner).success);
        const SyncResult copied = QCoro::waitFor(SyncService::instance().pullEverything({}));
        ASSERT_TRUE(copied.success) << copied.message.toStdString();
        {
            SCOPED_TRACE("the new installation");
            expectSameShop(shopFigures(), made);
        }
        ASSERT_TRUE(push().success);
        maker.activate();
        ASSERT_TRUE(pullToHead().success);
        {
            SCOPED_TRACE("the first till after the new one's push");
            expectSameShop(shopFigures(), made);
        }
        fresh.activate();

        SqlConnection& db = *fresh.db();
        withTransaction(db, [&](SqlConnection& tx) {
            for (const auto& [table, id] : {std::pair{"products", *coffee.id},
                                            {"customers", *customer.id},
                                            {"suppliers", *supplier.id},
                                            {"categories", *spices.id},
                                            {"units", *jar.id}})
                leaveAsAnOlderMergeDid(tx, QLatin1String(table), id);
        });
        // The coffee's batch, its lines on both bills and the credit note, the credit bill, the purchase
        // and its line.
        ASSERT_EQ(SyncConflictRepository::instance().count(), 7);
        ASSERT_NE(shopFigures().stockValue, made.stockValue);
        const SyncResult pulled = pullToHead();
        ASSERT_TRUE(pulled.success) << pulled.message.toStdString();
        expectSameShop(shopFigures(), made);
    }
    shopA.activate(); // the seams must not outlive the tills of this test
}

// Till A renames the tea offline at 10:00, till B renames it at 10:30 and pushes, then A pushes: the
// cloud's latest is A's rename, with the older stamp. B, whose older merge left it without a deactivated
// coffee and with the coffee's rows set aside, is refilled one change a page; afterwards both tills and
// the cloud hold A's rename, and B holds the coffee and all that names it.
TEST_F(SyncDevicesTest, AnEditPushedLateEndsTheSameOnBothTillsAndTheCloudAfterARefill) {
    DevcloudRunner cloud;
    ASSERT_TRUE(cloud.start({"--page-size", "1"})) << cloud.errorString().toStdString();
    SyncDevice tillA{cloud.baseUrl()};
    SyncDevice tillB{cloud.baseUrl()};
    const QString owner = QStringLiteral("late-edit-") + email;
    ASSERT_TRUE(tillA.registerStore(owner, "Nilgiri Tea House").success);
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    const NewProduct teaDraft = CatalogueFixture::draft("TEA");
    const Product tea = CatalogueFixture::create(teaDraft);
    const Product coffee = CatalogueFixture::product("COFFEE", 20, 300, 5);
    SaleFixture::cashSale({{coffee, coffee.batches.first(), 2}});
    ASSERT_TRUE(push().success);
    ProductRepository().deactivateProduct(*coffee.id);
    ASSERT_TRUE(push().success);
    ASSERT_TRUE(tillB.signIn(owner).success);
    ASSERT_TRUE(pullToHead().success);

    const auto rename = [&](const QString& name) {
        ProductEdit edit;
        static_cast<ProductFields&>(edit) = teaDraft;
        edit.productId = *tea.id;
        edit.name = name;
        ProductRepository().updateProduct(edit);
    };
    tillA.activate();
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    rename("Tea (A, offline)");
    tillB.activate();
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(10, 30)));
    rename("Tea (B)");
    ASSERT_TRUE(push().success);
    tillA.activate();
    ASSERT_TRUE(push().success);
    ASSERT_TRUE(pullToHead().success);
    tillB.activate();
    ASSERT_TRUE(pullToHead().success);
    const QString nameSql = QStringLiteral("SELECT name FROM products WHERE id = '%1'").arg(*tea.id);
    ASSERT_EQ(tillB.db()->queryValue(nameSql).toText(), "Tea (A, offline)");

    withTransaction(*tillB.db(), [&](SqlConnection& tx) {
        leaveAsAnOlderMergeDid(tx, QStringLiteral("products"), *coffee.id);
    });
    ASSERT_GT(SyncConflictRepository::instance().count(), 0);
    const SyncResult refilled = pullToHead();
    ASSERT_TRUE(refilled.success) << refilled.message.toStdString();

    SqlConnection stored(QDir(cloud.dataFolder()).filePath(QStringLiteral("devcloud.db")));
    const QJsonObject cloudTea =
        QJsonDocument::fromJson(
            stored
                .queryValue("SELECT row_json FROM sync_rows WHERE table_name = 'products' "
                            "AND row_id = ?",
                            {*tea.id})
                .toText()
                .toUtf8())
            .object();
    EXPECT_EQ(cloudTea.value("name").toString(), "Tea (A, offline)");
    EXPECT_EQ(tillB.db()->queryValue(nameSql).toText(), "Tea (A, offline)");
    EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
    EXPECT_FALSE(
        tillB.db()
            ->queryValue(QStringLiteral("SELECT deleted_at FROM products WHERE id = '%1'").arg(*coffee.id))
            .isNull());
    EXPECT_EQ(
        count(*tillB.db(),
              QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE product_id = '%1'").arg(*coffee.id)),
        1);
    tillA.activate();
    EXPECT_EQ(tillA.db()->queryValue(nameSql).toText(), "Tea (A, offline)");
    shopA.activate(); // the seams must not outlive the tills of this test
}

// A till left by an older merge without a product deactivated elsewhere, and so owed a refill, runs it
// by itself once it is open and signed in, with no scheduled sync or F5, and within that first sync
// passes its old cursor and takes what another till sold after it, one change a page, although its
// history is longer than one pull's twenty pages. The dashboard, short until then, shows the shop's
// figures once it ends.
TEST_F(SyncDevicesTest, AnotherTillsFreshChangeReachesARefillingTillWithinItsFirstSync) {
    DevcloudRunner cloud;
    ASSERT_TRUE(cloud.start({"--page-size", "1"})) << cloud.errorString().toStdString();
    SyncDevice maker{cloud.baseUrl()};
    SyncDevice till{cloud.baseUrl()};
    const QString owner = QStringLiteral("refilling-%1").arg(email);
    ASSERT_TRUE(maker.registerStore(owner, "Malabar Spices", QString(), "29AAGCS1234K1Z7").success);
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    const Product coffee = CatalogueFixture::product("COFFEE", 15, 600, 5);
    const Customer customer = PurchaseFixture::customer("Anil Menon");
    SaleFixture::creditSale({{coffee, coffee.batches.first(), 3}}, *customer.id);
    writeUnits(*maker.db(), 40);
    ASSERT_TRUE(push().success);
    clock.advanceSeconds(60);
    ProductRepository().deactivateProduct(*coffee.id);
    ASSERT_TRUE(push().success);

    ASSERT_TRUE(till.signIn(owner).success);
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pullEverything({})).success);
    const qint64 oldCursor = SyncService::instance().getLastServerCursor();
    ASSERT_GT(oldCursor, 2 * SyncService::maxPullPages);
    withTransaction(*till.db(),
                    [&](SqlConnection& tx) { leaveAsAnOlderMergeDid(tx, "products", *coffee.id); });
    ASSERT_GT(SyncConflictRepository::instance().count(), 0);

    maker.activate();
    clock.advanceSeconds(60);
    const Product tea = CatalogueFixture::product("TEA", 10, 100, 5);
    SaleFixture::cashSale({{tea, tea.batches.first(), 2}});
    ASSERT_TRUE(push().success);
    const ShopFigures made = shopFigures();

    till.activate();
    DashboardProvider dashboard;
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(dashboard.metrics().has_value());
    ASSERT_NE(dashboard.metrics()->stockValue, made.stockValue);
    QCoro::waitFor(FirstSync::instance().start());
    EXPECT_EQ(FirstSync::instance().state(), FirstSync::State::idle)
        << FirstSync::instance().message().toStdString();
    EXPECT_GT(SyncService::instance().getLastServerCursor(), oldCursor);
    expectSameShop(shopFigures(), made);
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(dashboard.metrics().has_value());
    EXPECT_DOUBLE_EQ(dashboard.metrics()->stockValue, made.stockValue);
    shopA.activate(); // the seams must not outlive the tills of this test
}

// The page that holds the last changes before a refill's old cursor and the first ones after it is
// taken as two: the changes up to the old cursor as a refill page, which leaves a row the file held as
// it is, then the rest as any page. The till's rename not yet pushed stays, though the cloud's page also
// brings that product's older version, and another till's fresh change follows straight after.
TEST_F(SyncDevicesTest, ARefillsLastPageChangesNoRowTheFileHeldThoughItReachesPastTheOldCursor) {
    DevcloudRunner cloud;
    ASSERT_TRUE(cloud.start()) << cloud.errorString().toStdString();
    SyncDevice maker{cloud.baseUrl()};
    SyncDevice till{cloud.baseUrl()};
    const QString owner = QStringLiteral("straddle-") + email;
    ASSERT_TRUE(maker.registerStore(owner, "Nilgiri Tea House").success);
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    const NewProduct teaDraft = CatalogueFixture::draft("TEA");
    const Product tea = CatalogueFixture::create(teaDraft);
    const Product coffee = CatalogueFixture::product("COFFEE", 20, 300, 5);
    SaleFixture::cashSale({{coffee, coffee.batches.first(), 2}});
    writeUnits(*maker.db(), 3);
    ASSERT_TRUE(push().success);
    clock.advanceSeconds(60);
    ProductRepository().deactivateProduct(*coffee.id);
    ASSERT_TRUE(push().success);

    ASSERT_TRUE(till.signIn(owner).success);
    ASSERT_TRUE(pullToHead().success);
    const qint64 oldCursor = SyncService::instance().getLastServerCursor();
    clock.advanceSeconds(60);
    ProductEdit edit;
    static_cast<ProductFields&>(edit) = teaDraft;
    edit.productId = *tea.id;
    edit.name = QStringLiteral("Tea (renamed here, not pushed)");
    ProductRepository().updateProduct(edit);
    const qint64 unpushed = SyncOutboxRepository::instance().pendingCount();
    ASSERT_GT(unpushed, 0);
    withTransaction(*till.db(),
                    [&](SqlConnection& tx) { leaveAsAnOlderMergeDid(tx, "products", *coffee.id); });

    maker.activate();
    clock.advanceSeconds(60);
    writeUnits(*maker.db(), 1, 100);
    ASSERT_TRUE(push().success);

    till.activate();
    const SyncResult refilled = pull();
    ASSERT_TRUE(refilled.success) << refilled.message.toStdString();
    EXPECT_GT(SyncService::instance().getLastServerCursor(), oldCursor);
    const QString nameSql = QStringLiteral("SELECT name FROM products WHERE id = '%1'").arg(*tea.id);
    EXPECT_EQ(till.db()->queryValue(nameSql).toText(), "Tea (renamed here, not pushed)");
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), unpushed);
    EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
    EXPECT_EQ(count(*till.db(), "SELECT COUNT(*) FROM units WHERE id = 'U00100'"), 1);
    EXPECT_EQ(
        count(*till.db(),
              QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE product_id = '%1'").arg(*coffee.id)),
        1);
    shopA.activate(); // the seams must not outlive the tills of this test
}

/*
 * Checks how PurchaseProvider records bills, keeps its filtered list and totals, and reports
 * errors. Bills enter in two ways: addPurchase records one and reloads the list, while syncedBill
 * writes a row that the provider does not see until its next load. The tests use that gap to tell
 * whether a reload took place. A failed call leaves the list as it was and puts the reason in
 * error(), and the BusinessDataHub can make the provider reload or empty itself.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/purchase/data/new_purchase.h"
#include "features/purchase/presentation/providers/purchase_provider.h"
#include "stock_rows.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"

#include <QSignalSpy>

namespace {
class PurchaseProviderTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
        supplierId = *PurchaseFixture::supplier(QStringLiteral("Gupta Traders")).id;
        // The product is kept as it was at this point. It needs at least one batch, because bill()
        // takes the first.
        oil = StockRows::product(QStringLiteral("OIL"), 18);
    }

    // One unit costs 100 plus 18% GST, so a bill comes to 118 for one and 236 for two. The values
    // are positional and must follow the order of NewPurchase.
    NewPurchase bill(const QString& number, double quantity = 1) {
        return NewPurchase{supplierId,
                           {PurchaseFixture::intoBatch(oil, oil.batches.first(), quantity, 100)},
                           QStringLiteral("cash"),
                           QStringLiteral("₹"),
                           std::nullopt,
                           number};
    }

    // A bill that arrives from the cloud with the given status.
    void syncedBill(const QString& number, const QString& status) {
        // The number doubles as the id, so it must be unique within a test. A created_at of 1 puts
        // the bill behind those recorded under the fixture's clock, and it has no lines.
        db->execute(QStringLiteral("INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, "
                                   "total_amount, base_amount, tax_amount, status, created_at) VALUES "
                                   "(?, ?, ?, '2026-01-01', 10, 10, 0, ?, 1)"),
                    {number, supplierId, number, status});
    }

    static QStringList numbers(const PurchaseProvider& provider) {
        QStringList list;
        for (const PurchaseWithDetails& p : provider.purchases())
            list.append(p.purchase.invoiceNumber);
        return list;
    }

    std::shared_ptr<SqlConnection> db;
    QString supplierId;
    Product oil;
};
} // namespace

TEST_F(PurchaseProviderTest, RecordsReloadsAndCountsTheListedBills) {
    PurchaseProvider provider;
    EXPECT_TRUE(provider.purchases().isEmpty());
    EXPECT_EQ(provider.statusFilter(), QStringLiteral("all"));
    EXPECT_EQ(provider.searchQuery(), QString());

    const std::optional<Purchase> recorded = provider.addPurchase(bill(QStringLiteral("GT-1"), 2));
    ASSERT_TRUE(recorded.has_value());
    EXPECT_DOUBLE_EQ(recorded->totalAmount, 236);
    EXPECT_EQ(numbers(provider), QStringList{"GT-1"});
    syncedBill(QStringLiteral("SYNC-1"), QStringLiteral("pending"));
    // Recording GT-2 reloads the list, and that also brings in SYNC-1, which was written to the
    // database unnoticed. The pending count of 1 below depends on it.
    ASSERT_TRUE(provider.addPurchase(bill(QStringLiteral("GT-2"))));
    EXPECT_EQ(provider.completedPurchasesCount(), 2);
    EXPECT_EQ(provider.pendingPurchasesCount(), 1);
    EXPECT_DOUBLE_EQ(provider.totalPurchasesAmount(), 236 + 118 + 10);

    // The figures follow the filters.
    provider.setStatusFilter(QStringLiteral("pending"));
    EXPECT_EQ(numbers(provider), QStringList{"SYNC-1"});
    // The counts and the total cover the listed bills, not the stored ones, so the two completed
    // bills drop out under this filter.
    EXPECT_EQ(provider.completedPurchasesCount(), 0);
    EXPECT_DOUBLE_EQ(provider.totalPurchasesAmount(), 10);
    provider.setStatusFilter(QStringLiteral("all"));
    provider.setSearchQuery(QStringLiteral("gt-2"));
    EXPECT_EQ(provider.searchQuery(), QStringLiteral("gt-2"));
    EXPECT_EQ(numbers(provider), QStringList{"GT-2"});
    EXPECT_DOUBLE_EQ(provider.totalPurchasesAmount(), 118);
}

TEST_F(PurchaseProviderTest, ARefusedBillAnswersNoneWithTheReasonAndKeepsTheList) {
    PurchaseProvider provider;
    ASSERT_TRUE(provider.addPurchase(bill(QStringLiteral("GT-1"))));
    // Stored but not yet loaded: if a refused bill caused a reload, this one would appear in the
    // list and the checks below would fail.
    syncedBill(QStringLiteral("SYNC-1"), QStringLiteral("completed"));

    struct Case {
        const char* label;
        NewPurchase input;
        QString error;
    };
    NewPurchase noSupplier = bill(QStringLiteral("GT-2"));
    noSupplier.supplierId.clear();
    const QList<Case> cases{
        {"refusal", noSupplier,
         "Failed to record purchase: Exception: Supplier is strictly required for purchase bills."},
        {"duplicate", bill(QStringLiteral("GT-1")),
         "Failed to record purchase: Exception: A bill numbered \"GT-1\" is already recorded."},
    };
    for (const Case& c : cases) {
        // A new spy for each case counts one call only: a refusal must announce itself exactly
        // once, so that its error gets shown.
        QSignalSpy spy(&provider, &PurchaseProvider::changed);
        EXPECT_FALSE(provider.addPurchase(c.input).has_value()) << c.label;
        EXPECT_EQ(provider.error(), c.error) << c.label;
        EXPECT_EQ(spy.count(), 1) << c.label;
        EXPECT_EQ(numbers(provider), QStringList{"GT-1"}) << c.label; // not reloaded
    }

    // The trigger makes the ledger write fail, so the refusal comes from the database while the
    // bill is being recorded. Its text reaches error() without the "Exception: " that the other
    // two carry.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ledger_entries "
                               "BEGIN SELECT RAISE(ABORT, 'ledger unavailable'); END"));
    EXPECT_FALSE(provider.addPurchase(bill(QStringLiteral("GT-3"))).has_value());
    EXPECT_EQ(provider.error(), QStringLiteral("Failed to record purchase: ledger unavailable"));

    provider.loadPurchases();
    EXPECT_FALSE(provider.error().has_value());
    // The load clears the error and picks up SYNC-1. GT-3 is absent, so the failed ledger write
    // left no bill behind.
    EXPECT_EQ(numbers(provider), (QStringList{"GT-1", "SYNC-1"}));
}

TEST_F(PurchaseProviderTest, ReloadsAfterAPullAndAFailedLoadKeepsTheList) {
    PurchaseProvider provider;
    syncedBill(QStringLiteral("SYNC-1"), QStringLiteral("completed"));
    // The provider was built before the bill was written and loadPurchases is not called here, so
    // the bill can only arrive through the hub.
    BusinessDataHub::instance().reloadAll();
    EXPECT_EQ(numbers(provider), QStringList{"SYNC-1"});

    // Without its table of lines the load has to fail. Only the start of the message is compared,
    // as the rest is the database's own wording.
    db->execute(QStringLiteral("ALTER TABLE purchase_items RENAME TO purchase_items_gone"));
    provider.loadPurchases();
    EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Failed to load purchases: ")));
    // The loading flag must fall after a failure as well, or the provider would look busy for
    // good.
    EXPECT_FALSE(provider.isLoading());
    EXPECT_EQ(numbers(provider), QStringList{"SYNC-1"});

    // Unlike a failed load, a sign-out empties the list at once. This cannot come from a reload,
    // which would still fail while the table is renamed.
    BusinessDataHub::instance().announceSignedOut();
    EXPECT_TRUE(provider.purchases().isEmpty());
}

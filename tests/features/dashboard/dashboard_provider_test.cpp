/*
 * Checks the dashboard's figures against rows inserted directly into the database tables. A test
 * fills the tables first and creates the provider afterwards, because creating it is what starts
 * the first load; it then waits for the database reads before looking at metrics(). The clock is
 * fixed at 15 May 2026, so the month's figures cover May 2026. The last test breaks the schema
 * between two loads to see what a failed refresh leaves behind.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"

namespace {
// Rows written straight into the file: the figures are read-only queries over whatever the writers
// left there, including rows a writer would never leave (deleted batches of live products and so on).
class DashboardProviderTest : public PlatformFixture {
protected:
    // The base set-up runs first because the clock and the database are used right after it. The
    // time is fixed before any provider exists, so no load can see the real date.
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
        db = AppDatabase::instance().database();
    }

    // A row counts as deleted when deleted_at is not null, so a live product gets SqlValue(). The
    // sku is built from the id, which keeps it distinct as long as the ids are.
    void product(const QString& id, const QString& name, bool deleted = false) {
        db->insert(QStringLiteral("products"), RowMap{{"id", id},
                                                      {"name", name},
                                                      {"sku", QStringLiteral("SKU-") + id},
                                                      {"deleted_at", deleted ? SqlValue(1) : SqlValue()}});
    }
    // A null reorder level is stored as 0.0, not as NULL, so passing SqlValue() means "level zero"
    // here. Stock may be negative.
    void batch(const QString& productId, double stock, double cost, const SqlValue& reorder,
               bool deleted = false) {
        db->insert(QStringLiteral("product_batches"),
                   RowMap{{"id", QStringLiteral("B%1").arg(++_seq)},
                          {"product_id", productId},
                          {"batch_number", "b"},
                          {"cost_price", cost},
                          {"current_stock", stock},
                          {"reorder_level", reorder.isNull() ? SqlValue(0.0) : reorder},
                          {"deleted_at", deleted ? SqlValue(1) : SqlValue()}});
    }
    // The id doubles as the invoice number and is returned so that line() can attach items to the
    // sale. The date is ISO text, and the whole total is booked as base amount with no tax.
    QString sale(const QString& date, double total, bool deleted = false) {
        const QString id = QStringLiteral("S%1").arg(++_seq);
        db->insert(QStringLiteral("sales"), RowMap{{"id", id},
                                                   {"invoice_number", id},
                                                   {"sale_date", date},
                                                   {"total_amount", total},
                                                   {"base_amount", total},
                                                   {"tax_amount", 0.0},
                                                   {"deleted_at", deleted ? SqlValue(1) : SqlValue()}});
        return id;
    }
    // The unit price is worked out from the subtotal, for example 100 / 10 = 10, so qty must not
    // be zero. Nothing here updates the sale's own total.
    void line(const QString& saleId, const QString& productId, double qty, double subtotal,
              bool deleted = false) {
        db->insert(QStringLiteral("sale_items"), RowMap{{"id", QStringLiteral("L%1").arg(++_seq)},
                                                        {"sale_id", saleId},
                                                        {"product_id", productId},
                                                        {"quantity", qty},
                                                        {"unit_price", subtotal / qty},
                                                        {"subtotal", subtotal},
                                                        {"deleted_at", deleted ? SqlValue(1) : SqlValue()}});
    }

    std::shared_ptr<SqlConnection> db;
    // One counter serves batches, sales and lines; the prefixes B, S and L tell their ids apart.
    // GoogleTest builds a new fixture object for each test, so it starts from 0 again.
    int _seq = 0;
};
} // namespace

TEST_F(DashboardProviderTest, EmptyFileGivesZerosAndEmptyLists) {
    DashboardProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    // Having no rows must still produce a metrics value. The check is fatal because the lines
    // below dereference the optional.
    ASSERT_TRUE(provider.metrics().has_value());
    EXPECT_FALSE(provider.isLoading());
    EXPECT_EQ(provider.metrics()->monthSales, 0.0);
    EXPECT_EQ(provider.metrics()->stockValue, 0.0);
    EXPECT_EQ(provider.metrics()->productCount, 0);
    EXPECT_TRUE(provider.metrics()->lowStockProducts.isEmpty());
    EXPECT_TRUE(provider.metrics()->topSellingProducts.isEmpty());
}

TEST_F(DashboardProviderTest, MonthTotalsStockValueAndCounts) {
    // The first and the last day of May both belong to the month: 100 + 18.5 = 118.5, with the
    // April sale and the deleted one left out.
    sale(QStringLiteral("2026-05-01"), 100.0);
    sale(QStringLiteral("2026-05-31"), 18.5);
    sale(QStringLiteral("2026-04-30"), 1000.0);      // last day of the previous month
    sale(QStringLiteral("2026-05-10"), 500.0, true); // deleted
    db->insert(QStringLiteral("suppliers"), RowMap{{"id", "SUP"}, {"name", "s"}, {"phone", "1"}});
    db->insert(QStringLiteral("purchases"), RowMap{{"id", "P1"},
                                                   {"supplier_id", "SUP"},
                                                   {"invoice_number", "P1"},
                                                   {"purchase_date", "2026-05-02"},
                                                   {"total_amount", 236.0},
                                                   {"base_amount", 200.0},
                                                   {"tax_amount", 36.0}});
    product(QStringLiteral("A"), QStringLiteral("Rice"));
    product(QStringLiteral("D"), QStringLiteral("Gone"), true);
    batch(QStringLiteral("A"), 10, 2.5, SqlValue());
    batch(QStringLiteral("A"), -2, 2.5, SqlValue());        // negative stock lowers the value
    batch(QStringLiteral("D"), 4, 10.0, SqlValue());        // live batch of a deleted product still counts
    batch(QStringLiteral("A"), 100, 9.0, SqlValue(), true); // deleted batch does not
    db->insert(QStringLiteral("customers"), RowMap{{"id", "C1"}, {"name", "c"}, {"phone", "1"}});
    // deleted_at is 5 here and 1 elsewhere: it is being set at all that takes the customer out of
    // the count, not one particular value.
    db->insert(QStringLiteral("customers"),
               RowMap{{"id", "C2"}, {"name", "c"}, {"phone", "1"}, {"deleted_at", 5}});

    DashboardProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    const DashboardMetrics& m = *provider.metrics();
    EXPECT_DOUBLE_EQ(m.monthSales, 118.5);
    // The purchase counts with its tax, 200 + 36 = 236, not with its base amount.
    EXPECT_DOUBLE_EQ(m.monthPurchases, 236.0);
    // Rice gives (10 - 2) * 2.5 = 20 and the batch of the deleted product 4 * 10 = 40, so 60 in
    // all. The deleted batch would have added another 900.
    EXPECT_DOUBLE_EQ(m.stockValue, 8 * 2.5 + 40.0);
    EXPECT_EQ(m.customerCount, 1);
    EXPECT_EQ(m.productCount, 1);
}

TEST_F(DashboardProviderTest, LowStockUsesLiveBatchesAndTheHighestReorderLevel) {
    product(QStringLiteral("N"), QStringLiteral("No batch")); // stock 0, level 5: low
    product(QStringLiteral("E"), QStringLiteral("Edge"));     // 4 + 1 = 5 at level max(3, 5) = 5: low
    batch(QStringLiteral("E"), 4, 1, SqlValue(3.0));
    batch(QStringLiteral("E"), 1, 1, SqlValue(5.0));
    product(QStringLiteral("F"), QStringLiteral("Fine")); // 6 above 5: not low
    batch(QStringLiteral("F"), 5, 1, SqlValue(3.0));
    batch(QStringLiteral("F"), 1, 1, SqlValue(5.0));
    product(QStringLiteral("X"),
            QStringLiteral("Deleted batch only")); // its deleted batch counts for nothing
    batch(QStringLiteral("X"), 50, 1, SqlValue(80.0), true);
    // These ten hold 1.0 to 1.9 against a level of 5, so there are more low products than the list
    // has room for. Lowest stock first, the two products at 0 and M0 to M7 fill it.
    for (int i = 0; i < 10; ++i) {
        product(QStringLiteral("M%1").arg(i), QStringLiteral("Many %1").arg(i));
        batch(QStringLiteral("M%1").arg(i), 1 + i * 0.1, 1, SqlValue(5.0));
    }

    DashboardProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    const auto& low = provider.metrics()->lowStockProducts;
    ASSERT_EQ(low.size(), 10);
    // "No batch" and "Deleted batch only" both stand at stock 0 with the level of 5 used when
    // there is no live batch, so the check holds whichever of them comes first.
    EXPECT_EQ(low.first().total_stock, 0.0);
    EXPECT_EQ(low.first().min_stock_level, 5.0);
    QStringList names;
    for (const auto& p : low)
        names << p.name;
    EXPECT_TRUE(names.contains(QStringLiteral("No batch")));
    EXPECT_TRUE(names.contains(QStringLiteral("Deleted batch only")));
    EXPECT_FALSE(
        names.contains(QStringLiteral("Edge"))); // stock 5 is the highest of the twelve low ones: cut
    EXPECT_FALSE(names.contains(QStringLiteral("Fine")));
}

TEST_F(DashboardProviderTest, TopSellersSumLiveLinesOverAllTime) {
    // The sale is six years before the fixed clock and has a total of 0, so the quantities and
    // revenue below can come only from its lines, with no limit on the date.
    const QString old = sale(QStringLiteral("2020-01-01"), 0);
    for (int i = 0; i < 6; ++i)
        product(QStringLiteral("P%1").arg(i), QStringLiteral("Product %1").arg(i));
    // The two live lines add up to 15 units and 150 in revenue; counting the deleted one would
    // give 115 and 1150.
    line(old, QStringLiteral("P0"), 10, 100);
    line(old, QStringLiteral("P0"), 5, 50);
    line(old, QStringLiteral("P0"), 100, 1000, true);
    // Product i sells i units, so after product 0 come 5, 4, 3 and 2, and the fifth and last place
    // goes to product 2.
    for (int i = 1; i < 6; ++i)
        line(old, QStringLiteral("P%1").arg(i), i, i * 10.0);

    DashboardProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    const auto& top = provider.metrics()->topSellingProducts;
    ASSERT_EQ(top.size(), 5);
    EXPECT_EQ(top.first().name, QStringLiteral("Product 0"));
    EXPECT_EQ(top.first().totalQuantity, 15.0);
    EXPECT_EQ(top.first().totalRevenue, 150.0);
    EXPECT_EQ(top.last().name, QStringLiteral("Product 2")); // product 1 sold least and is cut
}

TEST_F(DashboardProviderTest, FailedRefreshKeepsThePreviousFiguresWithTheErrorText) {
    sale(QStringLiteral("2026-05-01"), 10.0);
    DashboardProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    // The first load has already succeeded, so dropping the table makes only the next one fail,
    // with an error text that names the table.
    db->executeScript(QStringLiteral("DROP TABLE sale_items"));
    int notifications = 0;
    // Connected after the first load, so the two notifications expected below both belong to
    // refreshMetrics().
    QObject::connect(&provider, &DashboardProvider::changed, [&] { ++notifications; });
    provider.refreshMetrics();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(notifications, 2);
    ASSERT_TRUE(provider.errorMessage().has_value());
    EXPECT_TRUE(provider.errorMessage()->startsWith(QStringLiteral("Failed to load dashboard analytics: ")));
    EXPECT_TRUE(provider.errorMessage()->contains(QStringLiteral("sale_items")));
    EXPECT_EQ(provider.metrics()->monthSales, 10.0);
}

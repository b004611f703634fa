/*
 * Checks which bills PurchaseRepository lists, in what order, and which supplier name, lines and
 * batch numbers come with them. SetUp builds the same bills for each test: three are recorded as
 * purchases with the clock moved on between them, and the rest are inserted as plain SQL rows that
 * lack a name, a batch or a live record. The tests then only read. They pick bills by position,
 * with SYNC-1 first and GT-100 last, so a bill added to SetUp shifts what they look at.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/party/data/party_fields.h"
#include "features/purchase/data/purchase_repository.h"
#include "features/supplier/data/supplier_repository.h"
#include "stock_rows.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"

#include <QDateTime>

namespace {
class PurchaseListingTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // With a fixed start the bills fall one second apart, at 10:30:00, 10:30:01 and 10:30:02.
        // The synced bill is stamped one second after the last, so it must head the list although
        // its purchase_date is the day before.
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        db = AppDatabase::instance().database();

        const Supplier gupta = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"));
        anandId = *PurchaseFixture::supplier(QStringLiteral("Anand Stores")).id;
        const Product rice = StockRows::product(QStringLiteral("RICE"), 5);
        const Product oil = StockRows::product(QStringLiteral("OIL"), 18);
        PurchaseFixture::cashBill(
            *gupta.id,
            {PurchaseFixture::newBatch(rice, "R-2", 1, 40), PurchaseFixture::newBatch(oil, "O-2", 1, 80)},
            QStringLiteral("GT-100"));
        clock.advanceMs(1000);
        // A bill on credit is listed as completed like the cash ones, so the status filter does
        // not separate paid from unpaid.
        PurchaseFixture::creditBill(anandId, {PurchaseFixture::newBatch(rice, "R-3", 2, 40)},
                                    QStringLiteral("AS-7"));
        clock.advanceMs(1000);
        PurchaseFixture::cashBill(*gupta.id, {PurchaseFixture::newBatch(oil, "O-3", 1, 80)},
                                  QStringLiteral("GT-101"));

        // The master is renamed after the bills: they keep the name they were billed under.
        PartyFields renamed;
        renamed.name = QStringLiteral("Gupta & Sons");
        renamed.phone = QStringLiteral("9800000000");
        SupplierRepository().update(*gupta.id, renamed);

        // From the cloud: a pending bill without a name snapshot, with one live and one removed line.
        db->execute(QStringLiteral("INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, "
                                   "total_amount, base_amount, tax_amount, created_at) VALUES "
                                   "('P-SYNC', ?, 'SYNC-1', '2026-03-14', 50, 50, 0, ?)"),
                    {anandId, clock.nowMs() + 1000});
        // I2 carries a deleted_at, so only I1 may come back with the bill. Neither line names a
        // batch, which the last test relies on.
        db->execute(
            QStringLiteral("INSERT INTO purchase_items (id, purchase_id, product_id, quantity, unit_price, "
                           "subtotal, deleted_at) VALUES ('I1', 'P-SYNC', ?, 1, 50, 50, NULL), "
                           "('I2', 'P-SYNC', ?, 9, 9, 81, 5)"),
            {*rice.id, *rice.id});
        // Removed, and one whose supplier never reached this file: neither is listed.
        db->execute(
            QStringLiteral("INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, "
                           "total_amount, base_amount, tax_amount, status, created_at, deleted_at) VALUES "
                           "('P-DEL', ?, 'GT-DEL', '2026-03-15', 1, 1, 0, 'completed', 1, 2)"),
            {anandId});
        db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db->execute(
            QStringLiteral("INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, "
                           "total_amount, base_amount, tax_amount, status, created_at) VALUES "
                           "('P-GHOST', 'GHOST', 'GT-GHOST', '2026-03-15', 1, 1, 0, 'completed', 1)"));
        // Turning the check on again does not test rows already stored, so P-GHOST stays in place
        // while later writes are checked.
        db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    }

    // Invoice numbers in the order listed, so one comparison covers both the selection and the
    // sorting.
    QStringList numbers(const QList<PurchaseWithDetails>& purchases) {
        QStringList list;
        for (const PurchaseWithDetails& p : purchases)
            list.append(p.purchase.invoiceNumber);
        return list;
    }

    // Null until SetUp fills it, whereas the repository below is constructed with the fixture,
    // before SetUp runs.
    std::shared_ptr<SqlConnection> db;
    QString anandId;
    PurchaseRepository repository;
};
} // namespace

TEST_F(PurchaseListingTest, SearchAndStatusNarrowTheLiveBillsNewestFirst) {
    struct Case {
        const char* search;
        const char* status;
        QStringList expected;
    };
    // An empty status means the same as "all", and spaces around either filter are ignored. The
    // search ignores case and matches inside a number, so " gt-10 " finds GT-100 and GT-101. GHOST
    // finds nothing although the number GT-GHOST contains it, because that bill has no supplier
    // record.
    const QList<Case> cases{
        {"", "all", {"SYNC-1", "GT-101", "AS-7", "GT-100"}},
        {"", "", {"SYNC-1", "GT-101", "AS-7", "GT-100"}},
        {" ", " completed ", {"GT-101", "AS-7", "GT-100"}},
        {"", "pending", {"SYNC-1"}},
        {" gt-10 ", "all", {"GT-101", "GT-100"}},
        {"Sons", "all", {"GT-101", "GT-100"}},    // the supplier's current name
        {"Traders", "all", {"GT-101", "GT-100"}}, // the name on the bill
        {"anand", "completed", {"AS-7"}},
        {"GHOST", "all", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            numbers(repository.getPurchases(QString::fromLatin1(c.search), QString::fromLatin1(c.status))),
            c.expected)
            << "search \"" << c.search << "\" status \"" << c.status << "\"";
}

TEST_F(PurchaseListingTest, EachBillComesWithItsSupplierNameAndLiveLinesInWrittenOrder) {
    const QList<PurchaseWithDetails> purchases = repository.getPurchases({}, QStringLiteral("all"));
    // Stops the test here if the count is off, before the fixed positions below are used on a
    // shorter list.
    ASSERT_EQ(purchases.size(), 4);
    const PurchaseWithDetails& synced = purchases[0];
    // This bill has no name of its own, so the name comes from the supplier's record.
    EXPECT_EQ(synced.supplierName, QStringLiteral("Anand Stores"));
    // The insert gave no status, and a bill without one reads as pending.
    EXPECT_EQ(synced.purchase.status, QStringLiteral("pending"));
    ASSERT_EQ(synced.items.size(), 1);
    EXPECT_DOUBLE_EQ(synced.items[0].item.subtotal, 50);

    const PurchaseWithDetails& first = purchases[3];
    // The supplier is called Gupta & Sons by now, but the name kept on the bill wins.
    EXPECT_EQ(first.supplierName, QStringLiteral("Gupta Traders"));
    EXPECT_EQ(first.purchase.status, QStringLiteral("completed"));
    ASSERT_EQ(first.items.size(), 2);
    EXPECT_DOUBLE_EQ(first.items[0].item.unitPrice, 40);
    EXPECT_DOUBLE_EQ(first.items[1].item.unitPrice, 80);
    // 80 plus 18% is 80 + 14.40 = 94.40. The rice line is 40 plus 5%, or 42, which brings the bill
    // to 136.40.
    EXPECT_DOUBLE_EQ(first.items[1].item.totalAmount, 94.4);
    EXPECT_DOUBLE_EQ(first.purchase.totalAmount, 136.4);
}

TEST_F(PurchaseListingTest, EachLineComesWithItsProductNameAndBatchNumber) {
    const QList<PurchaseWithDetails> purchases = repository.getPurchases({}, QStringLiteral("all"));
    ASSERT_EQ(purchases.size(), 4);
    const PurchaseWithDetails& first = purchases[3];
    ASSERT_EQ(first.items.size(), 2);
    EXPECT_EQ(first.items[0].productName, QStringLiteral("Product RICE"));
    EXPECT_EQ(first.items[0].batchNumber, QStringLiteral("R-2"));
    EXPECT_EQ(first.items[1].productName, QStringLiteral("Product OIL"));
    EXPECT_EQ(first.items[1].batchNumber, QStringLiteral("O-2"));
    // A line from the cloud whose batch never reached this file still reads as a line.
    ASSERT_EQ(purchases[0].items.size(), 1);
    // The line has no batch to look up. A lookup that insisted on one would drop the line from the
    // bill, so a fixed text takes the place of the number.
    EXPECT_EQ(purchases[0].items[0].productName, QStringLiteral("Product RICE"));
    EXPECT_EQ(purchases[0].items[0].batchNumber, QStringLiteral("Unknown Batch"));
}

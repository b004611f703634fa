/*
 * Exercises the dues provider against a real database: bills are written through fixtures or other
 * providers, the provider reads them asynchronously, and its lists, totals and error are compared.
 * Each read has to be drained with waitForDatabaseReads before the lists are checked, because a
 * load is only started by construction, a new search, a settlement or a reload. The later tests
 * cover what survives a refused settlement or a failed load, and how BusinessDataHub delays a
 * reload until the widget tied to the provider is shown.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/dues/presentation/providers/dues_provider.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/purchase/data/new_purchase.h"
#include "features/purchase/presentation/providers/purchase_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/sale_fixture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

namespace {
class DuesProviderTest : public PlatformFixture {
protected:
    // The base SetUp has to run first, since the database and the catalogue rows are used right
    // after it. The product sells at 100 without tax, so the expected figures are plain multiples
    // of 100.
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
        product = CatalogueFixture::product(QStringLiteral("RICE"), 100, 100, 0);
        asha = *PurchaseFixture::customer(QStringLiteral("Asha Stores")).id;
        gupta = *PurchaseFixture::supplier(QStringLiteral("Gupta Traders")).id;
    }

    QList<PosCartItem> line(int quantity = 1) {
        return {PosCartItem{product, product.batches.first(), quantity}};
    }

    // A missing customerId makes a walk-in sale. A missing paid amount means paid in full, whereas
    // 0 leaves the whole bill due, so the two must not be swapped.
    Sale sale(const std::optional<QString>& customerId, std::optional<double> paid, int quantity = 1) {
        SaleFixture::Bill bill;
        bill.lines = line(quantity);
        bill.customerId = customerId;
        bill.paidAmount = paid;
        return SaleFixture::make(bill);
    }

    // One unit at 100, so the due is 100 minus paid: paying 40 leaves 60 and paying 100 leaves
    // nothing open.
    Purchase purchase(const QString& number, double paid) {
        PurchaseFixture::Bill bill;
        bill.supplierId = gupta;
        bill.lines = {PurchaseFixture::intoBatch(product, product.batches.first(), 1, 100)};
        bill.paidAmount = paid;
        bill.invoiceNumber = number;
        return PurchaseFixture::make(bill);
    }

    // Customer invoices come before supplier invoices, each in the provider's own order, so
    // comparing with a literal list checks the sorting as well as the membership.
    static QStringList invoices(const DuesProvider& provider) {
        QStringList list;
        for (const CustomerDueItem& item : provider.customerDues())
            list.append(item.invoice_number);
        for (const SupplierDueItem& item : provider.supplierDues())
            list.append(item.invoice_number);
        return list;
    }

    std::shared_ptr<SqlConnection> db;
    Product product;
    QString asha;
    QString gupta;
};
} // namespace

TEST_F(DuesProviderTest, ListsOpenBillsNewestFirstWithTheirPartyAndSearchesThem) {
    sale(asha, std::nullopt); // paid in full: not open
    const Sale walkIn = sale(std::nullopt, 30);
    // Without this step both sales would carry the same time and newest first would not decide
    // between them.
    clock.advanceSeconds(5);
    const Sale credit = sale(asha, 0, 2);
    const Sale tiny = sale(asha, 0);
    // Written straight to the row to get a remainder that is above zero yet too small to count as
    // an open bill.
    db->execute(QStringLiteral("UPDATE sales SET due_amount = 0.001 WHERE id = ?"), {*tiny.id});
    const Sale deleted = sale(asha, 0);
    db->execute(QStringLiteral("UPDATE sales SET deleted_at = 5 WHERE id = ?"), {*deleted.id});
    // The first bill stays open with 60 due; the second is fully paid and must not appear, which
    // leaves one payable.
    purchase(QStringLiteral("GT_1"), 40);
    purchase(QStringLiteral("GT-20"), 100);

    DuesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    // The message after the assertion is evaluated only when it fails, and then the error holds a
    // value to dereference.
    ASSERT_FALSE(provider.error().has_value()) << provider.error()->toStdString();
    ASSERT_EQ(provider.customerDues().size(), 2);
    const CustomerDueItem& newest = provider.customerDues()[0];
    EXPECT_EQ(newest.sale_id, *credit.id);
    EXPECT_EQ(newest.customer_name, "Asha Stores");
    EXPECT_EQ(newest.customer_phone, "9800000000");
    EXPECT_DOUBLE_EQ(newest.total_amount, 200);
    EXPECT_DOUBLE_EQ(newest.due_amount, 200);
    EXPECT_EQ(newest.payment_status, "unpaid");
    const CustomerDueItem& older = provider.customerDues()[1];
    EXPECT_EQ(older.invoice_number, walkIn.invoiceNumber);
    // The walk-in row has no customer behind it, so the name is a fallback and the phone stays
    // empty.
    EXPECT_EQ(older.customer_name, "Walk-in Customer");
    EXPECT_FALSE(older.customer_phone.has_value());
    EXPECT_DOUBLE_EQ(older.paid_amount, 30);
    EXPECT_DOUBLE_EQ(older.due_amount, 70);
    EXPECT_EQ(older.payment_status, "partial");
    ASSERT_EQ(provider.supplierDues().size(), 1);
    EXPECT_EQ(provider.supplierDues()[0].supplier_name, "Gupta Traders");
    EXPECT_EQ(provider.supplierDues()[0].supplier_phone, "9800000000");
    EXPECT_DOUBLE_EQ(provider.supplierDues()[0].due_amount, 60);
    EXPECT_EQ(provider.kpiSummary().receivableCount, 2);
    // 200 from the two-unit credit sale plus the 70 left on the walk-in bill; the 0.001 remainder
    // and the deleted sale add nothing.
    EXPECT_DOUBLE_EQ(provider.kpiSummary().totalReceivables, 270);
    EXPECT_EQ(provider.kpiSummary().payableCount, 1);
    EXPECT_DOUBLE_EQ(provider.kpiSummary().totalPayables, 60);

    struct Case {
        QString search;
        QStringList expected;
    };
    // A blank search lists everything, and surrounding spaces and letter case are ignored. Name,
    // phone and invoice number are all searched, so 98000 finds both parties through their phone.
    // Walk-in finds nothing because the fallback name is not part of the searched data. A lone %
    // matches every open bill.
    const QList<Case> cases{
        {QStringLiteral("   "), {credit.invoiceNumber, walkIn.invoiceNumber, "GT_1"}},
        {QStringLiteral(" asha "), {credit.invoiceNumber}},
        {QStringLiteral("GUPTA"), {"GT_1"}},
        {QStringLiteral("98000"), {credit.invoiceNumber, "GT_1"}},
        {walkIn.invoiceNumber.toLower(), {walkIn.invoiceNumber}},
        {QStringLiteral("%"), {credit.invoiceNumber, walkIn.invoiceNumber, "GT_1"}},
        // The till's series code in the invoice numbers is random (never a 1), so "GT_" alone could
        // match one of them as well.
        {QStringLiteral("GT_1"), {"GT_1"}},
        {QStringLiteral("Walk-in"), {}},
        {QStringLiteral("nobody"), {}},
    };
    for (const Case& c : cases) {
        provider.setSearchQuery(c.search);
        ASSERT_TRUE(waitForDatabaseReads());
        // The query is handed back exactly as typed, spaces included, even though matching trims
        // it.
        EXPECT_EQ(provider.searchQuery(), c.search);
        EXPECT_EQ(invoices(provider), c.expected) << c.search.toStdString();
        // The figures never follow the search.
        EXPECT_EQ(provider.kpiSummary().receivableCount, 2);
        EXPECT_EQ(provider.kpiSummary().payableCount, 1);
    }
}

TEST_F(DuesProviderTest, ASettlementReloadsAndAFailureKeepsTheListsWithItsReason) {
    const Sale credit = sale(asha, 0);
    const Purchase bill = purchase(QStringLiteral("GT-1"), 0);
    DuesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(invoices(provider), (QStringList{credit.invoiceNumber, "GT-1"}));

    // Attached after the first load has finished, so the count of 1 below belongs to the refused
    // settlement alone.
    QSignalSpy spy(&provider, &DuesProvider::changed);
    // 150 against a due of 100 is refused. The provider answers false and puts its own prefix
    // before the repository's sentence.
    EXPECT_FALSE(provider.collectCustomerPayment(*credit.id, 150, QStringLiteral("cash")));
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.error(),
              "Failed to record customer settlement: Invalid argument(s): Settlement amount "
              "(150.0) exceeds remaining due (100.0)");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(provider.isLoading());
    // The second failure replaces the first error instead of adding to it, and both lists still
    // hold their bills.
    EXPECT_FALSE(provider.paySupplierDue(QStringLiteral("NOPE"), 10, QStringLiteral("cash")));
    EXPECT_EQ(provider.error(),
              "Failed to record supplier payment: Bad state: Purchase record not found for id: NOPE");
    EXPECT_EQ(invoices(provider), (QStringList{credit.invoiceNumber, "GT-1"}));

    // Paying exactly the due succeeds, clears the old error and triggers a reload, after which the
    // sale drops out of the list.
    EXPECT_TRUE(provider.collectCustomerPayment(*credit.id, 100, QStringLiteral("cash")));
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_FALSE(provider.error().has_value());
    EXPECT_EQ(invoices(provider), QStringList{"GT-1"});
    // 25 of 100 leaves 75, so the bill stays listed as partial and the payables total follows it.
    EXPECT_TRUE(provider.paySupplierDue(*bill.id, 25, QStringLiteral("bank"), QStringLiteral("NEFT")));
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.supplierDues().size(), 1);
    EXPECT_DOUBLE_EQ(provider.supplierDues()[0].due_amount, 75);
    EXPECT_EQ(provider.supplierDues()[0].payment_status, "partial");
    EXPECT_DOUBLE_EQ(provider.kpiSummary().totalPayables, 75);
    EXPECT_EQ(provider.kpiSummary().receivableCount, 0);
}

TEST_F(DuesProviderTest, SettledButReloadFailedStillAnswersTrueAndAFailedLoadKeepsTheLists) {
    const Sale first = sale(asha, 0);
    const Sale second = sale(asha, 0);
    DuesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.customerDues().size(), 2);
    // The settlement writes ledger rows; the reload then fails on the supplier list.
    db->execute(QStringLiteral("ALTER TABLE suppliers RENAME TO suppliers_away"));
    // The answer is about the settlement, which is already stored when the reload fails. Answering
    // false here would invite the user to collect the same money twice.
    EXPECT_TRUE(provider.collectCustomerPayment(*first.id, 100, QStringLiteral("cash")));
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(provider.error().has_value());
    EXPECT_TRUE(provider.error()->startsWith("Failed to load dues: ")) << provider.error()->toStdString();
    // Still 2 although the first sale is now settled: a load that fails halfway must not replace
    // either list.
    EXPECT_EQ(provider.customerDues().size(), 2);
    EXPECT_FALSE(provider.isLoading());
    db->execute(QStringLiteral("ALTER TABLE suppliers_away RENAME TO suppliers"));
    // With the table back under its name, a plain reload clears the error and catches up with the
    // settlement, leaving just the second sale.
    provider.loadDues();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_FALSE(provider.error().has_value());
    EXPECT_EQ(provider.customerDues().size(), 1);
    EXPECT_EQ(provider.customerDues()[0].sale_id, *second.id);
}

TEST_F(DuesProviderTest, ReloadedAfterAPullAndEveryNewBillAndClearedOnABusinessChange) {
    DuesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    QWidget screen;
    // Ties the provider's reloads to this widget, which has not been shown yet, so the hub has to
    // hold the next reload back.
    BusinessDataHub::instance().showsHolder(&screen, &provider);
    // A bill that arrives with a pull while the dues are not shown: read in when they are.
    sale(asha, 0);
    BusinessDataHub::instance().reloadAll();
    ASSERT_TRUE(waitForDatabaseReads());
    // Reads are drained first, so an empty list means that no reload ran, not that one is still
    // under way.
    EXPECT_TRUE(provider.customerDues().isEmpty());
    screen.show();
    // Lets events queued by showing the widget run, so that the delayed load has started before
    // its reads are awaited.
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.customerDues().size(), 1);
    // Hidden again so that the next sale also has to wait.
    screen.hide();

    // A credit sale at the till while the dues are not shown: they come in when the screen is shown,
    // without anyone asking for a reload.
    PosProvider pos;
    ASSERT_TRUE(pos.addToCart(product, product.batches.first()));
    pos.setSelectedCustomer(PurchaseFixture::customer(QStringLiteral("Ravi Kumar")));
    // 10 paid on a bill of 100 leaves it open, so it must join the dues.
    pos.setPaidAmount(10);
    ASSERT_TRUE(pos.submitSale(QStringLiteral("INR"), QStringLiteral("₹")).has_value());
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitForDatabaseReads());
    // The count stays at 1 until the widget is shown, even with events and reads drained.
    EXPECT_EQ(provider.customerDues().size(), 1);
    screen.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.customerDues().size(), 2);
    EXPECT_EQ(provider.kpiSummary().receivableCount, 2);

    // A credit purchase while they are shown comes in at once.

    PurchaseProvider purchases;
    // The widget is still visible from the step above, so this purchase needs no further show to
    // be read in.
    ASSERT_TRUE(purchases.addPurchase(
        NewPurchase{gupta,
                    {PurchaseFixture::intoBatch(product, product.batches.first(), 1, 100)},
                    QStringLiteral("credit"),
                    QStringLiteral("₹"),
                    std::nullopt,
                    QStringLiteral("GT-9")}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.supplierDues().size(), 1);
    EXPECT_EQ(provider.supplierDues()[0].invoice_number, "GT-9");

    // Checked without draining any reads: the lists and figures must be empty as soon as the
    // announcement returns, so that nothing of the previous business remains on display.
    BusinessDataHub::instance().announceSignedOut();
    EXPECT_TRUE(provider.customerDues().isEmpty());
    EXPECT_EQ(provider.kpiSummary().receivableCount, 0);
    EXPECT_DOUBLE_EQ(provider.kpiSummary().totalReceivables, 0);
}

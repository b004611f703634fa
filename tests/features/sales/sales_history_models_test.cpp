/*
 * Tests the two table models behind the sales history, one for invoices and one for credit notes:
 * the texts they give a view for their columns and roles, and when they refresh. The fixture
 * stocks a product taxed at 18 % and an untaxed one; a test stores bills, builds a SalesProvider,
 * waits for its reads and then asks its models. Invoice lines are read when a row is opened and
 * kept until the history is loaded again, so the last test changes the database behind the model's
 * back. The amount rows are also checked alone, on sales built in memory.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "core/utils/number_format.h"
#include "features/sales/presentation/models/sales_invoice_table_model.h"
#include "features/sales/presentation/models/sales_return_table_model.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QAbstractItemModelTester>
#include <QDateTime>

namespace {
using Invoices = SalesInvoiceTableModel;
using Returns = SalesReturnTableModel;
using Rows = QList<QPair<QString, QString>>;

// Reads a cell as a view would, through an index and a role. Roles that describe a whole invoice
// or note are asked for on column 0 below.
template <typename Model> QVariant at(const Model& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role);
}

class SalesHistoryModelsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Fixes the date that appears in the invoice subtitle. Tests move the clock on between
        // sales so that their order in the list is certain.
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        tea = CatalogueFixture::product(QStringLiteral("TEA"), 50, 100, 18);
        rice = CatalogueFixture::product(QStringLiteral("RICE"), 50, 40, 0);
    }
    Product tea;
    Product rice;
};
} // namespace

// The amount rows are made from the stored figures alone, so plain ListedSale values are enough
// and no database is needed. A tax or round-off of zero gets no row, which is why the three sales
// give five, five and two rows.
TEST(SalesInvoiceAmountRowsTest, TaxRowsFollowTheSupplyTypeAndTheRoundOffItsSign) {
    ListedSale intra;
    intra.taxableAmount = 100;
    intra.cgstAmount = 9;
    intra.sgstAmount = 9;
    // The figures add up as on a real invoice: 100 + 9 + 9 - 0.40 = 117.60 here, and 100 + 18 + 1
    // + 0.40 = 119.40 for the sale to another state.
    intra.roundOff = -0.4;
    intra.totalAmount = 117.6;
    ListedSale inter;
    inter.taxableAmount = 100;
    inter.igstAmount = 18;
    inter.cessAmount = 1;
    inter.roundOff = 0.4;
    inter.totalAmount = 119.4;
    ListedSale billOfSupply;
    billOfSupply.taxableAmount = 60;
    billOfSupply.totalAmount = 60;
    const QString r = QStringLiteral("₹");
    EXPECT_EQ(Invoices::amountRows(intra, r), (Rows{{"Taxable Amount:", "₹ 100.00"},
                                                    {"CGST:", "₹ 9.00"},
                                                    {"SGST:", "₹ 9.00"},
                                                    {"Round Off:", "₹ -0.40"},
                                                    {"NET TOTAL:", "₹ 117.60"}}));
    // A positive round-off carries its plus sign before the currency symbol, while a negative one
    // keeps its minus next to the digits, as in the rows above.
    EXPECT_EQ(Invoices::amountRows(inter, r), (Rows{{"Taxable Amount:", "₹ 100.00"},
                                                    {"IGST:", "₹ 18.00"},
                                                    {"Cess:", "₹ 1.00"},
                                                    {"Round Off:", "+₹ 0.40"},
                                                    {"NET TOTAL:", "₹ 119.40"}}));
    EXPECT_EQ(Invoices::amountRows(billOfSupply, QStringLiteral("$")),
              (Rows{{"Taxable Amount:", "$ 60.00"}, {"NET TOTAL:", "$ 60.00"}}));

    SaleItem half;
    // A fractional quantity shows that the quantity is printed with one decimal while the money
    // has two.
    half.quantity = 1.5;
    half.unitPrice = 40;
    half.subtotal = 60;
    EXPECT_EQ(Invoices::lineAmount(half, r), QStringLiteral("1.5 × ₹ 40.00 = ₹ 60.00"));
}

TEST_F(SalesHistoryModelsTest, TheStateHoldersModelsShowTheListedInvoicesAndCreditNotes) {
    const Customer asha = PurchaseFixture::customer(QStringLiteral("Asha Stores"));
    SaleFixture::Bill bill;
    // Two units of TEA and one of RICE are two lines but three units, so the item count checked
    // below tells the one from the other.
    bill.lines = {{tea, tea.batches.first(), 2}, {rice, rice.batches.first(), 1}};
    bill.paymentMethod = QStringLiteral("upi");
    bill.customerId = *asha.id;
    const Sale sale = SaleFixture::make(bill);
    // A minute between the sales makes the dollar sale the newer one. The list runs from newest to
    // oldest, which puts it in row 0 and this bill in row 1.
    clock.advanceSeconds(60);
    // A sale rung up in dollars keeps its own symbol.
    SaleFixture::Bill dollars;
    dollars.lines = {{rice, rice.batches.first(), 1}};
    dollars.currencySymbol = QStringLiteral("$");
    dollars.currencyCode = QStringLiteral("USD");
    const Sale dollarSale = SaleFixture::make(dollars);
    clock.advanceSeconds(60);
    // One of the two TEA units comes back damaged. The condition shows up later in two forms, as a
    // badge for the whole note and as a word for the line.
    ReturnFixture::make(
        sale, {ReturnFixture::line(ReturnFixture::itemsOf(sale).at(0), 1, QStringLiteral("damaged"))},
        QStringLiteral("Seal broken"));

    SalesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    Invoices& invoices = *provider.invoiceModel();
    Returns& returns = *provider.returnModel();
    // Qt's model tester follows the model's signals from here on and aborts on a breach of the
    // model rules, so the emptying and refilling at the end of this test is checked as well.
    QAbstractItemModelTester invoiceTester(&invoices, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester returnTester(&returns, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(invoices.rowCount(), 2);
    EXPECT_EQ(invoices.rowOf(*sale.id), 1);
    EXPECT_EQ(at(invoices, 0, Invoices::TotalColumn).toString(),
              NumberFormat::currency("$", dollarSale.totalAmount));
    EXPECT_EQ(at(invoices, 1, Invoices::InvoiceColumn).toString(), sale.invoiceNumber);
    EXPECT_EQ(at(invoices, 1, Invoices::CustomerColumn).toString(), QStringLiteral("Asha Stores"));
    EXPECT_EQ(at(invoices, 1, Invoices::ItemsColumn).toString(), QStringLiteral("2"));
    EXPECT_EQ(at(invoices, 1, Invoices::ModeColumn).toString(), QStringLiteral("UPI"));
    EXPECT_EQ(at(invoices, 1, Invoices::TotalColumn).toString(),
              NumberFormat::currency("₹", sale.totalAmount));
    EXPECT_EQ(at(invoices, 1, 0, Invoices::IdRole).toString(), *sale.id);
    EXPECT_EQ(at(invoices, 1, 0, Invoices::SubtitleRole).toString(),
              QStringLiteral("Customer: Asha Stores • Date: 2026-03-15"));
    EXPECT_EQ(at(invoices, 1, 0, Invoices::ItemCountRole).toString(), QStringLiteral("2 items"));
    EXPECT_EQ(at(invoices, 0, 0, Invoices::ItemCountRole).toString(), QStringLiteral("1 item"));
    EXPECT_EQ(at(invoices, 1, 0, Invoices::LineNamesRole).toStringList(),
              (QStringList{"• Product TEA (Batch: B-TEA)", "• Product RICE (Batch: B-RICE)"}));
    // Line amounts are before tax: 2 × 100 is 200, although TEA carries 18 %. The tax appears in
    // the amount rows.
    EXPECT_EQ(at(invoices, 1, 0, Invoices::LineAmountsRole).toStringList(),
              (QStringList{"2.0 × ₹ 100.00 = ₹ 200.00", "1.0 × ₹ 40.00 = ₹ 40.00"}));
    EXPECT_EQ(at(invoices, 1, 0, Invoices::AmountLabelsRole).toStringList().first(),
              QStringLiteral("Taxable Amount:"));
    // The net total closes the amount rows, so the last text has to agree with the total column of
    // the same invoice.
    EXPECT_EQ(at(invoices, 1, 0, Invoices::AmountTextsRole).toStringList().last(),
              NumberFormat::currency("₹", sale.totalAmount));
    EXPECT_EQ(at(invoices, 1, Invoices::TotalColumn, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);

    // The setting's symbol stands in only where a sale stored none, and in the returns.
    provider.invoiceModel()->setCurrencySymbol(QStringLiteral("€"));
    provider.returnModel()->setCurrencySymbol(QStringLiteral("€"));
    EXPECT_EQ(at(invoices, 1, Invoices::TotalColumn).toString(),
              NumberFormat::currency("₹", sale.totalAmount));

    ASSERT_EQ(returns.rowCount(), 1);
    // The expected money texts are made from the note held by the model itself. The checks below
    // therefore cover symbol, sign and order, not the refund calculation.
    const SalesReturnWithDetails& note = returns.returnAt(0);
    EXPECT_EQ(at(returns, 0, Returns::InvoiceColumn).toString(), sale.invoiceNumber);
    EXPECT_EQ(at(returns, 0, Returns::StatusColumn).toString(), QStringLiteral("COMPLETED"));
    EXPECT_EQ(at(returns, 0, Returns::ItemsColumn).toString(), QStringLiteral("1"));
    EXPECT_EQ(returns.headerData(Returns::RefundColumn, Qt::Horizontal).toString(),
              QStringLiteral("Refund (€)"));
    // The stored total is positive; the minus sign is added for display, because a refund is money
    // going out.
    EXPECT_EQ(at(returns, 0, 0, Returns::RefundTextRole).toString(),
              QStringLiteral("-") + NumberFormat::currency("€", note.salesReturn.totalAmount));
    EXPECT_EQ(at(returns, 0, 0, Returns::ConditionBadgeRole).toString(), QStringLiteral("Damaged (Scrap)"));
    EXPECT_EQ(at(returns, 0, 0, Returns::ItemCountRole).toString(), QStringLiteral("1 item"));
    EXPECT_EQ(at(returns, 0, 0, Returns::RemarksRole).toString(), QStringLiteral("Remarks: Seal broken"));
    EXPECT_EQ(at(returns, 0, 0, Returns::LineConditionsRole).toStringList(), QStringList{"DAMAGED"});
    EXPECT_EQ(at(returns, 0, 0, Returns::LineDetailsRole).toStringList(),
              QStringList{"SKU: TEA • Batch: B-TEA"});
    EXPECT_EQ(at(returns, 0, 0, Returns::LineAmountsRole).toStringList(),
              QStringList{"1.0 × € 100.00 = € 100.00"});
    EXPECT_EQ(at(returns, 0, 0, Returns::AmountTextsRole).toStringList(),
              (QStringList{NumberFormat::currency("€", note.salesReturn.baseAmount),
                           NumberFormat::currency("€", note.salesReturn.taxAmount),
                           NumberFormat::currency("€", note.salesReturn.totalAmount)}));

    // A search that finds nothing empties both; a business change drops them.
    provider.setSearchQuery(QStringLiteral("no such invoice"));
    EXPECT_EQ(invoices.rowCount(), 0);
    EXPECT_EQ(returns.rowCount(), 0);
    // Clearing the search brings both invoices back without a wait, as the row counts are read
    // straight after the call.
    provider.setSearchQuery(QString());
    EXPECT_EQ(invoices.rowCount(), 2);
    BusinessDataHub::instance().announceSignedOut();
    EXPECT_EQ(invoices.rowCount(), 0);
    EXPECT_EQ(returns.rowCount(), 0);
}

TEST_F(SalesHistoryModelsTest, AnInvoicesLinesAreReadWhenItIsOpenedAndAgainAfterAReload) {
    // Both sales are stored from the same bill, so a difference between them later on can come
    // from nothing but the changes made to the database.
    SaleFixture::Bill bill;
    bill.lines = {{tea, tea.batches.first(), 2}, {rice, rice.batches.first(), 1}};
    const Sale opened = SaleFixture::make(bill);
    clock.advanceSeconds(60);
    const Sale other = SaleFixture::make(bill);
    auto db = AppDatabase::instance().database();
    SalesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    Invoices& invoices = *provider.invoiceModel();
    const int row = invoices.rowOf(*opened.id);
    // Asking for the line names is what opens the invoice. The other sale is left unopened, since
    // the failing read further down needs one whose lines have not been fetched yet.
    ASSERT_EQ(at(invoices, row, 0, Invoices::LineNamesRole).toStringList().size(), 2);

    // A line dropped in the file (by a pull, say) leaves the opened invoice as it was listed until the
    // history is read again.
    db->execute(QStringLiteral("UPDATE sale_items SET deleted_at = 1 WHERE id = ?"),
                {*ReturnFixture::itemsOf(opened).at(1).id});
    EXPECT_EQ(at(invoices, row, 0, Invoices::LineNamesRole).toStringList().size(), 2);
    // The row number stays valid after the reload: an item was dropped but no invoice was added or
    // removed, so the order is the same. Both the item count and the line names must now reflect
    // the single line left.
    provider.loadSales();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(at(invoices, row, Invoices::ItemsColumn).toString(), QStringLiteral("1"));
    EXPECT_EQ(at(invoices, row, 0, Invoices::LineNamesRole).toStringList(),
              QStringList{"• Product TEA (Batch: B-TEA)"});

    // Lines that cannot be read say so in their place.
    db->execute(QStringLiteral("ALTER TABLE sale_items RENAME TO sale_items_away"));
    // The role cannot return an error, so the failure comes back as the one entry of the list, in
    // the place where the names would be.
    const QStringList failed =
        at(invoices, invoices.rowOf(*other.id), 0, Invoices::LineNamesRole).toStringList();
    // The table is put back before the result is checked, so the read that follows finds the lines
    // again.
    db->execute(QStringLiteral("ALTER TABLE sale_items_away RENAME TO sale_items"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.first().startsWith("Could not read this invoice: ")) << failed.first().toStdString();
    QString error;
    // Asks the provider directly, which hands back the reason through the second argument if it
    // fails. The earlier failure must not linger: both lines of the untouched sale are found.
    const std::optional<SaleWithDetails> reopened = provider.opened(*other.id, &error);
    ASSERT_TRUE(reopened.has_value()) << error.toStdString();
    EXPECT_EQ(reopened->items.size(), 2);
}

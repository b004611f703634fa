/*
 * Checks how recorded sales and credit notes come back as history, first from SalesRepository's
 * queries and then from SalesProvider, which holds the filters, the two table models and the
 * totals. The fixture writes four sales through the support fixtures, and tests then bend rows
 * with raw SQL to reach states such as retired, renamed or orphaned records. Provider loads finish
 * asynchronously, so waitForDatabaseReads() must come between a load and the checks on its result.
 * Expected lists are compared as ordered invoice or note numbers, which makes sort order part of
 * what is tested.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/customer/data/customer_repository.h"
#include "features/product/data/product_repository.h"
#include "features/sales/data/sales_repository.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QDateTime>
#include <QSignalSpy>

namespace {
// Three live sales a minute apart (walk-in cash 118, card to Asha 236, credit to Ravi 354) and one
// retired sale, all of tea at 100 + 18 %.
class SalesHistoryTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // A fixed start makes the order reproducible: sell() moves the clock before it writes, so
        // the four sales fall at 10:31, 10:32, 10:33 and 10:34.
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        db = AppDatabase::instance().database();
        tea = CatalogueFixture::product(QStringLiteral("TEA"), 50, 100, 18);
        asha = PurchaseFixture::customer(QStringLiteral("Asha Stores"));
        ravi = PurchaseFixture::customer(QStringLiteral("Ravi"));

        walkIn = sell(1, QStringLiteral("cash"), std::nullopt);
        card = sell(2, QStringLiteral("card"), *asha.id);
        credit = sell(3, QStringLiteral("credit"), *ravi.id);
        retired = sell(1, QStringLiteral("cash"), std::nullopt);
        // Retiring is a soft delete: the row stays in the table with deleted_at set. Being the
        // newest cash sale, it would head the unfiltered and the cash lists if a query forgot that
        // condition.
        db->execute(QStringLiteral("UPDATE sales SET deleted_at = 1 WHERE id = ?"), {*retired.id});
    }

    // Records one bill with a single tea line. Tax included, a unit comes to 118, so 1, 2 and 3
    // units give 118, 236 and 354. The clock step at the top keeps two sales from sharing a time,
    // which would leave newest-first order undecided. An empty customerId makes it a walk-in sale.
    Sale sell(int units, const QString& method, const std::optional<QString>& customerId) {
        clock.advanceSeconds(60);
        SaleFixture::Bill bill;
        bill.lines = {{tea, tea.batches.first(), units}};
        bill.paymentMethod = method;
        bill.customerId = customerId;
        return SaleFixture::make(bill);
    }

    // Reduces a result to its invoice numbers in the order received, so one comparison covers
    // membership, order and duplicates.
    static QStringList invoices(const QList<ListedSale>& sales) {
        QStringList numbers;
        for (const ListedSale& s : sales)
            numbers.append(s.invoiceNumber);
        return numbers;
    }

    static QStringList notes(const QList<SalesReturnWithDetails>& returns) {
        QStringList numbers;
        for (const SalesReturnWithDetails& r : returns)
            numbers.append(r.salesReturn.returnNumber);
        return numbers;
    }

    // What the history screen lists.
    static QStringList invoices(const SalesInvoiceTableModel& model) {
        QStringList numbers;
        // Rows are read through the model's own rowCount() and saleAt(), so what is compared is
        // the list after the provider's filters, not the loaded data behind it.
        for (int row = 0; row < model.rowCount(); ++row)
            numbers.append(model.saleAt(row).invoiceNumber);
        return numbers;
    }

    static QStringList notes(const SalesReturnTableModel& model) {
        QStringList numbers;
        for (int row = 0; row < model.rowCount(); ++row)
            numbers.append(model.returnAt(row).salesReturn.returnNumber);
        return numbers;
    }

    // The connection AppDatabase hands out, used to put rows into states that the fixtures do not
    // produce.
    std::shared_ptr<SqlConnection> db;
    SalesRepository repository;
    Product tea;
    Customer asha;
    Customer ravi;
    // These hold the sales as they were when written. Later SQL updates do not reach them, so
    // their ids and invoice numbers stay usable as expected values.
    Sale walkIn;
    Sale card;
    Sale credit;
    Sale retired;
};
} // namespace

TEST_F(SalesHistoryTest, SalesAreListedNewestFirstByPaymentMethodAndSearch) {
    // The customer was renamed after the sale: both the stored and the current name find it.
    db->execute(QStringLiteral("UPDATE customers SET name = 'Ravi Kumar Traders' WHERE id = ?"), {*ravi.id});
    const QStringList all{credit.invoiceNumber, card.invoiceNumber, walkIn.invoiceNumber};
    struct Case {
        QString method;
        QString search;
        QStringList expected;
    };
    // "all", a null method and a blank one each mean no method filter, and a blank search means no
    // search. "Traders" occurs only in the customer's current name, so that case depends on the
    // customers table being searched as well as the sale. The last case shows that method and
    // search must both match.
    const QList<Case> cases{
        {QStringLiteral("all"), QString(), all},
        {QString(), QString(), all},
        {QStringLiteral("   "), QStringLiteral("   "), all},
        {QStringLiteral(" card "), QString(), {card.invoiceNumber}},
        // The method is matched exactly once trimmed.
        {QStringLiteral("CARD"), QString(), {}},
        {QStringLiteral("cash"), QString(), {walkIn.invoiceNumber}},
        {QStringLiteral("all"), card.invoiceNumber.right(6), {card.invoiceNumber}},
        {QStringLiteral("all"), QStringLiteral(" asha "), {card.invoiceNumber}},
        {QStringLiteral("all"), QStringLiteral("Traders"), {credit.invoiceNumber}},
        {QStringLiteral("all"), QStringLiteral("Ravi"), {credit.invoiceNumber}},
        {QStringLiteral("credit"), QStringLiteral("Asha"), {}},
    };
    // The method and search are printed on failure, since the loop would otherwise not tell which
    // case broke.
    for (const Case& c : cases)
        EXPECT_EQ(invoices(repository.getSales(c.method, c.search)), c.expected)
            << c.method.toStdString() << " / " << c.search.toStdString();
}

TEST_F(SalesHistoryTest, ListedSalesCountTheLinesWhoseProductIsKnownAndOpenedOnesReadThem) {
    const Product oil = CatalogueFixture::product(QStringLiteral("OIL"), 10, 50, 5);
    clock.advanceSeconds(60);
    SaleFixture::Bill bill;
    bill.lines = {{tea, tea.batches.first(), 1},
                  {oil, oil.batches.first(), 2},
                  {tea, tea.batches.first(), 1},
                  {tea, tea.batches.first(), 3}};
    bill.customerId = *asha.id;
    const Sale mixed = SaleFixture::make(bill);
    // Read before the rows are altered, so the line ids can still be picked by their position on
    // the bill.
    const QList<SaleItem> lines = ReturnFixture::itemsOf(mixed);
    // No stored name: the customer's current one shows, also once the customer is deactivated.
    db->execute(QStringLiteral("UPDATE sales SET customer_name_snapshot = NULL WHERE id = ?"), {*mixed.id});
    CustomerRepository().deactivate(*asha.id);
    ProductRepository().deactivateProduct(*oil.id);
    db->execute(QStringLiteral("UPDATE sale_items SET batch_id = 'GONE' WHERE id = ?"), {*lines[2].id});
    db->execute(QStringLiteral("UPDATE sale_items SET deleted_at = 1 WHERE id = ?"), {*lines[3].id});
    db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db->execute(QStringLiteral("UPDATE sale_items SET product_id = 'GONE' WHERE id = ?"), {*lines[0].id});
    db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));

    const QList<ListedSale> sales = repository.getSales(QStringLiteral("all"), QString());
    // The three live sales of the fixture plus the mixed one. Stopping here on a mismatch protects
    // the first() and last() reads that follow.
    ASSERT_EQ(sales.size(), 4);
    const ListedSale& listed = sales.first();
    EXPECT_EQ(listed.id, mixed.id);
    EXPECT_EQ(listed.invoiceNumber, mixed.invoiceNumber);
    EXPECT_EQ(listed.customerName, QStringLiteral("Asha Stores"));
    EXPECT_EQ(listed.itemCount, 2);
    EXPECT_DOUBLE_EQ(listed.totalAmount, mixed.totalAmount);
    EXPECT_DOUBLE_EQ(listed.cgstAmount, mixed.cgstAmount);
    EXPECT_EQ(listed.paymentMethod, mixed.paymentMethod);

    // Opened, the sale is read whole with the lines the list counted.
    const std::optional<SaleWithDetails> sale = repository.getSale(*mixed.id);
    ASSERT_TRUE(sale.has_value());
    EXPECT_EQ(sale->sale.id, mixed.id);
    EXPECT_EQ(sale->sale.gstRegistrationId, mixed.gstRegistrationId);
    EXPECT_EQ(sale->customerName, QStringLiteral("Asha Stores"));
    const QList<SaleItemWithProduct>& opened = sale->items;
    ASSERT_EQ(opened.size(), 2);
    // A deactivated product still supplies its name and batch: deactivation hides neither the line
    // nor its details.
    EXPECT_EQ(opened[0].item.id, lines[1].id);
    EXPECT_EQ(opened[0].productName, QStringLiteral("Product OIL"));
    EXPECT_EQ(opened[0].batchNum, QStringLiteral("B-OIL"));
    EXPECT_DOUBLE_EQ(opened[0].item.quantity, 2);
    EXPECT_EQ(opened[1].item.id, lines[2].id);
    // With its batch row missing, the line is kept and "Primary" is shown in place of a batch
    // number.
    EXPECT_EQ(opened[1].batchNum, QStringLiteral("Primary"));
    EXPECT_EQ(sales.last().customerName, QStringLiteral("Walk-in Customer"));
    // An unknown id yields an empty optional rather than an exception.
    EXPECT_FALSE(repository.getSale(QStringLiteral("NO-SUCH-SALE")).has_value());
}

// Builds four notes: one untouched, one with its stored invoice and customer name removed, one
// retired and one whose sale does not exist. Three are listed, and the missing details are filled
// from the sale where there is one.
TEST_F(SalesHistoryTest, CreditNotesAreListedWithTheInvoiceTheyCreditAndTheirSearch) {
    const SalesReturn first = ReturnFixture::returnLine(card, 0, 1);
    clock.advanceSeconds(60);
    const SalesReturn second = ReturnFixture::returnLine(credit, 0, 2, QStringLiteral("damaged"));
    clock.advanceSeconds(60);
    const SalesReturn gone = ReturnFixture::returnLine(walkIn, 0, 1);
    db->execute(QStringLiteral("UPDATE sales_returns SET deleted_at = 1 WHERE id = ?"), {*gone.id});
    // A note that names no invoice takes its sale's; one whose sale is not in the file shows "INV-N/A".
    db->execute(
        QStringLiteral("UPDATE sales_returns SET original_invoice_number = NULL, customer_name_snapshot = "
                       "NULL WHERE id = ?"),
        {*second.id});
    db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // Both the January return date and the created_at of 1 are older than those of the other
    // notes, so this one belongs at the end of the list. It has no item rows, which must give an
    // empty item list and not drop the note.
    db->execute(
        QStringLiteral("INSERT INTO sales_returns (id, sale_id, return_number, return_date, total_amount, "
                       "base_amount, tax_amount, created_at) VALUES ('PULLED', 'ELSEWHERE', "
                       "'CN-20260101-0009', '2026-01-01', 5, 5, 0, 1)"));
    db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));

    const QList<SalesReturnWithDetails> listed = repository.getSalesReturns(QString());
    // The order is asserted first because the checks below address the notes by index.
    ASSERT_EQ(notes(listed), (QStringList{second.returnNumber, first.returnNumber, "CN-20260101-0009"}));
    EXPECT_EQ(listed[0].resolvedOriginalInvoice, credit.invoiceNumber);
    EXPECT_EQ(listed[0].customerName, QStringLiteral("Ravi"));
    ASSERT_EQ(listed[0].items.size(), 1);
    EXPECT_EQ(listed[0].items[0].productName, QStringLiteral("Product TEA"));
    EXPECT_EQ(listed[0].items[0].productSku, QStringLiteral("TEA"));
    EXPECT_EQ(listed[0].items[0].batchNum, QStringLiteral("B-TEA"));
    EXPECT_EQ(listed[0].items[0].item.condition, QStringLiteral("damaged"));
    EXPECT_EQ(listed[1].resolvedOriginalInvoice, card.invoiceNumber);
    EXPECT_EQ(listed[1].customerName, QStringLiteral("Asha Stores"));
    EXPECT_EQ(listed[2].resolvedOriginalInvoice, QStringLiteral("INV-N/A"));
    EXPECT_EQ(listed[2].customerName, QStringLiteral("Walk-in Customer"));
    EXPECT_TRUE(listed[2].items.isEmpty());

    struct Case {
        QString search;
        QStringList expected;
    };
    // Searching the credit sale's invoice number finds the second note although its own column is
    // NULL, so the search also looks at the sale. "N/A" finds nothing: "INV-N/A" is a display text
    // put in for a missing invoice, not something the search matches.
    const QList<Case> cases{
        {QStringLiteral("  "), notes(listed)},           {first.returnNumber, {first.returnNumber}},
        {credit.invoiceNumber, {second.returnNumber}},   {QStringLiteral("asha"), {first.returnNumber}},
        {QStringLiteral("Ravi"), {second.returnNumber}}, {QStringLiteral("N/A"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notes(repository.getSalesReturns(c.search)), c.expected) << c.search.toStdString();
}

// The credit sale holds 3 units. Returns of 1, 1 and 0.5 are written, then the second note and the
// third note's line are retired, leaving 1.0 counted. A further 2 brings the total to exactly the
// 3 sold; had the retired 1.5 still counted, just 0.5 would have been left.
TEST_F(SalesHistoryTest, ReturnedQuantitiesCountOnlyLiveNotesAndLines) {
    const QString itemId = *ReturnFixture::itemsOf(credit).first().id;
    // A sale without returns gives an empty map, not an entry of zero for each line.
    EXPECT_TRUE(repository.getReturnedQuantitiesForSale(*credit.id).isEmpty());
    ReturnFixture::returnLine(credit, 0, 1);
    const SalesReturn retiredNote = ReturnFixture::returnLine(credit, 0, 1);
    const SalesReturn retiredLine = ReturnFixture::returnLine(credit, 0, 0.5);
    db->execute(QStringLiteral("UPDATE sales_returns SET deleted_at = 1 WHERE id = ?"), {*retiredNote.id});
    db->execute(QStringLiteral("UPDATE sales_return_items SET deleted_at = 1 WHERE sales_return_id = ?"),
                {*retiredLine.id});
    EXPECT_EQ(repository.getReturnedQuantitiesForSale(*credit.id), (QMap<QString, double>{{itemId, 1.0}}));
    // What a retired note took back can be returned again.
    EXPECT_NO_THROW(ReturnFixture::returnLine(credit, 0, 2));
    EXPECT_EQ(repository.getReturnedQuantitiesForSale(*credit.id), (QMap<QString, double>{{itemId, 3.0}}));
}

TEST_F(SalesHistoryTest, TheStateHolderKeepsFiltersAndWorksOutItsFigures) {
    // Returned "good" (restocked), "Good" (counted as not good: the split is exact) and 2.7 units.
    ReturnFixture::returnLine(credit, 0, 2.7);
    ReturnFixture::returnLine(card, 0, 1, QStringLiteral("Good"));
    ReturnFixture::returnLine(card, 0, 1, QStringLiteral("damaged"));

    // No load is requested here: constructing the provider starts the first one, and the figures
    // are ready once the pending reads are done.
    SalesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_FALSE(provider.isLoading());
    EXPECT_EQ(provider.error(), std::nullopt);
    EXPECT_EQ(provider.paymentMethodFilter(), QStringLiteral("all"));
    EXPECT_EQ(provider.totalInvoicesCount(), 3);
    // Credit notes are not taken off revenue. The total stays at 708 although 554.6 was returned.
    EXPECT_DOUBLE_EQ(provider.totalSalesRevenue(), 118 + 236 + 354);
    EXPECT_DOUBLE_EQ(provider.totalCashRevenue(), 118);
    EXPECT_DOUBLE_EQ(provider.totalOtherRevenue(), 236 + 354);
    EXPECT_EQ(provider.totalSalesReturnsCount(), 3);
    // At 118 a unit, 2.7 units come to 318.6, and the two single units on the card sale add 118
    // each.
    EXPECT_DOUBLE_EQ(provider.totalSalesReturnsAmount(), 318.6 + 118 + 118);
    // The 2.7 good units show as 2, so the fraction is cut off and not rounded up to 3. The
    // damaged figure of 2 is the "Good" unit plus the "damaged" one.
    EXPECT_EQ(provider.totalRestockedItemsCount(), 2);
    EXPECT_EQ(provider.totalDamagedItemsCount(), 2);

    // Attached after the first load, so the count of 2 covers just the filter change and the
    // reload it causes.
    QSignalSpy spy(&provider, &SalesProvider::changed);
    provider.setPaymentMethodFilter(QStringLiteral("card"));
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(provider.totalInvoicesCount(), 1);
    EXPECT_DOUBLE_EQ(provider.totalCashRevenue(), 0);
    EXPECT_DOUBLE_EQ(provider.totalOtherRevenue(), 236);
    // The method filter leaves the credit notes alone; the search narrows both lists.
    EXPECT_EQ(provider.totalSalesReturnsCount(), 3);
    // No wait follows, unlike after the method filter: a search has to show in the lists and
    // figures by the time this call returns.
    provider.setSearchQuery(QStringLiteral("Asha"));
    EXPECT_EQ(provider.searchQuery(), QStringLiteral("Asha"));
    EXPECT_EQ(invoices(*provider.invoiceModel()), QStringList{card.invoiceNumber});
    EXPECT_EQ(provider.totalSalesReturnsCount(), 2);
    EXPECT_DOUBLE_EQ(provider.totalSalesReturnsAmount(), 236);
    // The good units were on Ravi's note, which the search leaves out, so restocked drops to 0
    // while both units on Asha's card sale remain.
    EXPECT_EQ(provider.totalRestockedItemsCount(), 0);
    EXPECT_EQ(provider.totalDamagedItemsCount(), 2);
}

TEST_F(SalesHistoryTest, SubmittingAReturnReloadsTheHistoryAndARefusalKeepsItWithTheReason) {
    SalesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    const SaleItem line = ReturnFixture::itemsOf(card).first();
    EXPECT_EQ(provider.getReturnedQuantitiesForSale(*card.id).bySaleItem, (QMap<QString, double>{}));

    // The note itself comes back directly from the call, but the provider's list of notes is
    // checked only after the reload has finished.
    const std::optional<SalesReturn> note =
        provider.submitReturn({ReturnFixture::line(line, 1)}, QStringLiteral("Torn"), *card.id);
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(notes(*provider.returnModel()), QStringList{note->returnNumber});
    EXPECT_EQ(provider.getReturnedQuantitiesForSale(*card.id).bySaleItem,
              (QMap<QString, double>{{*line.id, 1.0}}));

    // A sale written meanwhile stays unseen: a refusal reloads nothing.
    const Sale later = sell(1, QStringLiteral("cash"), std::nullopt);
    QSignalSpy spy(&provider, &SalesProvider::changed);
    // A quantity of 0 is refused: the caller gets an empty optional, and the reason is left in
    // error() for the screen to show.
    EXPECT_EQ(provider.submitReturn({ReturnFixture::line(line, 0)}, std::nullopt, *card.id), std::nullopt);
    EXPECT_EQ(provider.error(), QStringLiteral("Failed to process return: Exception: Return quantity must be "
                                               "greater than 0."));
    EXPECT_EQ(spy.count(), 1);
    // The database now holds four live sales, so a count of 3 shows that the list is still the one
    // loaded before the refusal.
    EXPECT_EQ(provider.totalInvoicesCount(), 3);
    EXPECT_FALSE(provider.isLoading());

    // The next load clears the error and shows the new sale.
    provider.loadSales();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.error(), std::nullopt);
    EXPECT_EQ(invoices(*provider.invoiceModel()).first(), later.invoiceNumber);
}

TEST_F(SalesHistoryTest, AFailedLoadKeepsTheListsNotYetReplaced) {
    SalesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    // One note is loaded up front so the outcomes can be told apart later: 0 would mean the list
    // was cleared, 1 that it was kept and 2 that it was reloaded.
    ReturnFixture::returnLine(card, 0, 1);
    provider.loadSales();
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.totalSalesReturnsCount(), 1);
    const Sale later = sell(1, QStringLiteral("cash"), std::nullopt);
    ReturnFixture::returnLine(card, 0, 1);
    // Renaming this table makes reads of return lines fail while sales stay readable, so the load
    // breaks partway through.
    db->execute(QStringLiteral("ALTER TABLE sales_return_items RENAME TO sales_return_items_away"));

    provider.loadSales();
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(provider.error().has_value());
    EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Failed to load sales history: ")))
        << provider.error()->toStdString();
    // The invoices were already replaced when the failure came, so the new sale shows and the
    // count is 4. The notes keep their earlier single entry although a second one was written.
    EXPECT_EQ(provider.totalInvoicesCount(), 4);
    EXPECT_EQ(provider.totalSalesReturnsCount(), 1);
    EXPECT_FALSE(provider.isLoading());

    // The returned quantities of one sale fail the same way: an empty map and the reason, not a throw.
    const SalesProvider::ReturnedQuantities returned = provider.getReturnedQuantitiesForSale(*card.id);
    EXPECT_TRUE(returned.bySaleItem.isEmpty());
    ASSERT_TRUE(returned.error.has_value());
    EXPECT_TRUE(
        returned.error->startsWith(QStringLiteral("Could not read the earlier returns of this invoice: ")))
        << returned.error->toStdString();
}

// The provider is never told to load here. It has to react to the hub's reloadAll(), picking up a
// sale and a note written behind its back, and to the sign-out announcement.
TEST_F(SalesHistoryTest, TheHistoryJoinsTheReloadAfterAPullAndForgetsABusinessOnSignOut) {
    SalesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.totalInvoicesCount(), 3);
    sell(1, QStringLiteral("cash"), std::nullopt);
    ReturnFixture::returnLine(card, 0, 1);

    BusinessDataHub::instance().reloadAll();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.totalInvoicesCount(), 4);
    EXPECT_EQ(provider.totalSalesReturnsCount(), 1);

    BusinessDataHub::instance().announceSignedOut();
    // Checked without waiting: both lists must be empty as soon as the announcement returns, so
    // one business's records do not stay on screen.
    EXPECT_EQ(provider.invoiceModel()->rowCount(), 0);
    EXPECT_EQ(provider.returnModel()->rowCount(), 0);
}

TEST_F(SalesHistoryTest, TheStateHoldersSearchListsWhatTheQueriesListWhileTextIsTypedAndTakenBack) {
    // Credit notes on two sales, and a customer renamed after the sale, so the current and the
    // stored names differ.
    ReturnFixture::returnLine(card, 0, 1);
    clock.advanceSeconds(60);
    ReturnFixture::returnLine(credit, 0, 1);
    db->execute(QStringLiteral("UPDATE customers SET name = 'Ravi Kumar Traders' WHERE id = ?"), {*ravi.id});
    SalesProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    // Typed on, taken back, and texts that only the SQL rules decide: wildcards, case, blanks and
    // the invoice numbers of the sales.
    const QStringList steps{"R",  "Ra",          "Rav",    "Ravi K", "Ra",  "",  "as",
                            "AS", "Asha Stores", "  ",     "%a%i",   "%_x", "_", "INV",
                            "CN", "CN-",         "Ravi%T", "Ravi%",  "Walk"};
    for (const QString& search : steps) {
        SCOPED_TRACE(search.toStdString());
        provider.setSearchQuery(search);
        // The repository's own query supplies the expected list, so the provider's search is held
        // to the SQL matching rules without restating them here.
        EXPECT_EQ(invoices(*provider.invoiceModel()),
                  invoices(repository.getSales(QStringLiteral("all"), search)));
        EXPECT_EQ(notes(*provider.returnModel()), notes(repository.getSalesReturns(search)));
    }
    // The search is still "Walk" while the card sales load, and that matches no card sale. "Asha"
    // must then find the card sale among everything loaded, not within the empty list shown
    // before.
    provider.setPaymentMethodFilter(QStringLiteral("card"));
    ASSERT_TRUE(waitForDatabaseReads());
    provider.setSearchQuery(QStringLiteral("Asha"));
    EXPECT_EQ(invoices(*provider.invoiceModel()), QStringList{card.invoiceNumber});
}

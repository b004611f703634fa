/*
 * Times the sales provider over a large file that is filled by direct SQL once, on the first call
 * of history(). Both benchmarks share that one provider and its search text, so each sets the text
 * it needs before its loop and neither leaves a search behind. The load benchmark waits for the
 * database reads inside the timed loop, while the keystroke benchmark only changes the search
 * text.
 */
#include "bench_file.h"
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "support/database_reads.h"

#include <QDate>

#include <benchmark/benchmark.h>

// The sales history of a busy shop: 100,000 invoices of three lines each over 500 customers, and
// 2,000 credit notes, loaded the way the history screen loads them: the whole list when it opens and
// again on each keystroke of its search.
namespace {
constexpr int kSales = 100000;
constexpr int kLines = 3;
constexpr int kProducts = 5000;
constexpr int kCustomers = 500;
constexpr int kReturns = 2000;

SalesProvider& history() {
    static BenchFile file;
    // Done on every call, unlike the filling below, so the file is taken into use again when
    // another benchmark ran in between.
    file.use();
    // The static's initialiser runs once, in whichever benchmark comes first. Both call history()
    // before their loop, so the filling is not in their times.
    static SalesProvider* provider = [] {
        SqlConnection& db = *AppDatabase::instance().database();
        // One transaction holds the whole filling, so there is a single commit rather than one for
        // each of several hundred thousand inserts. Products, batches and customers go in first
        // because the sales and their lines refer to them by id.
        withTransaction(db, [](SqlConnection& tx) {
            for (int i = 0; i < kProducts; ++i) {
                tx.execute(
                    QStringLiteral("INSERT INTO products (id, name, sku, gst_rate, created_at, updated_at) "
                                   "VALUES (?, ?, ?, 18, 0, 0)"),
                    {QStringLiteral("P%1").arg(i), QStringLiteral("Product %1").arg(i),
                     QStringLiteral("SKU%1").arg(i)});
                tx.execute(
                    QStringLiteral("INSERT INTO product_batches (id, product_id, batch_number, cost_price, "
                                   "selling_price, opening_stock, current_stock, created_at, updated_at) "
                                   "VALUES (?, ?, 'B1', 80, 100, 1e9, 1e9, 0, 0)"),
                    {QStringLiteral("B%1").arg(i), QStringLiteral("P%1").arg(i)});
            }
            for (int i = 0; i < kCustomers; ++i)
                tx.execute(
                    QStringLiteral("INSERT INTO customers (id, name, phone) VALUES (?, ?, '9800000000')"),
                    {QStringLiteral("C%1").arg(i), QStringLiteral("Customer %1").arg(i)});
            const QString methods[] = {QStringLiteral("cash"), QStringLiteral("upi"), QStringLiteral("card"),
                                       QStringLiteral("credit")};
            for (int i = 0; i < kSales; ++i) {
                // 200 invoices a day make 500 days: invoice 0 falls on 2024-01-01 and invoice
                // 99,999 on 2025-05-14.
                const QString day = QDate(2024, 1, 1).addDays(i / 200).toString(Qt::ISODate);
                // The returns below build this id again from the sale's number, so the prefix and
                // the nine-digit padding must stay the same in both places.
                const QString saleId = QStringLiteral("S%1").arg(i, 9, 10, QLatin1Char('0'));
                // The amounts are those of three lines: 3 × 100 taxable, 3 × 9 for each of the two
                // taxes, 3 × 118 = 354 in total. A change to kLines or to the line's prices needs
                // these changed too. As 500 customers divide evenly by four methods, a customer
                // has the same method on every invoice: customer 7 has methods[3], credit.
                tx.execute(
                    QStringLiteral("INSERT INTO sales (id, invoice_number, customer_id, sale_date, "
                                   "taxable_amount, cgst_amount, sgst_amount, total_amount, base_amount, "
                                   "tax_amount, currency_symbol, payment_method, status, created_at, "
                                   "updated_at) VALUES (?, ?, ?, ?, 300, 27, 27, 354, 300, 54, '₹', ?, "
                                   "'completed', ?, ?)"),
                    {saleId, QStringLiteral("INV-%1").arg(i, 7, 10, QLatin1Char('0')),
                     QStringLiteral("C%1").arg(i % kCustomers), day, methods[i % 4], qint64(i), qint64(i)});
                for (int line = 0; line < kLines; ++line) {
                    // Lines walk through the products in turn and start over at the end: invoice
                    // 1666 has products 4998, 4999 and 0. The batch has the product's number, as
                    // each product was given one batch.
                    const int product = (i * kLines + line) % kProducts;
                    tx.execute(
                        QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, batch_id, "
                                       "quantity, unit_price, subtotal, taxable_value, gst_rate, "
                                       "cgst_rate, cgst_amount, sgst_rate, sgst_amount, tax_amount, "
                                       "total_amount) VALUES (?, ?, ?, ?, 1, 100, 100, 100, 18, 9, 9, 9, "
                                       "9, 18, 118)"),
                        {QStringLiteral("I%1-%2").arg(i).arg(line), saleId,
                         QStringLiteral("P%1").arg(product), QStringLiteral("B%1").arg(product)});
                }
            }
            for (int i = 0; i < kReturns; ++i) {
                // Spreads the returns evenly, one for every 50th sale: return 1 is of sale 50 and
                // return 1999 of sale 99,950, so no sale is returned twice.
                const int sale = i * (kSales / kReturns);
                const QString returnId = QStringLiteral("R%1").arg(i);
                tx.execute(
                    QStringLiteral("INSERT INTO sales_returns (id, sale_id, return_number, return_date, "
                                   "condition, original_invoice_number, taxable_amount, total_amount, "
                                   "base_amount, tax_amount, status, created_at, updated_at) VALUES (?, "
                                   "?, ?, '2025-01-01', 'good', ?, 100, 118, 100, 18, 'completed', ?, ?)"),
                    {returnId, QStringLiteral("S%1").arg(sale, 9, 10, QLatin1Char('0')),
                     QStringLiteral("CN-20250101-%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                     QStringLiteral("INV-%1").arg(sale, 7, 10, QLatin1Char('0')), qint64(i), qint64(i)});
                tx.execute(
                    QStringLiteral("INSERT INTO sales_return_items (id, sales_return_id, sale_item_id, "
                                   "product_id, batch_id, quantity, unit_price, subtotal, condition) VALUES "
                                   "(?, ?, ?, ?, ?, 1, 100, 100, 'good')"),
                    {QStringLiteral("RI%1").arg(i), returnId, QStringLiteral("I%1-0").arg(sale),
                     QStringLiteral("P%1").arg(sale * kLines % kProducts),
                     QStringLiteral("B%1").arg(sale * kLines % kProducts)});
            }
        });
        // Made after the transaction has committed, so that it reads the finished data. It is not
        // deleted and serves until the process ends.
        auto* made = new SalesProvider;
        waitForDatabaseReads(60000);
        return made;
    }();
    return *provider;
}
} // namespace

// Opening the screen reloads both lists.
static void BM_SalesHistoryLoad(benchmark::State& state) {
    SalesProvider& provider = history();
    // An empty search makes the reload one of the whole list.
    provider.setSearchQuery(QString());
    for (auto _ : state) {
        provider.loadSales();
        // The wait belongs to the measured time: without it the loop could end while reads are
        // still with the database worker.
        waitForDatabaseReads(60000);
    }
    state.counters["sales"] = provider.totalInvoicesCount();
}
BENCHMARK(BM_SalesHistoryLoad)->Unit(benchmark::kMillisecond);

// One keystroke of the search, which narrows the loaded lists in memory. Argument 0: the text
// changes between "INV-00012" (100 invoices) and "Customer 7" (2,200), neither leading to the
// other, so each keystroke narrows the whole list; 1: typing on and taking back, "Customer 7" ↔
// "Customer 71" (2,200 and 200), which narrows what the shorter text listed.
static void BM_SalesHistorySearchKeystroke(benchmark::State& state) {
    SalesProvider& provider = history();
    const bool typing = state.range(0) == 1;
    // The counts follow from the filling. Invoice numbers have seven digits, so "INV-00012"
    // matches 0001200 to 0001299. "Customer 7" matches 7 and 70 to 79, eleven customers with 200
    // invoices each; "Customer 71" matches one.
    const QString texts[] = {typing ? QStringLiteral("Customer 7") : QStringLiteral("INV-00012"),
                             typing ? QStringLiteral("Customer 71") : QStringLiteral("Customer 7")};
    // The first text is set before timing and the loop starts with the second, so each timed call
    // changes the search.
    provider.setSearchQuery(texts[0]);
    int next = 1;
    for (auto _ : state) {
        provider.setSearchQuery(texts[next]);
        next = 1 - next;
    }
    // Read before the search is cleared, so it belongs to the text set last: texts[1] after an odd
    // number of iterations, texts[0] after an even one.
    state.counters["sales"] = provider.totalInvoicesCount();
    provider.setSearchQuery(QString());
}
BENCHMARK(BM_SalesHistorySearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

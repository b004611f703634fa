// The GST returns of a busy shop's whole financial year: 200,000 invoices of three lines each, with
// purchase bills and credit notes beside them, loaded the way the reports screen loads them (GSTR-1:
// B2B, B2C, HSN, rate-wise and credit-note tables; GSTR-3B: the tax liability with its set-off), and
// each query on its own to show where the time goes.
#include "bench_folders.h"
#include "core/database/app_database.h"
#include "core/database/derived_tables.h"
#include "core/database/sql_connection.h"
#include "core/platform/platform.h"
#include "features/gst/data/gst_report_repository.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "support/database_reads.h"
#include "support/gst_reconciliation.h"
#include "support/gst_report_reference.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {
// Fixed sizes, so that figures from different runs compare. kInvoices must stay a multiple of
// kCreditNotes for the returns to be spread evenly over the sales.
constexpr int kInvoices = 200000;
constexpr int kLinesPerInvoice = 3;
constexpr int kPurchaseBills = 20000;
constexpr int kCreditNotes = 2000;
constexpr int kProducts = 3000;
constexpr int kCustomers = 500;
constexpr int kSuppliers = 200;
// Both days belong to the year. kStart and kEnd repeat them as text for the queries, and the
// inserts spell out '2025-26', so a change of year touches all of these.
const QDate kYearStart(2025, 4, 1);
const QDate kYearEnd(2026, 3, 31);
const QString kStart = QStringLiteral("2025-04-01");
const QString kEnd = QStringLiteral("2026-03-31");
// Names the business whose file holds the year. YearFile fills it and UsingYearFile opens it again
// under the same name.
const QString kBusiness = QStringLiteral("gst_report_bench");

// Rounds to the paisa, with halves going away from zero.
double round2(double value) {
    return std::round(value * 100) / 100;
}

// Gives ids of one width, such as P000000042 for id('P', 42). The prefix keeps the ids of
// different tables apart.
QByteArray id(char prefix, int serial) {
    return prefix + QByteArray::number(serial).rightJustified(9, '0');
}

// Spreads serials 0 to count - 1 evenly over the year, in date order. Invoice 100,000 of 200,000
// lands 100000 * 364 / 200000 = 182 days in, on 30 September. The product is formed before the
// division, as serial / count alone would be 0 for each of them.
QByteArray dayOf(int serial, int count) {
    return kYearStart.addDays(static_cast<qint64>(serial) * kYearStart.daysTo(kYearEnd) / count)
        .toString(QStringLiteral("yyyy-MM-dd"))
        .toLatin1();
}

// One prepared statement on the raw connection; binds by position and steps once per row.
class Insert {
public:
    // A failed prepare leaves no statement behind, so throwing from the constructor leaks nothing
    // even though the destructor will not run.
    Insert(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    // Statements have to be finalized before their connection can close. The ones in fillYear are
    // locals, so they are gone by the time YearFile closes the connection.
    ~Insert() { sqlite3_finalize(_stmt); }
    // A copy would finalize the same statement a second time.
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes. Some rows are bound over several statements,
    // so a temporary such as id('C', c) is already destroyed when run() executes the insert.
    Insert& operator()(const QByteArray& text) {
        sqlite3_bind_text(_stmt, ++_index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& operator()(double real) {
        sqlite3_bind_double(_stmt, ++_index, real);
        return *this;
    }
    // Still uses up a position, so the values bound after it reach their own columns.
    Insert& null() {
        sqlite3_bind_null(_stmt, ++_index);
        return *this;
    }
    // Resets the statement and the position before looking at the result, so the next row starts
    // at parameter 1 again. SQLite keeps old bindings across a reset, so each row has to bind all
    // its parameters or it would repeat values from the row before.
    void run() {
        const int rc = sqlite3_step(_stmt);
        sqlite3_reset(_stmt);
        _index = 0;
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(_db));
    }

private:
    // Borrowed from the caller, and used only to fetch the error text.
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    // The number of the last parameter bound. It is raised before each bind because SQLite counts
    // parameters from 1.
    int _index = 0;
};

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// One line's amounts as the till works them out: two equal intra-state halves, or inter-state IGST.
struct LineTax {
    // The taxable amount has no default, so a line starts from it and the taxes that do not apply
    // stay at 0.
    double taxable;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double tax() const { return cgst + sgst + igst; }
};

// Each half is rounded by itself, then copied, so CGST and SGST are always equal. 55 at 18 % gives
// 4.95 + 4.95 within the state, or 9.90 as IGST.
LineTax lineTax(double taxable, double rate, bool interState) {
    LineTax t{taxable};
    if (interState) {
        t.igst = round2(taxable * rate / 100);
    } else {
        t.cgst = round2(taxable * rate / 2 / 100);
        t.sgst = t.cgst;
    }
    return t;
}

// Indexed by product number modulo 4 for the product and for its lines alike, so a line always
// carries its product's rate.
const double kRates[] = {5, 12, 18, 28};

// Rows straight into the program's own schema, in one transaction. The file is made once per run.
void fillYear(sqlite3* db) {
    // Everything up to the COMMIT is one transaction. If an insert throws, none of the rows become
    // part of the file.
    exec(db, "BEGIN");
    exec(db, "INSERT INTO gst_registrations (id, legal_name, state_code, state_name) "
             "VALUES ('R1', 'Seller', '27', 'Maharashtra')");
    {
        Insert product(
            db, "INSERT INTO products (id, name, sku, unit, hsn_code, gst_rate, created_at, updated_at) "
                "VALUES (?, ?, ?, ?, ?, ?, 0, 0)");
        // There are 300 HSN codes for 3000 products. As 300 is a multiple of both 2 and 4,
        // products with the same code also share their unit and rate, which leaves one group for
        // each code in the HSN table.
        for (int p = 0; p < kProducts; ++p)
            product(id('P', p))("Product " + QByteArray::number(p))("SKU" + QByteArray::number(p))(
                p % 2 ? QByteArray("KGS")
                      : QByteArray("PCS"))(QByteArray::number(1000 + p % 300))(kRates[p % 4])
                .run();
        Insert customer(
            db,
            "INSERT INTO customers (id, name, phone, gstin, state_code) VALUES (?, ?, '9800000000', ?, ?)");
        for (int c = 0; c < kCustomers; ++c)
            customer(id('C', c))("Customer " + QByteArray::number(c))(
                (c % 5 ? "27" : "29") + QByteArray("AAAPL") + QByteArray::number(1000 + c) +
                "C1ZV")(c % 5 ? QByteArray("27") : QByteArray("29"))
                .run();
        // All suppliers are in the seller's state, 27, which agrees with the intra-state supply
        // type written into the purchases.
        Insert supplier(db, "INSERT INTO suppliers (id, name, phone, gstin, state_code) VALUES (?, ?, "
                            "'9800000000', ?, '27')");
        for (int s = 0; s < kSuppliers; ++s)
            supplier(id('U', s))("Supplier " + QByteArray::number(s))("27AAAPG" +
                                                                      QByteArray::number(1000 + s) + "C1ZV")
                .run();
    }

    // The loop binds these fifteen parameters over several statements, so their order has to
    // follow the column list exactly.
    Insert sale(
        db,
        "INSERT INTO sales (id, customer_id, invoice_number, sale_date, supply_type, "
        "place_of_supply_state_name, customer_gstin, customer_name_snapshot, taxable_amount, cgst_amount, "
        "sgst_amount, igst_amount, total_amount, base_amount, tax_amount, status, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'completed', 0, 0)");
    Insert saleItem(
        db, "INSERT INTO sale_items (id, sale_id, product_id, quantity, unit_price, subtotal, hsn_code, "
            "taxable_value, gst_rate, cgst_amount, sgst_amount, igst_amount, tax_amount, total_amount, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
    Insert document(db, "INSERT INTO gst_documents (id, document_type, document_number, document_date, "
                        "financial_year, series, status, source_table, source_id) "
                        "VALUES (?, 'TAX_INVOICE', ?, ?, '2025-26', 'INV', 'ACTIVE', 'sales', ?)");
    for (int i = 0; i < kInvoices; ++i) {
        // Three in ten to registered buyers, one in five to another state.
        const bool b2b = i % 10 < 3;
        // The last digit of i decides the kind of invoice: 0 is registered and inter-state, 1 and
        // 2 registered within the state, 5 unregistered and inter-state, and the rest unregistered
        // within the state.
        const bool interState = i % 5 == 0;
        const QByteArray saleId = id('S', i);
        const QByteArray day = dayOf(i, kInvoices);
        // Works on a copy of the day, because replace() changes its object in place and the dashed
        // form is still needed for the date columns.
        const QByteArray number = "INV-" + QByteArray(day).replace("-", "") + "-" + QByteArray::number(i);
        LineTax total{0};
        // The lines go in before their sale, because the sale's totals are summed from them. That
        // order works as SQLite does not enforce foreign keys on a connection unless told to.
        for (int k = 0; k < kLinesPerInvoice; ++k) {
            const int p = (i * 7 + k * 13) % kProducts;
            const double quantity = 1 + (i + k) % 4;
            const double price = 50 + p % 200;
            const LineTax line = lineTax(quantity * price, kRates[p % 4], interState);
            // The totals add up amounts already rounded for each line, so an invoice agrees with
            // the sum of its lines.
            total.taxable += line.taxable;
            total.cgst += line.cgst;
            total.sgst += line.sgst;
            total.igst += line.igst;
            saleItem(saleId + "-" + QByteArray::number(k))(saleId)(id('P', p))(quantity)(price)(line.taxable)(
                QByteArray::number(1000 + p % 300))(line.taxable)(kRates[p % 4])(line.cgst)(line.sgst)(
                line.igst)(line.tax())(line.taxable + line.tax())
                .run();
        }
        // The three registered invoices in each ten share a customer: 10, 11 and 12 all belong to
        // customer 1. Over the year each customer gets 120 invoices.
        const int c = (i / 10) % kCustomers;
        sale(saleId);
        // Both branches bind exactly one parameter; skipping the bind for an unregistered buyer
        // would move all later values one column to the left.
        b2b ? sale(id('C', c)) : sale.null();
        sale(number)(day)(interState ? QByteArray("INTER_STATE") : QByteArray("INTRA_STATE"))(
            interState ? QByteArray("Karnataka") : QByteArray("Maharashtra"));
        // A registered buyer's GSTIN starts with the code of the state the invoice goes to. Other
        // sales leave both GSTIN and name null.
        if (b2b)
            sale((interState ? "29" : "27") + QByteArray("AAAPL") + QByteArray::number(1000 + c) +
                 "C1ZV")("Customer " + QByteArray::number(c));
        else
            sale.null().null();
        // Adding many doubles leaves tiny binary remainders, so the sums are rounded to the paisa
        // again before they are stored.
        sale(round2(total.taxable))(round2(total.cgst))(round2(total.sgst))(round2(total.igst))(
            round2(total.taxable + total.tax()))(round2(total.taxable))(round2(total.tax()))
            .run();
        // The document repeats the sale's number and date and points back to it through source_id.
        document("D" + saleId)(number)(day)(saleId).run();
    }

    Insert purchase(
        db, "INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, supplier_gstin, "
            "supplier_name_snapshot, supply_type, taxable_amount, total_amount, base_amount, tax_amount, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, 'INTRA_STATE', ?, ?, ?, ?, 0, 0)");
    Insert purchaseItem(
        db, "INSERT INTO purchase_items (id, purchase_id, product_id, quantity, unit_price, subtotal, "
            "hsn_code, taxable_value, gst_rate, cgst_amount, sgst_amount, tax_amount, total_amount, "
            "itc_eligibility, itc_cgst_amount, itc_sgst_amount, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
    // Built like the sales, with the lines first and the bill after them from their sums. Bill b
    // belongs to supplier b modulo 200, so each supplier has 100 bills.
    for (int b = 0; b < kPurchaseBills; ++b) {
        const QByteArray billId = id('B', b);
        const int s = b % kSuppliers;
        double taxable = 0;
        double tax = 0;
        for (int k = 0; k < kLinesPerInvoice; ++k) {
            const int p = (b * 11 + k * 17) % kProducts;
            const double quantity = 10 + k;
            const double cost = 30 + p % 150;
            const LineTax line = lineTax(quantity * cost, kRates[p % 4], false);
            const bool eligible = (b + k) % 20 != 0;
            taxable += line.taxable;
            tax += line.tax();
            // The last two values are the credit that can be claimed: the line's own CGST and SGST
            // when eligible, and 0 otherwise, though the tax itself is still recorded.
            purchaseItem(billId + "-" + QByteArray::number(k))(billId)(id('P', p))(
                quantity)(cost)(line.taxable)(QByteArray::number(1000 + p % 300))(line.taxable)(
                kRates[p % 4])(line.cgst)(line.sgst)(line.tax())(line.taxable + line.tax())(
                eligible ? QByteArray("ELIGIBLE")
                         : QByteArray("INELIGIBLE"))(eligible ? line.cgst : 0.0)(eligible ? line.sgst : 0.0)
                .run();
        }
        purchase(billId)(id('U', s))("PUR-" + QByteArray::number(b))(dayOf(b, kPurchaseBills))(
            "27AAAPG" + QByteArray::number(1000 + s) + "C1ZV")("Supplier " + QByteArray::number(s))(
            round2(taxable))(round2(taxable + tax))(round2(taxable))(round2(tax))
            .run();
    }

    Insert creditNote(
        db, "INSERT INTO sales_returns (id, sale_id, return_number, return_date, credit_note_number, "
            "supply_type, taxable_amount, cgst_amount, sgst_amount, igst_amount, total_amount, "
            "base_amount, tax_amount, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, 'INTRA_STATE', ?, ?, ?, 0, ?, ?, ?, 0, 0)");
    // The rate is written into the statement as 18, so the product chosen below has to be an 18 %
    // one.
    Insert creditNoteItem(
        db, "INSERT INTO sales_return_items (id, sales_return_id, sale_item_id, product_id, quantity, "
            "unit_price, subtotal, hsn_code, taxable_value, gst_rate, cgst_amount, sgst_amount, tax_amount, "
            "total_amount, created_at, updated_at) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, 18, ?, ?, ?, ?, 0, 0)");
    for (int r = 0; r < kCreditNotes; ++r) {
        // One unit of an 18 % product back from an intra-state sale.
        const LineTax line = lineTax(100 + r % 50, 18, false);
        const QByteArray noteId = id('N', r);
        // Serials 1, 101, 201 and so on up to 199,901. They all end in 1, which makes each a sale
        // within the state to a registered buyer, as the fixed INTRA_STATE of the note requires.
        const QByteArray saleId = id('S', r * (kInvoices / kCreditNotes) + 1);
        // Always leaves 2 when divided by 4, also after the wrap at 3000, and kRates[2] is 18.
        const int p = (r * 4 + 2) % kProducts;
        // Return r of 2000 falls on the same day as sale r * 100 + 1 of 200,000, so no credit note
        // is dated before its sale.
        creditNote(noteId)(saleId)("RET-" + QByteArray::number(r))(dayOf(r, kCreditNotes))(
            "CN-" + QByteArray::number(r))(line.taxable)(line.cgst)(line.sgst)(line.taxable + line.tax())(
            line.taxable)(line.tax())
            .run();
        creditNoteItem(noteId + "-0")(noteId)(saleId + "-0")(id('P', p))(line.taxable)(line.taxable)(
            QByteArray::number(1000 + p % 300))(line.taxable)(line.cgst)(line.sgst)(line.tax())(line.taxable +
                                                                                                line.tax())
            .run();
    }
    exec(db, "COMMIT");
}

// The year's file, made on first use and reused by every benchmark of the run.
struct YearFile {
    // Declared before the folders, which take their path from it. As part of a static object the
    // directory lives until the program exits and is then removed with the file in it.
    QTemporaryDir dir;
    BenchFolders folders{dir.path()};
    QString path;

    // The folders are set first so that switchBusiness() places the file in the temporary
    // directory. The program opens the file and provides its tables; the rows then go in through a
    // second, plain SQLite connection to the same path.
    YearFile() {
        Platform::setFolders(&folders);
        path = AppDatabase::instance().switchBusiness(kBusiness)->path();
        QElapsedTimer timer;
        timer.start();
        sqlite3* db = nullptr;
        // Opened without the create flag, so a wrong path fails here instead of producing an empty
        // file with no tables.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the bench file");
        fillYear(db);
        // Collects the statistics SQLite's planner uses to choose indexes. It comes after the
        // fill, so that they describe the full tables.
        exec(db, "ANALYZE");
        sqlite3_close(db);
        std::fprintf(stderr,
                     "GST report bench: %d invoices of %d lines, %d purchase bills and %d credit notes "
                     "written in %lld ms\n",
                     kInvoices, kLinesPerInvoice, kPurchaseBills, kCreditNotes,
                     static_cast<long long>(timer.elapsed()));
        // The rows went in behind the program's back, as into a file from before the per-day
        // summaries: summing the year's days is the one-off fill such a file gets when opened.
        timer.restart();
        DerivedTables::prepare(*AppDatabase::instance().database());
        std::fprintf(stderr, "GST report bench: the year's per-day summaries filled in %lld ms\n",
                     static_cast<long long>(timer.elapsed()));
    }
};

// Points the program's database at the year's file for one benchmark, and lets go of it afterwards
// so that other benchmarks of the run open their own files.
class UsingYearFile {
public:
    // The earlier folders are noted in the initializer, before the body runs, because the first
    // use builds YearFile, whose constructor already replaces them.
    UsingYearFile() : _previous(&Platform::folders()) {
        // Only the first benchmark that gets here waits for the file to be written, and it does so
        // before its measured loop begins.
        static YearFile file;
        Platform::setFolders(&file.folders);
        AppDatabase::instance().switchBusiness(kBusiness);
    }
    // Leaves the business and closes the file while its folders are still set, then puts the
    // earlier ones back, so the next benchmark to open a file looks in its own place.
    ~UsingYearFile() {
        AppDatabase::instance().switchBusiness(std::nullopt);
        AppDatabase::instance().close();
        Platform::setFolders(_previous);
    }
    UsingYearFile(const UsingYearFile&) = delete;
    UsingYearFile& operator=(const UsingYearFile&) = delete;

private:
    // Not owned; whoever set these folders has to keep them alive while this object exists.
    Folders* _previous;
};

// The year's file is taken before the provider is made, and being declared first it is also
// released last, after the provider is gone.
void loadReport(benchmark::State& state, const char* reportId) {
    UsingYearFile year;
    ReportsProvider provider;
    provider.selectReport(QString::fromLatin1(reportId));
    provider.setCustomDateRange(kYearStart, kYearEnd);
    // Lets any read set off by choosing the report and the dates finish first, so it cannot
    // overlap the first measured load.
    waitForDatabaseReads(60000);
    // An error reported before the loop keeps the loop from running at all, so a failed set-up
    // yields no time.
    if (provider.errorMessage())
        state.SkipWithError(provider.errorMessage()->toUtf8().constData());
    for (auto _ : state) {
        // Timed until the report is shown, the window's event loop waking for the answer as the
        // program's does; the worker then frees the report before, untimed.
        provider.loadActiveReport();
        // Sleeps until an event arrives instead of spinning. The wait counts towards real time but
        // hardly towards this thread's CPU time, so real time is the figure to read for these
        // loads.
        while (provider.isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        waitForDatabaseReads(60000);
        state.ResumeTiming();
    }
    if (provider.errorMessage())
        state.SkipWithError(provider.errorMessage()->toUtf8().constData());
    // Row counts from the last load, printed beside the time so that a report that came back empty
    // can be told from a fast one.
    if (provider.selectedReportId() == QLatin1String("gstr1")) {
        state.counters["b2b_rows"] = static_cast<double>(provider.b2bRows().size());
        state.counters["hsn_rows"] = static_cast<double>(provider.hsnRows().size());
    }
}

// Runs one repository call directly on this thread, with no provider or event loop around it. The
// result is destroyed inside the loop, so freeing its rows is part of the time.
template <typename Query> void query(benchmark::State& state, Query&& run) {
    UsingYearFile year;
    GstReportRepository repository;
    for (auto _ : state)
        benchmark::DoNotOptimize(run(repository));
}
} // namespace

// The goal table in bench_main.cpp finds this benchmark and its counterpart by function name, so
// renaming either means changing the table too.
static void BM_Gstr1FullYear(benchmark::State& state) {
    loadReport(state, "gstr1");
}
BENCHMARK(BM_Gstr1FullYear)->Unit(benchmark::kMillisecond);

static void BM_Gstr3bFullYear(benchmark::State& state) {
    loadReport(state, "gstr3b");
}
BENCHMARK(BM_Gstr3bFullYear)->Unit(benchmark::kMillisecond);

// The same two loads the way they were read before: each grouped table by one query over the year's
// lines, every row through a row map.
static void BM_Gstr1FullYearToday(benchmark::State& state) {
    // Has to come before the database is fetched, so that the reference is to the year's file.
    // These queries run one after another on the calling thread.
    UsingYearFile year;
    SqlConnection& db = *AppDatabase::instance().database();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GstReportReference::b2b(db, kStart, kEnd));
        benchmark::DoNotOptimize(GstReportReference::b2c(db, kStart, kEnd));
        benchmark::DoNotOptimize(GstReportReference::hsn(db, kStart, kEnd));
        benchmark::DoNotOptimize(GstReportReference::rateWise(db, kStart, kEnd));
        benchmark::DoNotOptimize(GstReportReference::creditNotes(db, kStart, kEnd));
    }
}
BENCHMARK(BM_Gstr1FullYearToday)->Unit(benchmark::kMillisecond);

static void BM_Gstr3bFullYearToday(benchmark::State& state) {
    UsingYearFile year;
    SqlConnection& db = *AppDatabase::instance().database();
    for (auto _ : state)
        benchmark::DoNotOptimize(GstReportReference::taxLiability(db, kStart, kEnd));
}
BENCHMARK(BM_Gstr3bFullYearToday)->Unit(benchmark::kMillisecond);

// Not a timing: the year's GST views must agree to the paisa, over the year and over each month.
static void BM_ReconcileFullYear(benchmark::State& state) {
    UsingYearFile year;
    GstReportRepository repository;
    for (auto _ : state) {
        // Checks the whole year first and then adds the months, so a difference that cancels out
        // over the year still shows up in its month.
        QStringList mismatches = GstReconciliation::mismatches(repository, kStart, kEnd);
        // Twelve passes, from 1 April to 1 March. A month's last day is the day before the next
        // month starts, which gives 28 February 2026 without a table of lengths.
        for (QDate month = kYearStart; month < kYearEnd; month = month.addMonths(1))
            mismatches << GstReconciliation::mismatches(repository, month.toString(Qt::ISODate),
                                                        month.addMonths(1).addDays(-1).toString(Qt::ISODate));
        // Only the first mismatch is shown, but a single one is enough to mark the benchmark as
        // failed.
        if (!mismatches.isEmpty())
            state.SkipWithError(mismatches.first().toUtf8().constData());
    }
}
// One pass is enough for a check whose answer does not change, and it keeps the library from
// repeating thirteen rounds of queries for a steadier time.
BENCHMARK(BM_ReconcileFullYear)->Iterations(1)->Unit(benchmark::kMillisecond);

// Together with the four after it, splits the GSTR-1 load into its tables, so a slow report can be
// traced to one query.
static void BM_B2bFullYear(benchmark::State& state) {
    query(state, [](GstReportRepository& r) { return r.getB2bSalesReport(kStart, kEnd); });
}
BENCHMARK(BM_B2bFullYear)->Unit(benchmark::kMillisecond);

static void BM_B2cFullYear(benchmark::State& state) {
    query(state, [](GstReportRepository& r) { return r.getB2cSalesReport(kStart, kEnd); });
}
BENCHMARK(BM_B2cFullYear)->Unit(benchmark::kMillisecond);

static void BM_HsnFullYear(benchmark::State& state) {
    query(state, [](GstReportRepository& r) { return r.getHsnSummaryReport(kStart, kEnd); });
}
BENCHMARK(BM_HsnFullYear)->Unit(benchmark::kMillisecond);

static void BM_RateWiseFullYear(benchmark::State& state) {
    query(state, [](GstReportRepository& r) { return r.getGstRateWiseSummary(kStart, kEnd); });
}
BENCHMARK(BM_RateWiseFullYear)->Unit(benchmark::kMillisecond);

static void BM_CreditNotesFullYear(benchmark::State& state) {
    query(state, [](GstReportRepository& r) { return r.getCreditNoteReport(kStart, kEnd); });
}
BENCHMARK(BM_CreditNotesFullYear)->Unit(benchmark::kMillisecond);

static void BM_TaxLiabilityFullYear(benchmark::State& state) {
    query(state, [](GstReportRepository& r) { return r.getTaxLiabilitySummary(kStart, kEnd); });
}
BENCHMARK(BM_TaxLiabilityFullYear)->Unit(benchmark::kMillisecond);

// The three grouped tables when one day of the year is stale in the read's moment of the file (a bill
// written between the window's refresh and the read): that day is summed from its lines beside the
// others' summaries. Beside BM_B2cFullYear + BM_HsnFullYear + BM_RateWiseFullYear, which read none stale.
static void BM_GroupedGstr1FullYearOneDayStale(benchmark::State& state) {
    UsingYearFile year;
    SqlConnection& db = *AppDatabase::instance().database();
    // 1 October 2025, in the middle of the year, a day with roughly 550 invoices to sum from their
    // lines.
    const QString day = kYearStart.addMonths(6).toString(Qt::ISODate);
    GstReportRepository repository;
    for (auto _ : state) {
        state.PauseTiming();
        // Marked again before each pass, outside the timing, so that every pass starts with the
        // day stale. OR IGNORE accepts a mark that is still there from the pass before.
        db.execute(QStringLiteral("INSERT OR IGNORE INTO derived_stale_sale_days VALUES (?)"), {day});
        state.ResumeTiming();
        benchmark::DoNotOptimize(repository.getB2cSalesReport(kStart, kEnd));
        benchmark::DoNotOptimize(repository.getHsnSummaryReport(kStart, kEnd));
        benchmark::DoNotOptimize(repository.getGstRateWiseSummary(kStart, kEnd));
    }
    // The file is shared by the later benchmarks of the run, so the day is brought up to date
    // again before it is handed on.
    DerivedTables::refreshSaleDays(db);
}
BENCHMARK(BM_GroupedGstr1FullYearOneDayStale)->Unit(benchmark::kMillisecond);

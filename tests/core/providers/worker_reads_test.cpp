/*
 * Checks what five state holders show while their database reads run on a worker thread. A load is
 * asked for on the test's thread, the worker runs the read, and the answer comes back through the
 * test thread's event queue, so a test can change the business or the search between the two. The
 * holder template hides each provider's type behind a Holder record, and the tests loop over such
 * records. Both tests build on the two products and two cash sales that SetUp writes to the first
 * shop.
 */
#include "core/database/app_database.h"
#include "core/database/database_worker.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"
#include "support/sale_fixture.h"

#include <QSemaphore>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
// A state holder as these tests drive it: made, asked to load again, watched, and what it shows as
// text ("" while it shows nothing of a business).
struct Holder {
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
    std::function<void(QObject&)> reload;
    std::function<QString(QObject&)> shown;
    std::function<QMetaObject::Connection(QObject&, std::function<void()>)> onChanged;
    // Narrows the list to what holds the text; none for a holder without a search.
    std::function<void(QObject&, const QString&)> search;
};

// Wraps callbacks typed for one provider in ones that take a QObject. The static casts are
// unchecked, so a record's functions must only be given objects that its own make returned. T
// needs a default constructor and a signal named changed.
template <class T>
Holder holder(const char* name, std::function<void(T&)> reload, std::function<QString(const T&)> shown,
              std::function<void(T&, const QString&)> search = {}) {
    Holder h{name,
             [] { return std::make_unique<T>(); },
             [reload](QObject& o) { reload(static_cast<T&>(o)); },
             [shown](QObject& o) { return shown(static_cast<const T&>(o)); },
             [](QObject& o, std::function<void()> call) {
                 // There is no context object here, so the connection lasts until the sender is
                 // destroyed or the caller disconnects it. What the callback captures by reference
                 // must live that long.
                 return QObject::connect(&static_cast<T&>(o), &T::changed, std::move(call));
             },
             {}};
    // An empty search stays empty in the record. A lambda wrapped around it would make h.search
    // look set and then throw std::bad_function_call when called.
    if (search)
        h.search = [search](QObject& o, const QString& text) { search(static_cast<T&>(o), text); };
    return h;
}

// Gives the distinct texts in the order of their first appearance: A, A, B becomes "A B", and an
// empty list gives an empty string. As long as the texts hold no spaces, a space in the result
// means at least two different entries, which the search test relies on.
QString joined(QStringList texts) {
    texts.removeDuplicates();
    return texts.join(QLatin1Char(' '));
}

QList<Holder> holders() {
    return {
        holder<LedgerProvider>(
            "ledger", [](LedgerProvider& h) { h.loadLedgerData(); },
            [](const LedgerProvider& h) {
                QStringList references;
                for (const LedgerEntry& line : h.entries())
                    references.append(line.reference);
                return joined(references);
            },
            [](LedgerProvider& h, const QString& text) { h.setSearchQuery(text); }),
        holder<ProductProvider>(
            "products", [](ProductProvider& h) { h.loadProducts(); },
            [](const ProductProvider& h) {
                QStringList skus;
                for (const Product& product : h.products())
                    skus.append(product.sku);
                return joined(skus);
            },
            [](ProductProvider& h, const QString& text) { h.setSearchQuery(text); }),
        holder<SalesProvider>(
            "sales history", [](SalesProvider& h) { h.loadSales(); },
            [](const SalesProvider& h) {
                QStringList numbers;
                // shown hands over a const provider, while invoiceModel() is called here on a
                // non-const one. The cast is valid because make creates the object as non-const.
                const SalesInvoiceTableModel& listed = *const_cast<SalesProvider&>(h).invoiceModel();
                for (int row = 0; row < listed.rowCount(); ++row)
                    numbers.append(listed.saleAt(row).invoiceNumber);
                return joined(numbers);
            },
            [](SalesProvider& h, const QString& text) { h.setSearchQuery(text); }),
        holder<DashboardProvider>(
            "dashboard", [](DashboardProvider& h) { h.refreshMetrics(); },
            [](const DashboardProvider& h) {
                const auto& metrics = h.metrics();
                // A count of 0 reads as the empty string, just like missing metrics, so an empty
                // shop's loaded metrics count as showing nothing.
                return metrics && metrics->productCount > 0 ? QString::number(metrics->productCount)
                                                            : QString();
            }),
        holder<ReportsProvider>(
            "reports", [](ReportsProvider& h) { h.loadActiveReport(); },
            [](const ReportsProvider& h) {
                const auto& summary = h.gstSummaryData();
                // As with the dashboard, a total of 0 counts as nothing shown. The first shop's
                // sales must therefore give a taxable value above 0 for the business change test
                // to start.
                return summary && summary->outwardTaxableValue > 0
                           ? QString::number(summary->outwardTaxableValue)
                           : QString();
            }),
    };
}

// The name must be in the list, since the result of find_if is dereferenced unchecked. The
// reference points into the list, so the list has to outlive it.
const Holder& named(const QList<Holder>& all, const char* name) {
    return *std::find_if(all.begin(), all.end(), [&](const Holder& h) { return qstrcmp(h.name, name) == 0; });
}

class WorkerReadsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        // The business is opened before anything is written, so the products and sales below land
        // in the first shop's file.
        AppDatabase::instance().switchBusiness(QStringLiteral("first-shop"));
        tea = CatalogueFixture::product(QStringLiteral("TEA-1"));
        rice = CatalogueFixture::product(QStringLiteral("RICE-1"));
        SaleFixture::cashSale({PosCartItem{tea, tea.batches.first(), 1}});
        // Gives the two sales different times, one second apart.
        clock.advanceSeconds(1);
        SaleFixture::cashSale({PosCartItem{rice, rice.batches.first(), 2}});
    }

    // Returns once the worker ran every read handed to it so far; their answers still wait in this
    // thread's event queue.
    static void letTheWorkerAnswer() {
        QSemaphore ran;
        // The marker is queued behind the reads handed over earlier, so its release means that
        // those have run. acquire() blocks this thread without turning its event loop, which is
        // what leaves the answers undelivered. The semaphore can live on the stack because the
        // wait ends only after the release.
        [[maybe_unused]] auto marker = DatabaseWorker::instance().read([&ran] {
            ran.release();
            return 0;
        });
        ran.acquire();
    }

    Product tea;
    Product rice;
};
} // namespace

// The first shop's answer is read in full but arrives once the second shop's file is open: it is
// neither shown nor stored, and the holder goes on to show the second file's own (empty) data.
TEST_F(WorkerReadsTest, AnAnswerThatArrivesAfterABusinessChangeIsDropped) {
    for (const Holder& h : holders()) {
        SCOPED_TRACE(h.name);
        // The previous round ended in the second shop, so each holder starts by going back to the
        // first.
        AppDatabase::instance().switchBusiness(QStringLiteral("first-shop"));
        const std::unique_ptr<QObject> object = h.make();
        ASSERT_TRUE(waitForDatabaseReads());
        // Without this check a holder that never loads anything would pass the rest of the test.
        ASSERT_FALSE(h.shown(*object).isEmpty()) << "the first shop's data was never shown";

        h.reload(*object);
        letTheWorkerAnswer();
        QStringList shown;
        // Connected only after the reload, and records the text at every change. Data of the first
        // shop that shows up for a moment and is then replaced is still caught.
        const QMetaObject::Connection watch = h.onChanged(*object, [&] { shown.append(h.shown(*object)); });
        AppDatabase::instance().switchBusiness(QStringLiteral("second-shop"));
        BusinessDataHub::instance().announceBusinessChanged();
        ASSERT_TRUE(waitForDatabaseReads());
        QObject::disconnect(watch);
        ASSERT_FALSE(shown.isEmpty());
        // Joined before the empty texts are removed, so a failure message shows the whole sequence
        // of states.
        const QString seen = shown.join(QStringLiteral(" | "));
        shown.removeAll(QString());
        EXPECT_TRUE(shown.isEmpty()) << "the first shop's data was shown in the second: "
                                     << seen.toStdString();

        // The database is now the second shop's. A late answer stored there would leave rows in
        // one of these tables.
        const auto db = AppDatabase::instance().database();
        for (const char* table : {"products", "sales", "ledger_entries"})
            EXPECT_EQ(
                db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInteger(), 0)
                << table;
    }
}

// The search is typed before the load's answer is taken: the new list comes out narrowed by it.
TEST_F(WorkerReadsTest, ASearchTypedWhileTheLoadRunsAppliesToTheLoadedList) {
    struct Case {
        const char* holder;
        // What the new list holds that the last one did not, and the search that finds it.
        std::function<QString()> write;
        // Left empty where the text to search for is known only after the write, as with an
        // invoice number; the written text is used then.
        QString search;
    };
    const QList<Case> cases{
        {"ledger",
         [&] {
             return SaleFixture::cashSale({PosCartItem{tea, tea.batches.first(), 1}}).invoiceNumber;
         },
         QString()},
        {"products", [&] { return CatalogueFixture::product(QStringLiteral("TEA-3")).sku; },
         QStringLiteral("tea-3")},
        {"sales history",
         [&] {
             return SaleFixture::cashSale({PosCartItem{rice, rice.batches.first(), 1}}).invoiceNumber;
         },
         QString()},
    };
    // Kept in a variable because named() returns a reference into it.
    const QList<Holder> all = holders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        const Holder& h = named(all, c.holder);
        const std::unique_ptr<QObject> object = h.make();
        ASSERT_TRUE(waitForDatabaseReads());
        clock.advanceSeconds(1);
        const QString written = c.write();
        // Searching in lower case also checks that case is ignored: "TEA-3" is written and "tea-3"
        // has to find it.
        const QString search = c.search.isEmpty() ? written.toLower() : c.search;
        h.reload(*object);
        h.search(*object, search);
        // Until the load's answer is taken the search works on the old list, which lacks the new
        // entry, so nothing may be shown.
        EXPECT_TRUE(h.shown(*object).isEmpty()) << "the last list holds what was just written";
        ASSERT_TRUE(waitForDatabaseReads());
        EXPECT_EQ(h.shown(*object), written);
        // Clearing the search must bring back at least two different entries, joined by a space.
        // That proves the match above came from narrowing and not from a list with a single entry.
        h.search(*object, QString());
        EXPECT_TRUE(h.shown(*object).contains(QLatin1Char(' '))) << "the search narrowed nothing";
    }
}

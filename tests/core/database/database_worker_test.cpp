#include "core/database/app_database.h"
#include "core/database/database_worker.h"
#include "core/database/derived_tables.h"
#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "features/gst/data/gst_report_repository.h"
#include "support/catalogue_fixture.h"
#include "support/gst_reconciliation.h"
#include "support/platform_fixture.h"
#include "support/sale_fixture.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <QCoroTask>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

namespace {
class DatabaseWorkerTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
        tea = CatalogueFixture::product(QStringLiteral("TEA-1"), 50);
    }

    Sale checkout() { return SaleFixture::cashSale({PosCartItem{tea, tea.batches.first(), 1}}); }
    qint64 sales() { return db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sales")).toInteger(); }
    // The sales in the file as the worker's read connection sees them.
    static qint64 salesRead() {
        return AppDatabase::instance()
            .database()
            ->queryValue(QStringLiteral("SELECT COUNT(*) FROM sales"))
            .toInteger();
    }
    // A statement that reads on for seconds, counting its rows into `seen`.
    static void readEndlessly(qint64& seen) {
        AppDatabase::instance().database()->forEachRow(
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                           "SELECT x FROM n")
                .arg(kEndless),
            {}, [&](const RowMap&) { ++seen; });
    }
    static constexpr qint64 kEndless = 50'000'000;
    // Far below what reading or looping kEndless times takes, far above a close that stops at once.
    static constexpr qint64 kPromptCloseMs = 2000;

    std::shared_ptr<SqlConnection> db;
    Product tea;
};
} // namespace

// The worker's reader stops in the middle of its statement, holding the file open for reading, while
// the till writes a bill: the bill commits without waiting for it (with a journal that locks readers
// out it would wait out the busy timeout and fail), and the reader goes on seeing the file as it was
// when its read began.
TEST_F(DatabaseWorkerTest, ACheckoutDuringALongReadCommitsAtOnce) {
    EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA journal_mode")).toText(), QStringLiteral("wal"));
    checkout();
    checkout();
    QSemaphore reading;
    QSemaphore goOn;
    auto read = DatabaseWorker::instance().read([&] {
        int rows = 0;
        AppDatabase::instance().database()->forEachRow(QStringLiteral("SELECT id FROM sales"), {},
                                                       [&](const RowMap&) {
                                                           if (rows++ == 0) {
                                                               reading.release();
                                                               goOn.acquire();
                                                           }
                                                       });
        return rows;
    });
    reading.acquire();

    const Sale sale = checkout();
    EXPECT_EQ(sales(), 3);
    EXPECT_EQ(
        db->queryValue(QStringLiteral("SELECT invoice_number FROM sales WHERE id = ?"), {*sale.id}).toText(),
        sale.invoiceNumber);

    goOn.release();
    const DatabaseWorker::Answer<int> answer = QCoro::waitFor(std::move(read));
    EXPECT_EQ(answer.error, QString());
    EXPECT_EQ(answer.value, std::optional<int>(2));
}

// A read that throws answers its reason instead of letting it escape the worker.
TEST_F(DatabaseWorkerTest, AFailedReadAnswersItsReason) {
    const DatabaseWorker::Answer<int> failed = QCoro::waitFor(DatabaseWorker::instance().read([] {
        AppDatabase::instance().database()->execute(QStringLiteral("SELECT * FROM no_such_table"));
        return 1;
    }));
    EXPECT_FALSE(failed.value);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("no_such_table"))) << failed.error.toStdString();
}

// A read that a later one overtook stops in the middle of its statement instead of reading on to its
// end, one overtaken while it waits is never run, and the interrupt does not reach the read after them.
TEST_F(DatabaseWorkerTest, AnOvertakenReadStopsAndTheReadAfterItRunsWhole) {
    checkout();
    checkout();
    DatabaseWorker& worker = DatabaseWorker::instance();
    QSemaphore reading;
    QSemaphore goOn;
    const qint64 endless = 100'000'000;
    qint64 seen = 0;
    auto overtaken = std::make_shared<std::atomic<bool>>(false);
    auto longRead = worker.read(
        [&] {
            AppDatabase::instance().database()->forEachRow(
                QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                               "SELECT x FROM n")
                    .arg(endless),
                {}, [&](const RowMap&) {
                    if (seen++ == 0) {
                        reading.release();
                        goOn.acquire();
                    }
                });
            return seen;
        },
        overtaken);
    bool waitingRan = false;
    auto waiting = std::make_shared<std::atomic<bool>>(false);
    auto waitingRead = worker.read(
        [&] {
            waitingRan = true;
            return 0;
        },
        waiting);
    reading.acquire();
    worker.overtake(overtaken);
    worker.overtake(waiting);
    goOn.release();

    const DatabaseWorker::Answer<qint64> stopped = QCoro::waitFor(std::move(longRead));
    EXPECT_FALSE(stopped.value);
    EXPECT_LT(seen, endless);
    EXPECT_FALSE(QCoro::waitFor(std::move(waitingRead)).value);
    EXPECT_FALSE(waitingRan);
    const DatabaseWorker::Answer<qint64> next = QCoro::waitFor(worker.read([] {
        return AppDatabase::instance()
            .database()
            ->queryValue(QStringLiteral("SELECT COUNT(*) FROM sales"))
            .toInteger();
    }));
    EXPECT_EQ(next.value, std::optional<qint64>(2));
}

// The GSTR-1 tables read from day summaries that a bill written since the window last brought them up
// to date has left stale: the read, which may not write, sums those days from their lines in its own
// moment of the file and counts the new bill.
TEST_F(DatabaseWorkerTest, GroupedGstr1TablesReadOnTheWorkerCountABillWrittenSinceTheSummariesRefresh) {
    checkout();
    DerivedTables::refreshSaleDays(*db);
    checkout();
    const QString day = checkout().saleDate;
    struct Case {
        const char* table;
        std::function<double()> taxable;
    };
    const QList<Case> cases{
        {"B2C",
         [day] {
             double sum = 0;
             for (const auto& r : GstReportRepository().getB2cSalesReport(day, day))
                 sum += r.taxableValue;
             return sum;
         }},
        {"HSN",
         [day] {
             double sum = 0;
             for (const auto& r : GstReportRepository().getHsnSummaryReport(day, day))
                 sum += r.taxableValue;
             return sum;
         }},
        {"rate-wise",
         [day] {
             double sum = 0;
             for (const auto& r : GstReportRepository().getGstRateWiseSummary(day, day))
                 sum += r.taxableValue;
             return sum;
         }},
    };
    const double oneBill = tea.batches.first().sellingPrice;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const DatabaseWorker::Answer<double> answer =
            QCoro::waitFor(DatabaseWorker::instance().read(c.taxable));
        EXPECT_EQ(answer.error, QString());
        EXPECT_EQ(answer.value, std::optional<double>(3 * oneBill));
    }
    // The window's connection alone brings the days up to date.
    EXPECT_GT(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM derived_stale_sale_days")).toInteger(), 0);
}

// A read sees one moment of the file from its first statement to its last: a bill committed between
// two of its statements is in neither, and every view of the period's outward supplies, read while
// bills are written between them, agrees to the paisa.
TEST_F(DatabaseWorkerTest, AReadSeesOneMomentOfTheFileWhileBillsAreWritten) {
    checkout();
    QSemaphore between;
    QSemaphore written;
    auto counts = DatabaseWorker::instance().read([&] {
        const qint64 first = salesRead();
        between.release();
        written.acquire();
        return std::make_pair(first, salesRead());
    });
    ASSERT_TRUE(between.tryAcquire(1, 5000));
    checkout();
    written.release();
    const auto counted = QCoro::waitFor(std::move(counts));
    EXPECT_EQ(counted.value, std::optional(std::make_pair(qint64(1), qint64(1))));

    const QString day = checkout().saleDate;
    int gaps = 0;
    auto views = DatabaseWorker::instance().read([&] {
        GstReportRepository repository;
        return GstReconciliation::groups(repository, day, day, [&] {
            ++gaps;
            between.release();
            written.acquire();
        });
    });
    for (int bill = 0; bill < 5; ++bill) {
        ASSERT_TRUE(between.tryAcquire(1, 5000)) << bill;
        checkout();
        written.release();
    }
    const auto read = QCoro::waitFor(std::move(views));
    ASSERT_TRUE(read.value) << read.error.toStdString();
    EXPECT_EQ(gaps, 5);
    const double threeBills = 3 * tea.batches.first().sellingPrice;
    // The tea is taxable: the taxable supplies and every supply are the three bills, and there is no
    // nil-rated, exempt or non-GST supply.
    ASSERT_EQ(read.value->size(), 3);
    for (int group = 0; group < 3; ++group) {
        for (const GstReconciliation::Heads& view : read.value->at(group)) {
            SCOPED_TRACE(view.describe().toStdString());
            EXPECT_EQ(view.taxable, group < 2 ? qRound64(threeBills * 100) : 0);
            EXPECT_TRUE(view.sameFiguresAs(read.value->at(group).first()));
        }
    }
}

// A close stops a read wherever it is, here in C++ work between two statements that does not ask
// whether to stop: it returns as soon as that work is done, the next statement ends at once instead
// of reading its millions of rows, and the read's answer is dropped.
TEST_F(DatabaseWorkerTest, ACloseBetweenTwoStatementsOfAReadReturnsAtOnceAndTheNextStatementStops) {
    using Clock = std::chrono::steady_clock;
    checkout();
    QSemaphore between;
    qint64 seen = 0;
    std::atomic<Clock::time_point> workDone{};
    auto read = DatabaseWorker::instance().read([&] {
        const qint64 first = salesRead();
        between.release();
        QThread::msleep(50);
        workDone = Clock::now();
        readEndlessly(seen);
        return first;
    });
    ASSERT_TRUE(between.tryAcquire(1, 5000));
    const Clock::time_point closeAsked = Clock::now();
    AppDatabase::instance().close();
    // Counted from the later of the ask and the end of the work no stop can cut short, so a loaded
    // machine's late wake-up from the sleep is not taken for a slow close. A close that waited for the
    // read would wait for its fifty million rows, many seconds; the bound leaves room for a busy machine.
    const auto closeTook = Clock::now() - std::max(closeAsked, workDone.load());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(closeTook).count(), kPromptCloseMs);
    const DatabaseWorker::Answer<qint64> answer = QCoro::waitFor(std::move(read));
    EXPECT_FALSE(answer.value);
    EXPECT_LT(seen, kEndless);

    // The loops of a read ask the same mark, and the next file's reads run whole.
    db = AppDatabase::instance().database();
    QSemaphore looping;
    qint64 rounds = 0;
    auto loop = DatabaseWorker::instance().read([&] {
        looping.release();
        for (; rounds < kEndless; ++rounds) {
            DatabaseWorker::checkStop();
            QThread::usleep(10);
        }
        return rounds;
    });
    ASSERT_TRUE(looping.tryAcquire(1, 5000));
    QElapsedTimer closing;
    closing.start();
    AppDatabase::instance().close();
    EXPECT_LT(closing.elapsed(), kPromptCloseMs);
    EXPECT_FALSE(QCoro::waitFor(std::move(loop)).value);
    EXPECT_LT(rounds, kEndless);
    db = AppDatabase::instance().database();
    EXPECT_EQ(QCoro::waitFor(DatabaseWorker::instance().read([] { return salesRead(); })).value,
              std::optional<qint64>(1));
}

// However an overtake falls against the start of the read it overtakes (while it waits, as it starts,
// or once it runs), the read never runs to its end and answers nothing.
TEST_F(DatabaseWorkerTest, AnOvertakeAtAnyMomentOfTheStartStopsTheRead) {
    DatabaseWorker& worker = DatabaseWorker::instance();
    for (int round = 0; round < 2000; ++round) {
        qint64 seen = 0;
        auto overtaken = std::make_shared<std::atomic<bool>>(false);
        auto read = worker.read(
            [&] {
                readEndlessly(seen);
                return seen;
            },
            overtaken);
        // From nothing up to a few tens of microseconds after the read was queued.
        QElapsedTimer spin;
        spin.start();
        while (spin.nsecsElapsed() < (round % 50) * 1000) {
        }
        worker.overtake(overtaken);
        const DatabaseWorker::Answer<qint64> answer = QCoro::waitFor(std::move(read));
        ASSERT_FALSE(answer.value) << "round " << round << " ran whole";
        ASSERT_LT(seen, kEndless);
    }
}

// A read never writes: a writer reached on the worker's connection is refused, and a debug build
// stops the program there.
TEST_F(DatabaseWorkerTest, AWriteAskedOfTheReadConnectionIsRefused) {
    const auto write = [] {
        return QCoro::waitFor(DatabaseWorker::instance().read([] {
            AppDatabase::instance().database()->execute(QStringLiteral("DELETE FROM sales"));
            return 0;
        }));
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    checkout();
    EXPECT_DEBUG_DEATH(
        {
            const DatabaseWorker::Answer<int> refused = write();
            EXPECT_FALSE(refused.value);
            EXPECT_TRUE(refused.error.contains(QStringLiteral("read-only connection")))
                << refused.error.toStdString();
        },
        "read-only connection");
    EXPECT_EQ(sales(), 1);
}

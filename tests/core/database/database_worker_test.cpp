#include "core/database/app_database.h"
#include "core/database/database_worker.h"
#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/sale_fixture.h"

#include <QSemaphore>

#include <QCoroTask>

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

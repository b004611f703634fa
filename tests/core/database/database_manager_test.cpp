#include "core/database/app_database.h"
#include "core/database/database_connection.h"
#include "core/database/database_manager.h"
#include "core/database/database_path_resolver.h"
#include "core/database/database_worker.h"
#include "core/database/derived_tables.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/store_refusal.h"
#include "legacy_files.h"
#include "support/platform_fixture.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {
class DatabaseManagerTest : public PlatformFixture {
protected:
    QString supportFile(const QString& name) const {
        return QDir(folders.applicationSupport()).filePath(name);
    }

    static int userVersion(SqlConnection& db) {
        return static_cast<int>(db.queryValue(QStringLiteral("PRAGMA user_version")).toInteger());
    }

    // A file made outside the program, at the given stored version.
    void makeFile(const QString& path, int version) {
        QDir().mkpath(QFileInfo(path).path());
        SqlConnection db(path);
        db.executeScript(QStringLiteral("CREATE TABLE marker (x INTEGER); INSERT INTO marker VALUES (1);"
                                        "PRAGMA user_version = %1")
                             .arg(version));
    }
};
} // namespace

TEST_F(DatabaseManagerTest, FileNameRuleTable) {
    struct Case {
        std::optional<QString> first;
        std::optional<QString> second;
        QString name;
    };
    const Case cases[] = {
        {QStringLiteral(" 42 "), std::nullopt, QStringLiteral("retailer_biz_42.db")},
        {QStringLiteral("abc/../x"), std::nullopt, QStringLiteral("retailer_biz_abc____x.db")},
        {QStringLiteral("A-z_9"), std::nullopt, QStringLiteral("retailer_biz_A-z_9.db")},
        {QString::fromUtf8("shop\xF0\x9F\x98\x80"), std::nullopt, QStringLiteral("retailer_biz_shop__.db")},
        {QString::fromUtf8("d\xC3\xA9p\xC3\xB4t"), std::nullopt, QStringLiteral("retailer_biz_d_p_t.db")},
        {QStringLiteral("   "), std::nullopt, QStringLiteral("retailer.db")},
        {QString(), std::nullopt, QStringLiteral("retailer.db")},
        {std::nullopt, std::nullopt, QStringLiteral("retailer.db")},
        {std::nullopt, QStringLiteral("7"), QStringLiteral("retailer_biz_7.db")},
        {QStringLiteral(" "), QStringLiteral("7"), QStringLiteral("retailer_biz_7.db")},
        {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("retailer_biz_1.db")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatabasePathResolver::resolveDatabaseName(c.first, c.second), c.name)
            << c.name.toStdString();
}

TEST_F(DatabaseManagerTest, OpensLazilyWithForeignKeysAndCurrentVersion) {
    EXPECT_FALSE(QFileInfo::exists(supportFile(QStringLiteral("retailer.db"))));
    auto db = AppDatabase::instance().database();
    EXPECT_EQ(db->path(), supportFile(QStringLiteral("retailer.db")));
    EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA foreign_keys")).integer(), 1);
    EXPECT_EQ(userVersion(*db), 11);
    EXPECT_EQ(AppDatabase::instance().database(), db);
}

TEST_F(DatabaseManagerTest, SwitchCloseAndReopenFollowTheCurrentBusiness) {
    auto first = AppDatabase::instance().switchBusiness(QStringLiteral(" 42 "));
    EXPECT_EQ(first->path(), supportFile(QStringLiteral("retailer_biz_42.db")));

    // The same business keeps its open file: it is opened and checked once.
    auto again = AppDatabase::instance().switchBusiness(QStringLiteral("42"));
    EXPECT_TRUE(first->isOpen());
    EXPECT_EQ(again, first);

    auto absent = AppDatabase::instance().switchBusiness(std::nullopt);
    EXPECT_EQ(absent->path(), supportFile(QStringLiteral("retailer_biz_42.db")));

    AppDatabase::instance().close();
    EXPECT_FALSE(absent->isOpen());
    EXPECT_EQ(DatabaseConnection::getDatabaseFilePath(), supportFile(QStringLiteral("retailer_biz_42.db")));
    EXPECT_EQ(AppDatabase::instance().database()->path(), supportFile(QStringLiteral("retailer_biz_42.db")));
}

// True when the open was refused (QCoro's waitFor never returns from a task that throws).
QCoro::Task<bool> refused(QCoro::Task<std::shared_ptr<SqlConnection>> open) {
    try {
        co_await std::move(open);
    } catch (const StoreRefusal&) {
        co_return true;
    }
    co_return false;
}

TEST_F(DatabaseManagerTest, OpeningABusinessChecksOnTheWorkerAndRefusesWhenOvertaken) {
    const auto first = QCoro::waitFor(AppDatabase::instance().openBusiness(QStringLiteral("7")));
    EXPECT_EQ(first->path(), supportFile(QStringLiteral("retailer_biz_7.db")));
    EXPECT_EQ(DatabaseManager::openHandle(), first);
    // The same business again keeps the file open as it is.
    EXPECT_EQ(QCoro::waitFor(AppDatabase::instance().openBusiness(QStringLiteral("7"))), first);
    EXPECT_TRUE(first->isOpen());

    // A close while the check runs: the open is refused and nothing is left open.
    auto closed = AppDatabase::instance().openBusiness(QStringLiteral("8"));
    AppDatabase::instance().close();
    EXPECT_TRUE(QCoro::waitFor(refused(std::move(closed))));
    EXPECT_EQ(DatabaseManager::openHandle(), nullptr);

    // Another business opened meanwhile: the first open is refused, the later one's file stays open.
    auto overtaken = AppDatabase::instance().openBusiness(QStringLiteral("8"));
    auto later = AppDatabase::instance().openBusiness(QStringLiteral("9"));
    EXPECT_TRUE(QCoro::waitFor(refused(std::move(overtaken))));
    const auto opened = QCoro::waitFor(std::move(later));
    EXPECT_EQ(opened->path(), supportFile(QStringLiteral("retailer_biz_9.db")));
    EXPECT_EQ(DatabaseManager::openHandle(), opened);
}

// Work begun while another business's file is being checked and opened never passes as that
// business's: the file before is not opened again meanwhile, and the generation moves once the new
// file is open, and at every switch, but not when the current file is merely opened again.
TEST_F(DatabaseManagerTest, WorkBegunWhileABusinessOpensIsNeverTheNewBusinesss) {
    AppDatabase& database = AppDatabase::instance();
    database.switchBusiness(QStringLiteral("7"));
    auto opening = database.openBusiness(QStringLiteral("8"));
    const quint64 during = database.generation();
    EXPECT_THROW(database.database(), StoreRefusal);
    EXPECT_EQ(DatabaseManager::openHandle(), nullptr);
    const auto opened = QCoro::waitFor(std::move(opening));
    EXPECT_EQ(opened->path(), supportFile(QStringLiteral("retailer_biz_8.db")));
    EXPECT_NE(database.generation(), during);
    EXPECT_EQ(database.database(), opened);

    quint64 before = database.generation();
    database.switchBusiness(QStringLiteral("9"));
    EXPECT_NE(database.generation(), before);
    database.close();
    before = database.generation();
    EXPECT_EQ(database.database()->path(), supportFile(QStringLiteral("retailer_biz_9.db")));
    EXPECT_EQ(database.generation(), before);
}

// A start prepares an older file on the database worker before the window's thread opens it: the
// upgrade and every derived object, told step by step from there.
TEST_F(DatabaseManagerTest, AStartUpgradesAndPreparesAnOlderFileOnTheDatabaseWorker) {
    LegacyFiles::writeVersion8(supportFile(QStringLiteral("retailer_biz_old.db")), true);
    QList<bool> onWindowThread;
    QList<bool> openOnWindowThread;
    DerivedTables::setProgressHandler([&](int, int) {
        onWindowThread.append(QThread::currentThread() == qApp->thread());
        openOnWindowThread.append(DatabaseManager::openHandle() != nullptr);
    });
    const auto open = []() -> QCoro::Task<std::shared_ptr<SqlConnection>> {
        try {
            co_return co_await AppDatabase::instance().openBusiness(QStringLiteral("old"));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        co_return std::shared_ptr<SqlConnection>();
    };
    const auto db = QCoro::waitFor(open());
    DerivedTables::setProgressHandler({});
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(userVersion(*db), DatabaseManager::kSchemaVersion);
    for (const QString& name : DerivedTables::objectNames())
        EXPECT_FALSE(
            db->queryValue(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {name}).isNull())
            << name.toStdString();
    ASSERT_FALSE(onWindowThread.isEmpty());
    EXPECT_EQ(onWindowThread, QList<bool>(onWindowThread.size(), false));
    EXPECT_EQ(openOnWindowThread, QList<bool>(openOnWindowThread.size(), false));
}

// A close while the worker prepares a file stops the preparation where it is: the days summed so far
// stay, and the next open sums the rest.
TEST_F(DatabaseManagerTest, ACloseStopsThePreparationOnTheWorkerAndTheNextOpenFinishesIt) {
    constexpr int kDays = 3000;
    {
        auto db = AppDatabase::instance().switchBusiness(QStringLiteral("long"));
        db->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, "
                           "tax_amount) SELECT 'S' || i, 'INV-' || i, date('2020-01-01', '+' || i || "
                           "' days'), 118, 100, 18 FROM n"),
            {kDays - 1});
        db->executeScript(QStringLiteral("DROP TABLE derived_stale_sale_days"));
        AppDatabase::instance().close();
    }
    // Held on the worker halfway through the days until the close has marked the preparation stopped.
    std::atomic<bool> halfway = false;
    DerivedTables::setProgressHandler([&](int done, int total) {
        if (halfway || done < total / 2)
            return;
        halfway = true;
        QDeadlineTimer deadline(10000);
        while (!DatabaseWorker::stopped() && !deadline.hasExpired())
            QThread::msleep(1);
    });
    auto opening = AppDatabase::instance().openBusiness(QStringLiteral("long"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return halfway.load(); }, 10000));
    AppDatabase::instance().close();
    EXPECT_TRUE(QCoro::waitFor(refused(std::move(opening))));
    DerivedTables::setProgressHandler({});

    const auto stale = [](SqlConnection& db) {
        return db.queryValue(QStringLiteral("SELECT COUNT(*) FROM derived_stale_sale_days")).toInteger();
    };
    {
        SqlConnection raw(supportFile(QStringLiteral("retailer_biz_long.db")));
        const qint64 left = stale(raw);
        EXPECT_GT(left, 0);
        EXPECT_LT(left, kDays);
    }
    const auto db = QCoro::waitFor(AppDatabase::instance().openBusiness(QStringLiteral("long")));
    EXPECT_EQ(stale(*db), 0);
}

TEST_F(DatabaseManagerTest, SwitchWithoutAnyBusinessUsesTheDefaultFile) {
    EXPECT_EQ(AppDatabase::instance().switchBusiness(std::nullopt)->path(),
              supportFile(QStringLiteral("retailer.db")));
    EXPECT_EQ(AppDatabase::instance().switchBusiness(QStringLiteral("  "))->path(),
              supportFile(QStringLiteral("retailer.db")));
}

// A file of a later version of the program (its tables, and one more): no schema statement runs.
// A higher version without the program's tables is another program's file (business_file_test).
TEST_F(DatabaseManagerTest, HigherStoredVersionIsOpenedUnchangedAtTheCurrentVersion) {
    const QString path = supportFile(QStringLiteral("retailer_biz_12.db"));
    AppDatabase::instance().switchBusiness(QStringLiteral("12"));
    AppDatabase::instance().close();
    makeFile(path, 12);
    const auto tables = [](SqlConnection& db) {
        return db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            .size();
    };
    qsizetype before = 0;
    {
        SqlConnection raw(path);
        before = tables(raw);
    }
    auto db = AppDatabase::instance().switchBusiness(QStringLiteral("12"));
    EXPECT_EQ(userVersion(*db), 11);
    EXPECT_EQ(tables(*db), before);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT x FROM marker")).integer(), 1);
}

TEST_F(DatabaseManagerTest, FailedUpgradeLeavesTheFileAsItWasAndStoresNoHandle) {
    const QString path = supportFile(QStringLiteral("retailer_biz_old.db"));
    makeFile(path, 3);
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    AppDatabase::instance().close();
    // A step that fails inside the open transaction: make version 3's upgrade impossible by locking
    // the file from another connection.
    SqlConnection blocker(path);
    blocker.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    EXPECT_THROW(AppDatabase::instance().switchBusiness(QStringLiteral("old")), SqlError);
    blocker.executeScript(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(DatabaseManager::openHandle(), nullptr);
    EXPECT_EQ(DatabaseManager::currentBusinessId(), QStringLiteral("old"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(DatabaseManagerTest, LegacyFileIsCopiedOnceIntoTheSupportFolder) {
    const QString legacy = QDir(folders.defaultDatabases()).filePath(QStringLiteral("retailer.db"));
    makeFile(legacy, 9);
    auto db = AppDatabase::instance().switchBusiness(QStringLiteral("5"));
    EXPECT_TRUE(QFileInfo::exists(supportFile(QStringLiteral("retailer.db"))));
    EXPECT_TRUE(QFileInfo::exists(legacy));

    // With a retailer.db already in place, nothing is copied over it.
    SqlConnection(supportFile(QStringLiteral("retailer.db")))
        .executeScript(QStringLiteral("DROP TABLE marker"));
    AppDatabase::instance().switchBusiness(QStringLiteral("6"));
    SqlConnection copy(supportFile(QStringLiteral("retailer.db")));
    EXPECT_FALSE(copy.tableExists(QStringLiteral("marker")));
}

TEST_F(DatabaseManagerTest, FilePathWhileClosedCreatesAndCopiesNothing) {
    makeFile(QDir(folders.defaultDatabases()).filePath(QStringLiteral("retailer.db")), 9);
    EXPECT_EQ(DatabaseConnection::getDatabaseFilePath(), supportFile(QStringLiteral("retailer.db")));
    EXPECT_FALSE(QFileInfo::exists(folders.applicationSupport()));
}

TEST_F(DatabaseManagerTest, UnreportableSupportFolderFallsBackToTheDefaultFolder) {
    folders.setApplicationSupportUnavailable();
    auto db = AppDatabase::instance().database();
    EXPECT_EQ(db->path(), QDir(folders.defaultDatabases()).filePath(QStringLiteral("retailer.db")));
}

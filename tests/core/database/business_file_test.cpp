#include "core/database/app_database.h"
#include "core/database/business_file_error.h"
#include "core/database/database_manager.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/json_file_preferences_store.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <functional>
#include <future>
#include <thread>

namespace {
class BusinessFileTest : public PlatformFixture {
protected:
    QString businessFile() const { return QDir(folders.applicationSupport()).filePath("retailer_biz_7.db"); }

    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static int modeOf(const QString& path) {
        struct stat info {};
        EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
        return static_cast<int>(info.st_mode & 0777);
    }

    // A real business file of a few hundred products, closed again.
    void makeShopFile() {
        // One transaction for all of them: the writes join it, and the file is written once.
        withTransaction(*AppDatabase::instance().switchBusiness(QStringLiteral("7")), [](SqlConnection&) {
            for (int i = 0; i < 300; ++i)
                CatalogueFixture::product(QStringLiteral("SKU-%1").arg(i));
        });
        AppDatabase::instance().close();
    }

    // Opening the business refuses the file with `kind` and leaves every byte of it as it was.
    void expectRefused(BusinessFileError::Kind kind, const QString& sentence) {
        const QByteArray before = bytesOf(businessFile());
        try {
            AppDatabase::instance().switchBusiness(QStringLiteral("7"));
            ADD_FAILURE() << "opened";
        } catch (const BusinessFileError& e) {
            EXPECT_EQ(e.kind(), kind);
            EXPECT_EQ(e.message(), sentence);
        }
        EXPECT_EQ(DatabaseManager::openHandle(), nullptr);
        EXPECT_EQ(bytesOf(businessFile()), before);
        EXPECT_FALSE(QFileInfo::exists(businessFile() + QStringLiteral("-journal")));
        // A second attempt finds the file just as refused.
        EXPECT_THROW(AppDatabase::instance().database(), BusinessFileError);
        EXPECT_EQ(bytesOf(businessFile()), before);
    }

    QString damaged() const {
        return QStringLiteral("The business file %1 is damaged. Nothing has been written to it, so it can "
                              "still be recovered. A fresh copy of the business can be started from the "
                              "cloud.")
            .arg(businessFile());
    }
    QString foreign() const {
        return QStringLiteral(
                   "The file %1 is not a business file of this program. It has been left as it is.")
            .arg(businessFile());
    }
};

TEST_F(BusinessFileTest, DamagedFilesAreRefusedWithASentenceAndNeverWritten) {
    struct Case {
        const char* label;
        std::function<QByteArray(QByteArray)> damage;
    };
    const QList<Case> cases{
        {"a page of garbage in the middle",
         [](QByteArray bytes) {
             const qsizetype page = 4096;
             const qsizetype at = (bytes.size() / page / 2) * page;
             for (qsizetype i = at; i < at + page; ++i)
                 bytes[i] = static_cast<char>(0x5A ^ (i & 0xFF));
             return bytes;
         }},
        {"torn last page", [](QByteArray bytes) { return bytes.left(bytes.size() - 2048); }},
        {"three pages missing at the end",
         [](QByteArray bytes) { return bytes.left(bytes.size() - 3 * 4096); }},
        {"random bytes",
         [](QByteArray bytes) {
             QRandomGenerator random(31);
             for (char& c : bytes)
                 c = static_cast<char>(random.bounded(256));
             return bytes;
         }},
    };
    makeShopFile();
    const QByteArray sound = bytesOf(businessFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeBytes(businessFile(), c.damage(sound));
        expectRefused(BusinessFileError::Kind::damaged, damaged());
    }
    // The sound file opens as before.
    writeBytes(businessFile(), sound);
    EXPECT_EQ(AppDatabase::instance()
                  .switchBusiness(QStringLiteral("7"))
                  ->queryValue(QStringLiteral("SELECT COUNT(*) FROM products"))
                  .toInteger(),
              300);
}

TEST_F(BusinessFileTest, ForeignSqliteFilesAreRefusedAndLeftAsTheyAre) {
    const QList<std::pair<const char*, QString>> cases{
        {"another program's table", QStringLiteral("CREATE TABLE notes (id INTEGER, body TEXT)")},
        {"version 12 without tables", QStringLiteral("PRAGMA user_version = 12")},
        {"version 12 with another program's table",
         QStringLiteral("CREATE TABLE notes (id INTEGER); PRAGMA user_version = 12")},
        {"version 9 without tables", QStringLiteral("PRAGMA user_version = 9")},
    };
    QDir().mkpath(folders.applicationSupport());
    for (const auto& [label, script] : cases) {
        SCOPED_TRACE(label);
        QFile::remove(businessFile());
        SqlConnection(businessFile()).executeScript(script);
        expectRefused(BusinessFileError::Kind::foreign, foreign());
    }
}

// A shop's file that cannot be written is refused when it is opened, by either way of opening it,
// with a sentence that names it, and nothing is made beside it. The tests run as root, whom a mode
// does not stop, so what is checked is that the open heeds the mode itself.
TEST_F(BusinessFileTest, AFileOrFolderThatCannotBeWrittenIsRefusedAndNothingIsMadeBesideIt) {
    makeShopFile();
    const QString folder = folders.applicationSupport();
    const auto listing = [&] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const auto refusal = [](QCoro::Task<std::shared_ptr<SqlConnection>> open) -> QCoro::Task<QString> {
        try {
            co_await std::move(open);
        } catch (const BusinessFileError& e) {
            co_return e.message();
        }
        co_return QString();
    };
    struct Case {
        const char* label;
        QString path;
        QFileDevice::Permissions mode;
        BusinessFileError::Kind kind;
        QString sentence;
    };
    const QList<Case> cases{
        {"a read-only file", businessFile(),
         QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
         BusinessFileError::Kind::readOnly,
         QStringLiteral(
             "The shop's file %1 cannot be written: it is marked read-only. Allow writing to it (or "
             "put a writable copy in its place), then sign in again.")
             .arg(businessFile())},
        {"a read-only folder", folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner,
         BusinessFileError::Kind::readOnlyFolder,
         QStringLiteral("The shop's file %1 cannot be written: its folder %2 does not allow writing, and the "
                        "file keeps its journal beside it. Allow writing to the folder, then sign in again.")
             .arg(businessFile(), folder)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray before = bytesOf(businessFile());
        const QStringList listed = listing();
        const QFileDevice::Permissions writable = QFile::permissions(c.path);
        ASSERT_TRUE(QFile::setPermissions(c.path, c.mode));
        try {
            AppDatabase::instance().switchBusiness(QStringLiteral("7"));
            ADD_FAILURE() << "opened";
        } catch (const BusinessFileError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.message(), c.sentence);
        }
        EXPECT_EQ(QCoro::waitFor(refusal(AppDatabase::instance().openBusiness(QStringLiteral("7")))),
                  c.sentence);
        EXPECT_EQ(DatabaseManager::openHandle(), nullptr);
        ASSERT_TRUE(QFile::setPermissions(c.path, writable));
        EXPECT_EQ(listing(), listed);
        EXPECT_EQ(bytesOf(businessFile()), before);
    }
    EXPECT_EQ(AppDatabase::instance()
                  .switchBusiness(QStringLiteral("7"))
                  ->queryValue(QStringLiteral("SELECT COUNT(*) FROM products"))
                  .toInteger(),
              300);
}

// A folder where the shop's file should be is refused, by either way of opening it, with a sentence
// that says so instead of SQLite's "unable to open database file", and it is left as it was.
TEST_F(BusinessFileTest, AFolderInTheFilesPlaceIsRefusedWithASentenceThatSaysSo) {
    ASSERT_TRUE(QDir().mkpath(businessFile()));
    const QString sentence =
        QStringLiteral("The shop's file %1 cannot be opened: there is a folder or something else that is "
                       "not a file in its place. Move it away (or put the shop's file there), then sign "
                       "in again.")
            .arg(businessFile());
    try {
        AppDatabase::instance().switchBusiness(QStringLiteral("7"));
        ADD_FAILURE() << "opened";
    } catch (const BusinessFileError& e) {
        EXPECT_EQ(e.kind(), BusinessFileError::Kind::notAFile);
        EXPECT_EQ(e.message(), sentence);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    const auto refusal = [](QCoro::Task<std::shared_ptr<SqlConnection>> open) -> QCoro::Task<QString> {
        try {
            co_await std::move(open);
        } catch (const std::exception& e) {
            co_return QString::fromUtf8(e.what());
        }
        co_return QString();
    };
    EXPECT_EQ(QCoro::waitFor(refusal(AppDatabase::instance().openBusiness(QStringLiteral("7")))), sentence);
    EXPECT_EQ(DatabaseManager::openHandle(), nullptr);
    EXPECT_TRUE(QFileInfo(businessFile()).isDir());
    EXPECT_TRUE(QDir(businessFile()).isEmpty());
}

TEST_F(BusinessFileTest, AZeroLengthFileIsANewEmptyBusiness) {
    QDir().mkpath(folders.applicationSupport());
    writeBytes(businessFile(), QByteArray());
    auto db = AppDatabase::instance().switchBusiness(QStringLiteral("7"));
    EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA user_version")).toInteger(),
              DatabaseManager::kSchemaVersion);
    EXPECT_TRUE(db->tableExists(QStringLiteral("products")));
}

// A second connection (another window, a backup) holding the file for a moment is waited for.
TEST_F(BusinessFileTest, AWriteWaitsForAnotherConnectionsLockInsteadOfFailing) {
    auto db = AppDatabase::instance().switchBusiness(QStringLiteral("7"));
    std::promise<void> locked;
    std::thread other([path = businessFile(), &locked] {
        SqlConnection second(path);
        second.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        second.executeScript(QStringLiteral("COMMIT"));
    });
    locked.get_future().wait();
    QElapsedTimer waited;
    waited.start();
    EXPECT_NO_THROW(CatalogueFixture::product(QStringLiteral("WAITED")));
    EXPECT_GE(waited.elapsed(), 300);
    other.join();
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM products")).toInteger(), 1);
}

TEST_F(BusinessFileTest, BusinessFilesPreferencesAndTheirFolderAreTheOwnersOnly) {
    ASSERT_FALSE(QFileInfo::exists(folders.applicationSupport()));
    AppDatabase::instance().switchBusiness(QStringLiteral("7"));
    CatalogueFixture::product(QStringLiteral("RICE"));
    EXPECT_EQ(modeOf(folders.applicationSupport()), 0700);
    EXPECT_EQ(modeOf(businessFile()), 0600);

    const QString preferencesFolder = QDir(folders.root()).filePath(QStringLiteral("prefs"));
    const QString preferencesFile = QDir(preferencesFolder).filePath(QStringLiteral("preferences.json"));
    JsonFilePreferencesStore store(preferencesFile);
    store.setValue(QStringLiteral("sealed"), QStringLiteral("secret"));
    EXPECT_EQ(modeOf(preferencesFolder), 0700);
    EXPECT_EQ(modeOf(preferencesFile), 0600);
    // Saved again (a new file replaces the old one), it stays the owner's.
    store.setValue(QStringLiteral("sealed"), QStringLiteral("other"));
    EXPECT_EQ(modeOf(preferencesFile), 0600);
}
} // namespace

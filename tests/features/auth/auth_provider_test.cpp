#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/database/sql_connection.h"
#include "core/platform/json_file_preferences_store.h"
#include "core/platform/platform.h"
#include "core/providers/business_data_hub.h"
#include "core/services/auth_service.h"
#include "core/services/secure_storage_service.h"
#include "core/services/session_service.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/sync/services/sync_scheduler.h"
#include "features/sync/services/sync_service.h"
#include "support/catalogue_fixture.h"
#include "support/devcloud_runner.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {
// Sign-in state against a real devcloud on loopback; the scheduler runs on fake timers so nothing
// syncs by itself during a test.
class AuthProviderTest : public PlatformFixture {
protected:
    static void SetUpTestSuite() {
        devcloud = std::make_unique<DevcloudRunner>();
        ASSERT_TRUE(devcloud->start()) << devcloud->errorString().toStdString();
    }
    static void TearDownTestSuite() { devcloud.reset(); }

    void SetUp() override {
        PlatformFixture::SetUp();
        Platform::setTimers(&timers);
        preferences.setString(QStringLiteral("retailer_api_base_url"), devcloud->baseUrl());
    }
    void TearDown() override {
        SyncScheduler::instance().dispose();
        Platform::setTimers(nullptr);
        PlatformFixture::TearDown();
    }

    static QString uniqueEmail() {
        static int n = 0;
        return QStringLiteral("owner%1.%2@shop.test").arg(QCoreApplication::applicationPid()).arg(++n);
    }
    static RegistrationRequest storeFor(const QString& email) {
        return RegistrationRequest{QStringLiteral("MG Road"),
                                   QStringLiteral("Anand Stores"),
                                   email,
                                   QStringLiteral("Anand"),
                                   password,
                                   QString(),
                                   QString()};
    }
    // Creates the account in the cloud and leaves this device signed out again.
    static void registerInCloud(const QString& email) {
        ASSERT_TRUE(QCoro::waitFor(AuthService::instance().registerBusiness(storeFor(email))).success);
        QCoro::waitFor(AuthService::instance().logout());
    }
    QString openFileName() const { return QFileInfo(DatabaseManager::openHandle()->path()).fileName(); }

    static inline const QString password = QStringLiteral("secret-pass-1");
    static inline std::unique_ptr<DevcloudRunner> devcloud;
    FakeTimerService timers{clock};
};

// Overwrites a page in the middle of the business file, so its integrity check fails; answers the
// damaged file's bytes.
QByteArray damageMiddlePage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return {};
    QByteArray bytes = file.readAll();
    const qsizetype page = 4096;
    const qsizetype middle = (bytes.size() / page / 2) * page;
    for (qsizetype i = middle; i < middle + page; ++i)
        bytes[i] = static_cast<char>(0x5A ^ (i & 0xFF));
    file.seek(0);
    file.write(bytes);
    return bytes;
}

// Waits until the provider leaves the given status (the constructor's restore runs at once, but a
// sign-in needs the network).
void waitWhile(AuthProvider& auth, AuthStatus status) {
    for (int i = 0; i < 200 && auth.status() == status; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
} // namespace

TEST_F(AuthProviderTest, NoStoredTokenRestoresToSignedOut) {
    AuthProvider auth;
    QCoreApplication::processEvents();
    EXPECT_EQ(auth.status(), AuthStatus::unauthenticated);
    EXPECT_FALSE(auth.user().has_value());
    EXPECT_EQ(auth.userName(), QStringLiteral("User"));
    EXPECT_EQ(auth.userRole(), QStringLiteral("Admin"));
    EXPECT_EQ(auth.businessName(), QStringLiteral("Retailer Store"));
    EXPECT_EQ(auth.businessId(), QString());
}

TEST_F(AuthProviderTest, RegistrationSwitchesToTheNewBusinessAndRestartsTheScheduler) {
    AuthProvider auth;
    QCoreApplication::processEvents();
    QList<AuthStatus> seen;
    QObject::connect(&auth, &AuthProvider::changed, [&] { seen << auth.status(); });
    ASSERT_TRUE(QCoro::waitFor(auth.registerBusiness(storeFor(uniqueEmail()))))
        << auth.errorMessage()->toStdString();
    EXPECT_EQ(seen.first(), AuthStatus::authenticating);
    EXPECT_EQ(auth.status(), AuthStatus::authenticated);
    ASSERT_FALSE(auth.businessId().isEmpty());
    EXPECT_EQ(openFileName(), QStringLiteral("retailer_biz_%1.db").arg(auth.businessId()));
    EXPECT_TRUE(SyncScheduler::instance().isStarted());
    EXPECT_EQ(auth.businessName(), QStringLiteral("Anand Stores"));
}

TEST_F(AuthProviderTest, RefusedSignInTouchesNeitherTheFileNorTheScheduler) {
    const QString email = uniqueEmail();
    registerInCloud(email);
    AuthProvider auth;
    QCoreApplication::processEvents();
    ASSERT_TRUE(QCoro::waitFor(auth.login(email, password)));
    const QString fileBefore = openFileName();
    const auto handleBefore = DatabaseManager::openHandle();

    EXPECT_FALSE(QCoro::waitFor(auth.login(email, QStringLiteral("wrong-password"))));
    EXPECT_EQ(auth.status(), AuthStatus::unauthenticated);
    ASSERT_TRUE(auth.errorMessage().has_value());
    EXPECT_FALSE(auth.errorMessage()->isEmpty());
    EXPECT_EQ(DatabaseManager::openHandle(), handleBefore);
    EXPECT_EQ(openFileName(), fileBefore);
    EXPECT_TRUE(SyncScheduler::instance().isStarted());
}

TEST_F(AuthProviderTest, RestoreReopensTheStoredBusinessAndSignOutClosesIt) {
    const QString email = uniqueEmail();
    QString businessId;
    {
        AuthProvider first;
        QCoreApplication::processEvents();
        ASSERT_TRUE(QCoro::waitFor(first.registerBusiness(storeFor(email))));
        businessId = first.businessId();
        first.dispose();
    }
    AppDatabase::instance().close();
    DatabaseManager::resetForTests(); // as after a restart

    AuthProvider restored;
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.status() != AuthStatus::initial; }, 5000));
    EXPECT_EQ(restored.status(), AuthStatus::authenticated);
    EXPECT_EQ(openFileName(), QStringLiteral("retailer_biz_%1.db").arg(businessId));

    // The splash screen's second restore: the file stays open as it is and no holder is cleared.
    const auto handle = DatabaseManager::openHandle();
    int businessChanges = 0;
    const QMetaObject::Connection watch = QObject::connect(
        &BusinessDataHub::instance(), &BusinessDataHub::businessChanged, [&] { ++businessChanges; });
    QCoro::waitFor(restored.checkAuth());
    QObject::disconnect(watch);
    EXPECT_EQ(restored.status(), AuthStatus::authenticated);
    EXPECT_EQ(DatabaseManager::openHandle(), handle);
    EXPECT_TRUE(handle->isOpen());
    EXPECT_EQ(businessChanges, 0);

    QCoro::waitFor(restored.logout());
    EXPECT_EQ(restored.status(), AuthStatus::unauthenticated);
    EXPECT_FALSE(restored.errorMessage().has_value());
    EXPECT_EQ(DatabaseManager::openHandle(), nullptr);
    EXPECT_FALSE(SyncScheduler::instance().isStarted());
    EXPECT_FALSE(AuthService::instance().isAuthenticated());
    EXPECT_FALSE(SessionService::instance().getActiveSession().has_value());
}

TEST_F(AuthProviderTest, ASecondRestoreDuringTheFilesCheckWaitsForTheFirstAndOpensItOnce) {
    QString businessId;
    {
        AuthProvider first;
        QCoreApplication::processEvents();
        ASSERT_TRUE(QCoro::waitFor(first.registerBusiness(storeFor(uniqueEmail()))));
        businessId = first.businessId();
        first.dispose();
    }
    AppDatabase::instance().close();
    DatabaseManager::resetForTests();

    int businessChanges = 0;
    const QMetaObject::Connection watch = QObject::connect(
        &BusinessDataHub::instance(), &BusinessDataHub::businessChanged, [&] { ++businessChanges; });
    AuthProvider restored;
    // The first restore starts and waits for the check on the worker; the splash screen asks again.
    QCoreApplication::processEvents();
    EXPECT_EQ(restored.status(), AuthStatus::initial);
    QCoro::waitFor(restored.checkAuth());
    QObject::disconnect(watch);
    EXPECT_EQ(restored.status(), AuthStatus::authenticated);
    EXPECT_EQ(openFileName(), QStringLiteral("retailer_biz_%1.db").arg(businessId));
    EXPECT_EQ(businessChanges, 1);
    QCoro::waitFor(restored.logout());
}

TEST_F(AuthProviderTest, RestoreWhoseFileCannotOpenEndsSignedOutWithAReason) {
    const QString email = uniqueEmail();
    QString businessId;
    {
        AuthProvider first;
        QCoreApplication::processEvents();
        ASSERT_TRUE(QCoro::waitFor(first.registerBusiness(storeFor(email))));
        businessId = first.businessId();
        first.dispose();
    }
    AppDatabase::instance().close();
    DatabaseManager::resetForTests();
    // The business's file is a folder now: it cannot be opened.
    const QString path =
        QDir(folders.applicationSupport()).filePath(QStringLiteral("retailer_biz_%1.db").arg(businessId));
    QFile::remove(path);
    QDir().mkpath(path);

    AuthProvider restored;
    // The restore signs out at the cloud too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.status() != AuthStatus::initial; }, 5000));
    EXPECT_EQ(restored.status(), AuthStatus::unauthenticated);
    ASSERT_TRUE(restored.errorMessage().has_value());
    EXPECT_TRUE(restored.errorMessage()->startsWith(QStringLiteral("Could not open the shop's data: ")));
    // Signed out cleanly: nothing stored that the next start would restore, and no scheduler trying
    // the file behind the login page.
    EXPECT_FALSE(AuthService::instance().isAuthenticated());
    EXPECT_FALSE(SessionService::instance().getActiveSession().has_value());
    EXPECT_FALSE(preferences.contains(SessionService::activeSessionKey));
    EXPECT_FALSE(SyncScheduler::instance().isStarted());
    EXPECT_EQ(DatabaseManager::openHandle(), nullptr);
}

// A sign-in the sealed store cannot write (a full disk, a settings file that cannot be replaced) fails
// with a sentence, and nothing of it stays behind, in the file or in memory.
TEST_F(AuthProviderTest, ASignInThatCannotBeStoredFailsWithASentenceAndLeavesNothing) {
    const QString email = uniqueEmail();
    registerInCloud(email);
    // A plain file where the store's folder should be makes every write fail.
    ASSERT_TRUE(QDir().mkpath(folders.applicationSupport()));
    const QString blocker = QDir(folders.applicationSupport()).filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    JsonFilePreferencesStore store(QDir(blocker).filePath(QStringLiteral("preferences.json")));
    store.setString(QStringLiteral("retailer_api_base_url"), devcloud->baseUrl());
    Platform::setPreferences(&store);
    // Back to the fixture's store however the test ends: the scheduler saves its state at tear-down.
    const auto restore = qScopeGuard([&] { Platform::setPreferences(&preferences); });

    struct Case {
        const char* name;
        std::function<QCoro::Task<bool>(AuthProvider&)> attempt;
    };
    const Case cases[] = {
        {"sign-in", [&](AuthProvider& auth) { return auth.login(email, password); }},
        {"registration", [&](AuthProvider& auth) { return auth.registerBusiness(storeFor(uniqueEmail())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuthProvider auth;
        QCoreApplication::processEvents();
        EXPECT_FALSE(QCoro::waitFor(c.attempt(auth)));
        EXPECT_EQ(auth.status(), AuthStatus::unauthenticated);
        ASSERT_TRUE(auth.errorMessage().has_value());
        EXPECT_TRUE(auth.errorMessage()->startsWith(
            QStringLiteral("The sign-in could not be saved on this computer (")))
            << auth.errorMessage()->toStdString();
        EXPECT_FALSE(AuthService::instance().isAuthenticated());
        EXPECT_FALSE(SessionService::instance().getActiveSession().has_value());
        for (const QString& key : {QStringLiteral("retailer_jwt_token"), SessionService::activeSessionKey,
                                   SessionService::userDataKey})
            EXPECT_FALSE(store.contains(key)) << key.toStdString();
        EXPECT_EQ(DatabaseManager::openHandle(), nullptr);
        auth.dispose();
    }
}

TEST_F(AuthProviderTest, ForcedSignOutsKeepTheFileOpenAndSayWhy) {
    AuthProvider auth;
    QCoreApplication::processEvents();
    ASSERT_TRUE(QCoro::waitFor(auth.registerBusiness(storeFor(uniqueEmail()))));

    AuthService::instance().handleUnauthorized();
    waitWhile(auth, AuthStatus::authenticated);
    EXPECT_EQ(auth.status(), AuthStatus::unauthenticated);
    EXPECT_EQ(auth.errorMessage(), AuthProvider::tokenExpiredText);
    EXPECT_NE(DatabaseManager::openHandle(), nullptr);
    EXPECT_FALSE(SyncScheduler::instance().isStarted());

    ASSERT_TRUE(QCoro::waitFor(auth.registerBusiness(storeFor(uniqueEmail()))));
    EXPECT_FALSE(auth.errorMessage().has_value()); // the next attempt clears the reason
    // A sealed value edited on disk.
    // One character changed for another: a value that already ended in "00" stayed the same before.
    QString edited = preferences.getString(SessionService::activeSessionKey).value();
    const qsizetype at = edited.size() / 2;
    edited[at] = edited.at(at) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    preferences.setString(SessionService::activeSessionKey, edited);
    EXPECT_FALSE(
        SecureStorageService::instance().getSecureString(SessionService::activeSessionKey).has_value());
    EXPECT_EQ(auth.status(), AuthStatus::unauthenticated);
    EXPECT_EQ(auth.errorMessage(), AuthProvider::tamperText);
}

TEST_F(AuthProviderTest, BusinessChangeClearsAndReloadsTheStateHolders) {
    QObject holder;
    QStringList calls;
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Products, &holder, [&] { calls << QStringLiteral("reload"); },
        [&] { calls << QStringLiteral("clear"); });
    AuthProvider auth;
    QCoreApplication::processEvents();
    calls.clear();
    ASSERT_TRUE(QCoro::waitFor(auth.registerBusiness(storeFor(uniqueEmail()))));
    EXPECT_EQ(calls, (QStringList{"clear", "reload"}));
    calls.clear();
    QCoro::waitFor(auth.logout());
    EXPECT_EQ(calls, (QStringList{"clear"}));
}

// A damaged business file found at sign-in: the sign-in ends with the file's sentence and leaves no
// token behind; the fresh copy keeps the damaged file under a new name and fills a new file from the
// cloud.
TEST_F(AuthProviderTest, ADamagedFileIsKeptAsideAndTheBusinessComesBackFromTheCloud) {
    AuthProvider auth;
    QCoreApplication::processEvents();
    const QString email = uniqueEmail();
    ASSERT_TRUE(QCoro::waitFor(auth.registerBusiness(storeFor(email))));
    const QString path = DatabaseManager::openHandle()->path();
    for (int i = 0; i < 40; ++i)
        CatalogueFixture::product(QStringLiteral("SKU-%1").arg(i));
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);
    QCoro::waitFor(auth.logout());

    const QByteArray bytes = damageMiddlePage(path);
    QFile file(path);

    EXPECT_FALSE(QCoro::waitFor(auth.login(email, password)));
    EXPECT_EQ(auth.status(), AuthStatus::unauthenticated);
    ASSERT_TRUE(auth.errorMessage().has_value());
    EXPECT_TRUE(
        auth.errorMessage()->startsWith(QStringLiteral("The business file %1 is damaged.").arg(path)));
    EXPECT_EQ(auth.damagedFile(), path);
    EXPECT_FALSE(AuthService::instance().isAuthenticated());
    EXPECT_FALSE(SessionService::instance().getActiveSession().has_value());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    file.close();

    clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 5)));
    ASSERT_TRUE(QCoro::waitFor(auth.startFreshCopy(email, password)));
    EXPECT_EQ(auth.status(), AuthStatus::authenticated);
    EXPECT_FALSE(auth.damagedFile().has_value());
    const QString kept = QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() +
                                                        QStringLiteral(".damaged-20260315-103005.db"));
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), bytes);
    EXPECT_EQ(DatabaseManager::openHandle()->path(), path);
    qint64 products = 0;
    for (int i = 0; i < 200 && products < 40; ++i) {
        QTest::qWait(50);
        products = DatabaseManager::openHandle()
                       ->queryValue(QStringLiteral("SELECT COUNT(*) FROM products"))
                       .toInteger();
    }
    EXPECT_EQ(products, 40);
}

// The fresh copy pulls until the cloud has no more, however many pulls that takes, and shows how far it
// got; a copy the cloud stops answering ends signed out with the reason, and started again it goes on
// from the changes already copied.
TEST_F(AuthProviderTest, AFreshCopyPullsUntilTheCloudHasNoMoreAndSaysWhenItStopped) {
    DevcloudRunner smallPages; // 20 pages of 2 changes: one pull brings 40 changes at most
    ASSERT_TRUE(smallPages.start({QStringLiteral("--page-size"), QStringLiteral("2")}));
    preferences.setString(QStringLiteral("retailer_api_base_url"), smallPages.baseUrl());
    AuthProvider auth;
    QCoreApplication::processEvents();
    const QString email = uniqueEmail();
    ASSERT_TRUE(QCoro::waitFor(auth.registerBusiness(storeFor(email))));
    const QString path = DatabaseManager::openHandle()->path();
    constexpr int products = 45;
    for (int i = 0; i < products; ++i)
        CatalogueFixture::product(QStringLiteral("SKU-%1").arg(i));
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);
    QCoro::waitFor(auth.logout());
    ASSERT_FALSE(damageMiddlePage(path).isEmpty());
    ASSERT_FALSE(QCoro::waitFor(auth.login(email, password)));
    ASSERT_TRUE(auth.damagedFile().has_value());

    const auto copied = [] {
        const auto db = DatabaseManager::openHandle();
        return db ? db->queryValue(QStringLiteral("SELECT COUNT(*) FROM products")).toInteger() : -1;
    };
    // The cloud goes away once the first pull is in.
    QStringList progress;
    bool stopTheCloud = true;
    qint64 copiedBeforeTheStop = -1;
    QObject::connect(&auth, &AuthProvider::changed, [&] {
        if (!auth.copyProgress() || (!progress.isEmpty() && progress.last() == *auth.copyProgress()))
            return;
        progress << *auth.copyProgress();
        if (stopTheCloud && progress.size() == 2) {
            stopTheCloud = false;
            copiedBeforeTheStop = copied();
            smallPages.stop();
        }
    });
    EXPECT_FALSE(QCoro::waitFor(auth.startFreshCopy(email, password)));
    EXPECT_EQ(auth.status(), AuthStatus::unauthenticated);
    ASSERT_TRUE(auth.errorMessage().has_value());
    EXPECT_TRUE(auth.errorMessage()->startsWith(
        QStringLiteral("The fresh copy from the cloud stopped (Pull error: ")))
        << auth.errorMessage()->toStdString();
    EXPECT_FALSE(auth.copyProgress().has_value());
    EXPECT_TRUE(auth.copyUnfinished());
    EXPECT_FALSE(AuthService::instance().isAuthenticated());
    EXPECT_EQ(DatabaseManager::openHandle(), nullptr);
    EXPECT_GT(copiedBeforeTheStop, 0);
    EXPECT_LT(copiedBeforeTheStop, products);

    ASSERT_TRUE(smallPages.start({QStringLiteral("--page-size"), QStringLiteral("2")}));
    preferences.setString(QStringLiteral("retailer_api_base_url"), smallPages.baseUrl());
    progress.clear();
    ASSERT_TRUE(QCoro::waitFor(auth.startFreshCopy(email, password))) << auth.errorMessage()->toStdString();
    EXPECT_EQ(auth.status(), AuthStatus::authenticated);
    EXPECT_FALSE(auth.copyUnfinished());
    EXPECT_FALSE(auth.copyProgress().has_value());
    EXPECT_EQ(DatabaseManager::openHandle()->path(), path);
    EXPECT_EQ(copied(), products); // all of it, before the sign-in completes
    EXPECT_EQ(QFileInfo(path).dir().entryList({QFileInfo(path).completeBaseName() + ".damaged-*.db"}).size(),
              1);
    // The copy went on pull by pull from where it stopped, and said so each time.
    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.first(),
              QStringLiteral("Copying the shop's data from the cloud: 0 changes so far..."));
}

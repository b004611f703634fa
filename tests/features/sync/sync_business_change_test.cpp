#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/platform/platform.h"
#include "core/services/auth_service.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/sync/services/first_sync.h"
#include "features/sync/services/sync_scheduler.h"
#include "features/sync/services/sync_service.h"
#include "support/catalogue_fixture.h"
#include "support/devcloud_runner.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QCoroTask>
#include <QTest>

#include <memory>

namespace {
constexpr int kCloudDelayMs = 3000;

// Two businesses signed in one after the other on one computer, against a devcloud that answers every
// push and pull late, so a sign-out and a sign-in fit in while a sync request is open.
class SyncBusinessChangeTest : public PlatformFixture {
protected:
    static void SetUpTestSuite() {
        devcloud = std::make_unique<DevcloudRunner>();
        ASSERT_TRUE(devcloud->start({QStringLiteral("--sync-delay-ms"), QString::number(kCloudDelayMs)}))
            << devcloud->errorString().toStdString();
    }
    static void TearDownTestSuite() { devcloud.reset(); }

    void SetUp() override {
        PlatformFixture::SetUp();
        Platform::setTimers(&timers);
        preferences.setString(QStringLiteral("retailer_api_base_url"), devcloud->baseUrl());
        static int n = 0;
        for (QString* email : {&emailA, &emailB}) {
            *email = QStringLiteral("owner%1.%2@shop.test").arg(QCoreApplication::applicationPid()).arg(++n);
            const RegistrationRequest store{QString(), QStringLiteral("Store ") + *email,
                                            *email,    QStringLiteral("Owner"),
                                            password,  QString(),
                                            QString()};
            ASSERT_TRUE(QCoro::waitFor(AuthService::instance().registerBusiness(store)).success);
            QCoro::waitFor(AuthService::instance().logout());
        }
        // Made once the accounts exist: the restore finds nobody signed in.
        auth = std::make_unique<AuthProvider>();
        sync = std::make_unique<SyncProvider>();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        sync.reset();
        auth->dispose();
        auth.reset();
        SyncScheduler::instance().dispose();
        Platform::setTimers(nullptr);
        PlatformFixture::TearDown();
    }

    void signIn(const QString& email) {
        ASSERT_TRUE(QCoro::waitFor(auth->login(email, password))) << auth->errorMessage()->toStdString();
    }
    // Until the first sync a sign-in starts for a file never synchronised has ended.
    static void awaitFirstSync() {
        ASSERT_TRUE(QTest::qWaitFor([] { return FirstSync::instance().state() != FirstSync::State::running; },
                                    3 * kCloudDelayMs));
    }
    void switchTo(const QString& email) {
        QCoro::waitFor(auth->logout());
        signIn(email);
    }
    // The sync times and cursor stored for the business signed in now, and any stored unscoped, where
    // every business without its own would read it.
    QStringList syncBookkeeping() const {
        const SyncService& service = SyncService::instance();
        QStringList stored;
        for (const QString& key : {SyncService::lastSyncKey, SyncService::lastPullKey,
                                   SyncService::lastPushKey, SyncService::lastCursorKey})
            for (const QString& name : {service._scopedKey(key), key})
                if (preferences.contains(name))
                    stored << name + QLatin1Char('=') + QString::number(preferences.getInt(name).value_or(0));
        return stored;
    }
    static qint64 count(const QString& sql) {
        return AppDatabase::instance().database()->queryValue(sql).toInteger();
    }

    static inline const QString password = QStringLiteral("secret-pass-1");
    static inline std::unique_ptr<DevcloudRunner> devcloud;
    FakeTimerService timers{clock};
    QString emailA;
    QString emailB;
    std::unique_ptr<AuthProvider> auth;
    std::unique_ptr<SyncProvider> sync;
};
} // namespace

// A push and a pull of business A still waiting for the cloud when the user signs out and into
// business B: their answers are dropped, so nothing of A lands in B's file or B's bookkeeping, and A's
// rows wait in A's outbox for A's next push.
TEST_F(SyncBusinessChangeTest, ASyncInFlightAcrossABusinessChangeLeavesTheNewBusinessUntouched) {
    // B has synchronised before, with a product of its own.
    signIn(emailB);
    awaitFirstSync();
    CatalogueFixture::product(QStringLiteral("B-0"));
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);
    const QStringList bookkeepingOfB = syncBookkeeping();
    ASSERT_FALSE(bookkeepingOfB.isEmpty());
    QCoro::waitFor(auth->logout());

    signIn(emailA);
    awaitFirstSync();
    for (int i = 0; i < 3; ++i)
        CatalogueFixture::product(QStringLiteral("A-%1").arg(i));
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);
    CatalogueFixture::product(QStringLiteral("A-LATE"));
    const qint64 pendingInA = SyncOutboxRepository::instance().pendingCount();
    ASSERT_GT(pendingInA, 0);
    const qint64 cursorOfA = SyncService::instance().getLastServerCursor();

    QObject screen;
    auto pull = sync->pullFromCloud(&screen); // A's own rows come back with it
    auto push = SyncService::instance().pushToCloud();
    ASSERT_TRUE(sync->isSyncing());
    switchTo(emailB);
    // The sign-in to B must have happened while A's requests were still open.
    ASSERT_FALSE(push.isReady());
    EXPECT_FALSE(sync->isSyncing());

    EXPECT_FALSE(QCoro::waitFor(std::move(pull)));
    const SyncResult pushed = QCoro::waitFor(std::move(push));
    EXPECT_FALSE(pushed.success);
    EXPECT_EQ(pushed.message, SyncService::businessChangedText);

    EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE sku LIKE 'A-%'"), 0);
    EXPECT_EQ(syncBookkeeping(), bookkeepingOfB);
    EXPECT_FALSE(sync->statusMessage().has_value());
    EXPECT_FALSE(sync->errorMessage().has_value());

    switchTo(emailA);
    EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 4);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), cursorOfA); // the dropped pull moved nothing
    const SyncResult again = QCoro::waitFor(SyncService::instance().pushToCloud());
    ASSERT_TRUE(again.success) << again.message.toStdString();
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
}

// A pull of business A waits for A's pull that is still with the cloud when the user signs out and into
// business B: the switch ends A's turn, so the waiting pull ends at once without a request, B's first
// sync does not wait for A's answer, and nothing of A lands in B's file or moves A's cursor.
TEST_F(SyncBusinessChangeTest, AWaitingPullEndsWithTheBusinessAndTheNewBusinessPullsAtOnce) {
    signIn(emailA);
    awaitFirstSync();
    CatalogueFixture::product(QStringLiteral("A-0"));
    ASSERT_TRUE(QCoro::waitFor(SyncService::instance().pushToCloud()).success);
    const qint64 cursorOfA = SyncService::instance().getLastServerCursor();

    QObject screen;
    auto ahead = SyncService::instance().pullFromCloud();
    auto waiting = sync->pullFromCloud(&screen);
    ASSERT_TRUE(sync->isSyncing());
    QCoreApplication::processEvents();
    ASSERT_FALSE(waiting.isReady());

    switchTo(emailB); // its first sync starts a pull of B's own
    ASSERT_EQ(FirstSync::instance().state(), FirstSync::State::running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.isReady(); }, kCloudDelayMs / 2));
    EXPECT_FALSE(ahead.isReady()); // A's answer is still to come
    EXPECT_FALSE(QCoro::waitFor(std::move(waiting)));
    EXPECT_FALSE(sync->errorMessage().has_value());

    awaitFirstSync();
    EXPECT_EQ(FirstSync::instance().state(), FirstSync::State::idle)
        << FirstSync::instance().message().toStdString();
    const SyncResult dropped = QCoro::waitFor(std::move(ahead));
    EXPECT_EQ(dropped.message, SyncService::businessChangedText);
    EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 0);
    const qint64 cursorOfB = SyncService::instance().getLastServerCursor();

    switchTo(emailA);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), cursorOfA);
    const SyncResult again = QCoro::waitFor(SyncService::instance().pullFromCloud());
    ASSERT_TRUE(again.success) << again.message.toStdString();
    switchTo(emailB);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), cursorOfB);
    EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 0);
}

// Settings shows the signed-in business's own sync status: its last sync time, and no message or time
// of a sync run for the business signed in before.
TEST_F(SyncBusinessChangeTest, TheSyncStatusIsTheSignedInBusinesssOwn) {
    signIn(emailA);
    QObject screen;
    ASSERT_TRUE(QCoro::waitFor(sync->pullFromCloud(&screen))) << sync->errorMessage()->toStdString();
    const qint64 syncedA = sync->lastSyncTimestamp();
    ASSERT_GT(syncedA, 0);
    ASSERT_TRUE(sync->statusMessage().has_value());

    switchTo(emailB);
    EXPECT_EQ(sync->lastSyncTimestamp(), 0);
    EXPECT_FALSE(sync->statusMessage().has_value());
    EXPECT_FALSE(sync->lastResult().has_value());

    // A time stored for B earlier (another day's sync) is what B shows, and A's comes back with A.
    preferences.setInt(SyncService::instance()._scopedKey(SyncService::lastSyncKey), syncedA - 86400);
    switchTo(emailB);
    EXPECT_EQ(sync->lastSyncTimestamp(), syncedA - 86400);
    switchTo(emailA);
    EXPECT_EQ(sync->lastSyncTimestamp(), syncedA);

    QCoro::waitFor(auth->logout());
    EXPECT_EQ(sync->lastSyncTimestamp(), 0);
}

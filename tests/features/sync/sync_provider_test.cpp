#include "core/database/app_database.h"
#include "core/platform/platform.h"
#include "core/providers/business_data_hub.h"
#include "core/services/auth_service.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/sync/services/sync_scheduler.h"
#include "support/devcloud_runner.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QCoroTask>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

namespace {
// The manual sync state against devcloud, signed in to a fresh store.
class SyncProviderTest : public PlatformFixture {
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
        static int n = 0;
        auth = std::make_unique<AuthProvider>();
        QCoreApplication::processEvents();
        ASSERT_TRUE(QCoro::waitFor(auth->registerBusiness(
            {QString(), QStringLiteral("Sync Stores"),
             QStringLiteral("sync%1.%2@shop.test").arg(QCoreApplication::applicationPid()).arg(++n),
             QStringLiteral("Owner"), QStringLiteral("secret-pass-1"), QString(), QString()})));
        // Let the first pull after registration finish before the test starts its own.
        QTest::qWait(300);
    }
    void TearDown() override {
        auth.reset();
        SyncScheduler::instance().dispose();
        Platform::setTimers(nullptr);
        PlatformFixture::TearDown();
    }

    static inline std::unique_ptr<DevcloudRunner> devcloud;
    FakeTimerService timers{clock};
    std::unique_ptr<AuthProvider> auth;
};
} // namespace

TEST_F(SyncProviderTest, PullReloadsTheStateHoldersAndASecondStartWhileBusyDoesNothing) {
    SyncProvider provider;
    QObject view;
    QObject holder;
    int reloads = 0;
    BusinessDataHub::instance().registerHolder(BusinessDataHub::ReloadOrder::Units, &holder,
                                               [&] { ++reloads; });

    auto pull = provider.pullFromCloud(&view);
    EXPECT_TRUE(provider.isSyncing());
    EXPECT_EQ(provider.statusMessage(), QStringLiteral("Pulling and merging data from cloud..."));
    EXPECT_FALSE(QCoro::waitFor(provider.pushToCloud())); // refused at once while the pull runs
    EXPECT_TRUE(QCoro::waitFor(std::move(pull))) << provider.errorMessage().value_or("").toStdString();
    EXPECT_FALSE(provider.isSyncing());
    EXPECT_EQ(reloads, 1);
    EXPECT_GT(provider.lastSyncTimestamp(), 0);
    ASSERT_TRUE(provider.lastResult().has_value());
    EXPECT_TRUE(provider.lastResult()->success);

    // A push reloads nothing; a pull whose view has gone updates its state but reloads nothing either.
    EXPECT_TRUE(QCoro::waitFor(provider.pushToCloud())) << provider.errorMessage().value_or("").toStdString();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(QCoro::waitFor(provider.pullFromCloud(nullptr)));
    EXPECT_EQ(reloads, 1);
}

TEST_F(SyncProviderTest, FailedPullKeepsTheLastSyncTimeAndClearsTheStatus) {
    SyncProvider provider;
    ASSERT_TRUE(QCoro::waitFor(provider.pushToCloud()));
    const qint64 last = provider.lastSyncTimestamp();
    // A port that nothing listens on: the pull cannot reach the cloud.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    preferences.setString(QStringLiteral("retailer_api_base_url"),
                          QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    EXPECT_FALSE(QCoro::waitFor(provider.pullFromCloud(nullptr)));
    EXPECT_EQ(provider.lastSyncTimestamp(), last);
    EXPECT_FALSE(provider.statusMessage().has_value());
    ASSERT_TRUE(provider.errorMessage().has_value());
    EXPECT_FALSE(provider.errorMessage()->isEmpty());
}

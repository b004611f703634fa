/*
 * Drives SyncProvider, the state behind the manual sync buttons, through whole pushes and pulls
 * over HTTP. Two tests run against a devcloud process shared by the suite, and the table-driven
 * one points the base URL at a scripted cloud whose answers are fixed in advance. Each operation
 * is a coroutine that the test waits for, after which it reads the status, the error, the last
 * sync time and the pending count. The base URL is read from the preferences, so changing that one
 * entry moves later requests to another cloud.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/platform.h"
#include "core/providers/business_data_hub.h"
#include "core/services/auth_service.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/sync/services/sync_scheduler.h"
#include "features/sync/services/sync_service.h"
#include "scripted_sync_cloud.h"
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
    // One devcloud process serves every test of the suite, as it is started here and stopped only
    // in TearDownTestSuite. Accounts made by one test are therefore still there in the next.
    static void SetUpTestSuite() {
        devcloud = std::make_unique<DevcloudRunner>();
        ASSERT_TRUE(devcloud->start()) << devcloud->errorString().toStdString();
    }
    static void TearDownTestSuite() { devcloud.reset(); }
    // The order matters: timers and base URL have to be in place before AuthProvider exists and
    // registers, or the registration would go to another address.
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
    // The provider and the scheduler are shut down while the timer service is still installed. The
    // timers belong to this fixture, and the scheduler is a singleton that outlives it, so the
    // platform must not keep the pointer.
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
    // Stands for the screen that asked for the pull. Its being there is what lets the holders
    // reload; a null view, used further down, means the screen has gone.
    QObject view;
    QObject holder;
    int reloads = 0;
    BusinessDataHub::instance().registerHolder(BusinessDataHub::ReloadOrder::Units, &holder,
                                               [&] { ++reloads; });

    // The task starts running when it is called, not when it is waited for, so the busy state and
    // the status text can be checked before the event loop turns.
    auto pull = provider.pullFromCloud(&view);
    EXPECT_TRUE(provider.isSyncing());
    EXPECT_EQ(provider.statusMessage(), QStringLiteral("Pulling and merging data from cloud..."));
    EXPECT_FALSE(QCoro::waitFor(provider.pushToCloud())); // refused at once while the pull runs
    EXPECT_TRUE(QCoro::waitFor(std::move(pull))) << provider.errorMessage().value_or("").toStdString();
    EXPECT_FALSE(provider.isSyncing());
    // The refused push left no trace: there was one reload, from the pull.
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
    // Listening without a port number lets the system pick a free one. Closing the socket leaves a
    // port number that was free a moment ago, so the connection is refused at once.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    preferences.setString(QStringLiteral("retailer_api_base_url"),
                          QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    EXPECT_FALSE(QCoro::waitFor(provider.pullFromCloud(nullptr)));
    // The time recorded before the failure stays, so the user still sees when the last good sync
    // was.
    EXPECT_EQ(provider.lastSyncTimestamp(), last);
    // The pulling text must not stay behind next to the error.
    EXPECT_FALSE(provider.statusMessage().has_value());
    ASSERT_TRUE(provider.errorMessage().has_value());
    EXPECT_FALSE(provider.errorMessage()->isEmpty());
}

// What each sync started here says it did, against a cloud whose answers are scripted: the sync sends
// and then fetches, the pull-only and push-only buttons do their own step, and nothing is called up to
// date while changes went or came. The pending count follows the outbox throughout.
TEST_F(SyncProviderTest, EachSyncSaysInOneSentenceWhatWentAndWhatCame) {
    using Reply = ScriptedSyncCloud::Reply;
    const Reply pushed{200, R"({"status":"success","data":{"server_timestamp":1767000000}})"};
    // An answer that succeeds with no rows in cloud_updates, which has to count as 0 received.
    const Reply nothingNew{200, R"({"status":"success","data":{"server_timestamp":1767000100,)"
                                R"("sync":{"to_cursor":9,"has_more":false},"cloud_updates":{}}})"};
    // Three unit rows, which is where the 3 in the expected sentences comes from.
    const Reply threeUnits{
        200, R"({"status":"success","data":{"server_timestamp":1767000200,)"
             R"("sync":{"to_cursor":9,"server_cursor":9,"has_more":false},"cloud_updates":{"units":[)"
             R"({"id":"CU1","name":"Box","abbreviation":"bx"},{"id":"CU2","name":"Tin","abbreviation":"tn"},)"
             R"({"id":"CU3","name":"Jar","abbreviation":"jr"}]}}})"};
    // The failures answer with HTML, so the expected text can only come from the status code, here
    // 503.
    const Reply serverDown{503, "<html>down</html>", "text/html"};
    const Reply pullBroken{500, "<html>oops</html>", "text/html"};
    enum class Start { sync, pull, push };
    // Each case queues `pending` changes, scripts the replies, runs one operation and compares the
    // outcome. `text` is the status message on success and the error message on failure.
    const struct Case {
        const char* name;
        Start start;
        int pending;
        QList<Reply> replies;
        // Counts the requests that arrived, not the replies scripted. The push with nothing
        // waiting has a reply ready and must still send no request.
        int requests;
        // A failed push keeps its rows, so 2 stay 2, while a push that went through before a
        // failed pull has already emptied the outbox.
        int pendingAfter;
        bool success;
        const char* text;
    } cases[] = {
        // clang-format off
        {"sent, nothing came", Start::sync, 2, {pushed, nothingNew}, 2, 0, true, "Sent 2 changes and received 0."},
        {"nothing sent, three came", Start::sync, 0, {threeUnits}, 1, 0, true, "Sent 0 changes and received 3."},
        {"nothing to do", Start::sync, 0, {nothingNew}, 1, 0, true, "Everything is up to date."},
        {"one sent, three came", Start::sync, 1, {pushed, threeUnits}, 2, 0, true, "Sent 1 change and received 3."},
        {"the push fails", Start::sync, 2, {serverDown}, 1, 2, false,
         "Sending 2 changes failed, so nothing was fetched: Server internal error (503)."},
        {"the pull fails", Start::sync, 2, {pushed, pullBroken}, 2, 0, false,
         "Sent 2 changes, but fetching failed: Server internal error (500)."},
        {"nothing to send, the pull fails", Start::sync, 0, {pullBroken}, 1, 0, false,
         "Fetching failed: Server internal error (500)."},
        {"push only", Start::push, 2, {pushed}, 1, 0, true, "Sent 2 changes to the cloud."},
        {"push only, nothing waiting", Start::push, 0, {pushed}, 0, 0, true, "Nothing was waiting to be sent."},
        {"push only fails", Start::push, 1, {serverDown}, 1, 1, false,
         "Sending 1 change failed: Server internal error (503)."},
        {"pull only, pending left", Start::pull, 2, {nothingNew}, 1, 2, true, "Nothing new came from the cloud."},
        {"pull only, three came", Start::pull, 0, {threeUnits}, 1, 0, true, "Received 3 changes from the cloud."},
        // clang-format on
    };
    // A file that has pulled before: an empty outbox sends nothing, never the whole file.
    SyncService::instance().setLastServerCursor(5);
    // One provider serves all the cases, so each case also shows that the message of the one
    // before has been replaced.
    SyncProvider provider;
    // Runs on across the cases, so that no local unit id is used twice.
    int unit = 0;
    for (const Case& c : cases) {
        auto db = AppDatabase::instance().database();
        // Clears what the last case left, such as the two rows of a failed push, so that the
        // pending count starts from 0.
        QStringList left;
        for (const RowMap& row : db->query("SELECT id FROM sync_outbox"))
            left.append(row.value("id").toText());
        SyncOutboxRepository::instance().markCommitted(left);
        // Without this the three cloud units would already be in the table when a later case
        // receives them again.
        db->execute("DELETE FROM units WHERE id LIKE 'CU%'");
        for (int i = 0; i < c.pending; ++i)
            withTransaction(*db, [&](SqlConnection& tx) {
                // Each call adds one change to the outbox, which the check below relies on.
                SyncOutboxRepository::instance().insertRecorded(
                    tx, "units",
                    RowMap{{"id", QStringLiteral("LU%1").arg(++unit)},
                           {"name", "Piece"},
                           {"abbreviation", "pc"}});
            });
        // Lets the event loop deliver what the writes have queued before the provider's count is
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(provider.pendingCount(), c.pending) << c.name;

        // A new cloud for each case starts with no requests recorded. It has its own address, so
        // the preference is set again as well.
        ScriptedSyncCloud cloud;
        cloud.script(c.replies);
        preferences.setString(QStringLiteral("retailer_api_base_url"), cloud.baseUrl());
        // The provider passes itself as the view, which keeps the view alive for the whole
        // operation.
        QCoro::Task<bool> run = c.start == Start::sync   ? provider.syncNow(&provider)
                                : c.start == Start::pull ? provider.pullFromCloud(&provider)
                                                         : provider.pushToCloud();
        EXPECT_EQ(QCoro::waitFor(std::move(run)), c.success) << c.name;
        EXPECT_EQ((c.success ? provider.statusMessage() : provider.errorMessage()).value_or("").toStdString(),
                  c.text)
            << c.name;
        // Only one of the two messages is set at the end, so a success leaves no old error and a
        // failure leaves no old status.
        EXPECT_EQ(c.success ? provider.errorMessage() : provider.statusMessage(), std::nullopt) << c.name;
        EXPECT_EQ(cloud.requests().size(), c.requests) << c.name;
        // With two requests the order counts: local changes go out before anything is fetched.
        if (c.start == Start::sync && c.requests == 2) {
            EXPECT_TRUE(cloud.requests().at(0).target.startsWith("/sync/push")) << c.name;
            EXPECT_TRUE(cloud.requests().at(1).target.startsWith("/sync/pull")) << c.name;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(provider.pendingCount(), c.pendingAfter) << c.name;
        // Compares the provider's own count with a direct read of the outbox, so a stale count
        // would show.
        EXPECT_EQ(provider.pendingCount(), SyncOutboxRepository::instance().pendingCount()) << c.name;
    }
}

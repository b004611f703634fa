/*
 * Checks that an action of the partner provider is pushed to the cloud at once, that its push
 * waits for one already open, and that a refused action leaves its sentence and queues nothing.
 * The local server holds each request until the test answers, so the outbox can be counted while a
 * push is still open. Rows are followed from PENDING to IN_FLIGHT and out of both states once the
 * answer is in. The push service is shared, so a test must answer what it started before it can
 * read isPushing as a result.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/models/user_session.h"
#include "core/services/api_client.h"
#include "core/services/session_service.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/services/sync_service.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/trickle_http_server.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QTest>

namespace {
const QByteArray kAccepted = R"({"status":"success","data":{"server_timestamp":1767300000}})";

// Business 7 signed in against a cloud that answers only when the test says so.
class PartnerProviderTest : public PlatformFixture {
protected:
    // The order matters: the session and the business's database are chosen before the product is
    // made, because the fixture writes to the active database. The product's rows then wait in
    // this business's outbox, which the first test relies on.
    void SetUp() override {
        PlatformFixture::SetUp();
        preferences.setString(ApiClient::baseUrlKey, cloud.baseUrl());
        const QJsonObject user{{"id", 1}, {"business_id", 7}, {"business", QJsonObject{{"name", "Shop 7"}}}};
        SessionService::instance().saveActiveSession(UserSession::fromLoginPayload("token-1", user));
        ApiClient::instance().saveToken("token-1");
        AppDatabase::instance().switchBusiness(QStringLiteral("7"));
        batchId = *CatalogueFixture::product("RICE").batches.first().id;
    }
    void TearDown() override {
        SessionService::instance().clearActiveSession();
        PlatformFixture::TearDown();
    }

    static qint64 outboxIn(const QString& status) {
        return AppDatabase::instance()
            .database()
            ->queryValue("SELECT COUNT(*) FROM sync_outbox WHERE status = ?", {status})
            .toInteger();
    }

    TrickleHttpServer cloud;
    QString batchId;
};
} // namespace

TEST_F(PartnerProviderTest, AnActionPushesAtOnceButOnlyAfterAPushAlreadyUnderWay) {
    PartnerProvider provider;
    // The baseline for the counts below. It must be above zero, or the first push would carry
    // nothing and could not stand for a push under way.
    const qint64 catalogueRows = outboxIn("PENDING");
    ASSERT_GT(catalogueRows, 0);

    // The scheduler's push is out with the catalogue rows when the transfer is sent.
    QCoro::Task<SyncResult> scheduled = SyncService::instance().pushToCloud();
    ASSERT_TRUE(cloud.waitForRequest());
    ASSERT_TRUE(
        provider.sendTransfer(42, "Shop 42", std::nullopt, batchId, 4, std::nullopt, std::nullopt, "weekly"));
    EXPECT_EQ(provider.outgoingTransfers().size(), 1);
    EXPECT_FALSE(provider.error().has_value());
    // The transfer's push waits its turn: its rows are not taken while the other push is open.
    EXPECT_EQ(outboxIn("IN_FLIGHT"), catalogueRows);
    // The send queues three rows: the batch's new stock, the stock-out movement and the transfer
    // itself.
    EXPECT_EQ(outboxIn("PENDING"), 3);

    cloud.answer(200, kAccepted);
    ASSERT_TRUE(QCoro::waitFor(scheduled).success);
    ASSERT_TRUE(cloud.waitForRequest());
    EXPECT_TRUE(cloud.requestHead().startsWith("POST /sync/push ")) << cloud.requestHead().toStdString();
    EXPECT_EQ(outboxIn("IN_FLIGHT"), 3);
    cloud.answer(200, kAccepted);
    // The provider started this second push itself, so the test has no task to wait on. It runs
    // the event loop until the service is idle, for ten seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([] { return !SyncService::instance().isPushing(); }, 10000));
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
    EXPECT_EQ(outboxIn("IN_FLIGHT"), 0);
}

TEST_F(PartnerProviderTest, ARefusedActionKeepsItsSentenceAndPushesNothing) {
    PartnerProvider provider;
    // EXPECT is used here because ASSERT cannot return from a lambda that yields a value. The send
    // takes 2 of the 10 in the batch, which is why the first case below reads 8.0 as available.
    const QString sentId = [&] {
        EXPECT_TRUE(provider.sendTransfer(42, "Shop 42", std::nullopt, batchId, 2, std::nullopt, std::nullopt,
                                          std::nullopt));
        return provider.outgoingTransfers().value(0).id;
    }();
    // This send's own push has to be finished first; otherwise isPushing below would be true
    // whatever the refused actions did.
    ASSERT_TRUE(cloud.waitForRequest());
    cloud.answer(200, kAccepted);
    ASSERT_TRUE(QTest::qWaitFor([] { return !SyncService::instance().isPushing(); }, 10000));

    struct Case {
        const char* name;
        std::function<bool()> action;
        QString error;
    };
    const QList<Case> cases{
        {"more than the batch holds",
         [&] {
             return provider.sendTransfer(42, "Shop 42", std::nullopt, batchId, 9, 1.0, 2.0, std::nullopt);
         },
         "Insufficient stock in batch B-RICE. Available: 8.0, Requested: 9.0"},
        {"an unknown transfer", [&] { return provider.acceptTransfer("missing", 1, 1); },
         "Transfer record not found."},
        {"the donor answering its own transfer", [&] { return provider.rejectTransfer(sentId, "no"); },
         "Only the receiving business can answer this transfer."},
        // A field check's refusal reads as its sentence alone, like the transfer's own.
        {"a negative cost price",
         [&] {
             return provider.sendTransfer(42, "Shop 42", std::nullopt, batchId, 1, -1.0, 2.0, std::nullopt);
         },
         "Transfer cost price must not be negative."},
        {"a selling price that is no number",
         [&] {
             return provider.sendTransfer(42, "Shop 42", std::nullopt, batchId, 1, 1.0, qQNaN(),
                                          std::nullopt);
         },
         "Suggested selling price must be a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.action());
        EXPECT_EQ(provider.error().value_or("(none)"), c.error);
        EXPECT_FALSE(SyncService::instance().isPushing());
        EXPECT_EQ(provider.outgoingTransfers().size(), 1);
    }
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
}

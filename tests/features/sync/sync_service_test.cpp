/*
 * Checks SyncService against a scripted HTTP cloud and a real local database, from the request
 * bytes to the stored cursors and times. A push sends the outbox, or a full copy of the file when
 * one is owed, and settles the outbox rows by the answer. A pull fetches pages from the stored
 * cursor, merges each one and moves the cursor on, after first pushing a copy that is still owed.
 * Progress is kept in two places, the database's meta table and the preferences, and the tests set
 * either one to build the state they need.
 */
#include "scripted_sync_cloud.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/providers/business_data_hub.h"
#include "core/services/api_client.h"
#include "core/services/session_service.h"
#include "features/sync/data/sync_meta_repository.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/data/sync_refill_repository.h"
#include "features/sync/services/refill_progress.h"
#include "features/sync/services/sync_service.h"
#include "support/platform_fixture.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

namespace {
using Reply = ScriptedSyncCloud::Reply;

// Wraps `data` in the envelope of a successful answer. The default is a success that carries no
// timestamp and no cursor.
Reply ok(const QByteArray& data = "{}") {
    return {200, R"({"status":"success","data":)" + data + "}"};
}

// A pull page from `from` to `to` holding `units` new unit rows.
Reply pullPage(qint64 from, qint64 to, bool hasMore, int units = 0, qint64 serverTime = 1767300000) {
    QJsonArray rows;
    // The end cursor is part of the id, so pages with different ends hold different rows:
    // pullPage(0, 3, true, 2) gives U3-0 and U3-1.
    for (int i = 0; i < units; ++i)
        rows.append(QJsonObject{
            {"id", QStringLiteral("U%1-%2").arg(to).arg(i)}, {"name", "Piece"}, {"abbreviation", "pc"}});
    const QJsonObject data{
        {"server_timestamp", serverTime},
        {"sync", QJsonObject{{"from_cursor", from}, {"to_cursor", to}, {"has_more", hasMore}}},
        {"cloud_updates", QJsonObject{{"units", rows}}}};
    return ok(QJsonDocument(data).toJson(QJsonDocument::Compact));
}

class SyncServiceTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // A test starts with requests going to the scripted cloud, no active business and a token
        // present. Having no business means the bookkeeping keys have no suffix, and without the
        // token push and pull would stop at the login check.
        preferences.setString(ApiClient::baseUrlKey, cloud.baseUrl());
        SessionService::instance().clearActiveSession();
        ApiClient::instance().saveToken(QStringLiteral("token-1"));
        db = AppDatabase::instance().database();
    }
    void TearDown() override {
        SessionService::instance().clearActiveSession();
        PlatformFixture::TearDown();
    }

    SyncResult push() { return QCoro::waitFor(SyncService::instance().pushToCloud()); }
    // With no arguments the service goes on from what it has stored. A given cursor and time
    // replace those for this one pull.
    SyncResult pull(std::optional<qint64> cursor = std::nullopt, std::optional<qint64> since = std::nullopt) {
        return QCoro::waitFor(SyncService::instance().pullFromCloud(cursor, since));
    }

    // Writes only the outbox row and leaves the named table alone, so a payload may be partial or
    // name an empty table.
    void record(const QString& table, const RowMap& payload) {
        withTransaction(*db, [&](SqlConnection& tx) {
            SyncOutboxRepository::instance().recordMutation(tx, QStringLiteral("INSERT"), payload,
                                                            payload.value("id").toText(), table);
        });
    }
    // The outer transaction puts all the records into one commit, although record() opens a
    // transaction of its own for each. Zero-padded ids such as U0042 sort in the order they were
    // written.
    void recordUnits(int count) {
        withTransaction(*db, [&](SqlConnection&) {
            for (int i = 0; i < count; ++i)
                record("units",
                       RowMap{{"id", QStringLiteral("U%1").arg(i, 4, 10, QLatin1Char('0'))}, {"name", "n"}});
        });
    }
    // The opposite of record(): rows go into the table with no outbox entry, like data that was
    // there before syncing began.
    void insertUnits(int count) {
        withTransaction(*db, [&](SqlConnection& tx) {
            for (int i = 0; i < count; ++i)
                tx.insert("units", RowMap{{"id", QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'))},
                                          {"name", "Piece"},
                                          {"abbreviation", "pc"}});
        });
    }

    // Gives the part of a push body that maps each table name to its rows. The request index
    // counts from the last call of script().
    QJsonObject changesOf(int request) const {
        return QJsonDocument::fromJson(cloud.requests().at(request).body)
            .object()
            .value("changes")
            .toObject();
    }
    // Adds up the rows of all tables, because the limit of 500 applies to the request and not to
    // each table.
    int rowsSentIn(int request) const {
        int rows = 0;
        for (const QJsonValue& table : changesOf(request))
            rows += static_cast<int>(table.toArray().size());
        return rows;
    }
    // Sorted by rowid, which follows the order of insertion.
    QList<RowMap> outboxRows() { return db->query("SELECT * FROM sync_outbox ORDER BY rowid"); }

    // Calling script() again replaces the waiting replies and starts the list of requests afresh,
    // so tests index from 0 after each script.
    ScriptedSyncCloud cloud;
    std::shared_ptr<SqlConnection> db;
};
} // namespace

TEST_F(SyncServiceTest, NothingIsSentWhenSignedOutOrWhenThereIsNothingToSend) {
    ApiClient::instance().clearToken();
    EXPECT_EQ(push().message.toStdString(), "You must be logged in to push data to cloud.");
    EXPECT_EQ(pull().message.toStdString(), "You must be logged in to pull data from cloud.");
    ApiClient::instance().saveToken("token-1");

    // Nothing has been inserted yet, so there is neither an outbox row nor any data that would
    // call for a full copy.
    const SyncResult empty = push();
    EXPECT_TRUE(empty.success);
    EXPECT_EQ(empty.message.toStdString(), "No local records found to push.");
    insertUnits(1);
    SyncMetaRepository::instance().setLastPullCursor(5); // synchronised before: no full copy
    EXPECT_EQ(push().message.toStdString(), "No local records found to push.");
    // Holds for the whole test: each of these messages was given without contacting the cloud.
    EXPECT_TRUE(cloud.requests().isEmpty());
}

TEST_F(SyncServiceTest, PendingRowsGoGroupedByTableInOutboxOrderAndAreSettledTogether) {
    record("sales", RowMap{{"id", "S1"}, {"invoice_number", "INV-1"}, {"total_amount", 5.5}});
    record("sale_items", RowMap{{"id", "I1"}, {"sale_id", "S1"}});
    record("sales", RowMap{{"id", "S1"}, {"total_amount", 6.0}});
    // A row with an empty table name has nowhere to go in the body. It is not sent or counted, yet
    // it must not stay in the outbox for ever.
    record("", RowMap{{"id", "X"}});
    withTransaction(*db, [&](SqlConnection& tx) {
        // Inserted directly, as recordMutation would write JSON. A payload that cannot be parsed
        // is sent as a plain string instead of stopping the push.
        tx.insert("sync_outbox", RowMap{{"id", "RAW"},
                                        {"table_name", "units"},
                                        {"row_id", "U"},
                                        {"operation", "INSERT"},
                                        {"payload", "not json"},
                                        {"created_at", clock.nowSeconds()},
                                        {"status", "PENDING"},
                                        {"attempt_count", 0}});
    });
    // This older-looking form has no status and no data, but still counts as success. With no
    // server time in it, the result and the push time fall back to the local clock.
    cloud.script({{200, R"({"success": true})"}});
    const SyncResult result = push();
    ASSERT_TRUE(result.success) << result.message.toStdString();
    // Two sales, one sale item and the raw unit make 4, though five outbox rows were waiting.
    EXPECT_EQ(result.message.toStdString(), "Successfully pushed 4 records.");
    EXPECT_EQ(result.serverTimestamp, clock.nowSeconds());
    EXPECT_FALSE(result.serverCursor.has_value());

    ASSERT_EQ(cloud.requests().size(), 1);
    const auto& request = cloud.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/sync/push");
    const QByteArray body = request.body;
    EXPECT_TRUE(body.startsWith(R"({"device_id":"VINTREL_CLIENT_APP","client_sync_id":")"))
        << body.constData();
    // Tables appear in the order they first occur in the outbox. Both versions of S1 are sent, the
    // older one first, so the cloud ends up with the later total.
    EXPECT_TRUE(
        body.contains(R"("changes":{"sales":[{"id":"S1","invoice_number":"INV-1","total_amount":5.5},)"
                      R"({"id":"S1","total_amount":6}],"sale_items":[{"id":"I1","sale_id":"S1"}],)"
                      R"("units":["not json"]})"))
        << body.constData();
    EXPECT_EQ(QJsonDocument::fromJson(body).object().value("client_sync_id").toString().size(), 26);
    EXPECT_TRUE(outboxRows().isEmpty()); // the row without a table went with the others
    EXPECT_EQ(SyncService::instance().getLastPushTimestamp(), clock.nowSeconds());
    // The push leaves the pull cursor alone.
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 0);
}

TEST_F(SyncServiceTest, AFailedPushLeavesItsRowsPendingWithTheErrorAndTheAttemptCounted) {
    struct Case {
        Reply reply;
        // The same text is expected in the result and in the last_error of each row.
        const char* message;
    };
    const Case cases[] = {
        {{503, "<html>down</html>", "text/html"}, "Server internal error (503)."},
        {{400, R"({"status":"error"})"}, "Push failed with server error."},
        {{422, R"({"status":"error","message":"Bad rows"})"}, "Bad rows"},
        {{200, R"({"status":"failed","message":"Try later"})"}, "Try later"},
        {{404, "Not Found", "text/plain"}, "API sync endpoint not found (404). Check server Base URL."},
        {{418, "<p>teapot</p>", "text/html"}, "Server error (418)"},
        {{401, R"({"message":"Unauthenticated."})"}, "Session expired. Please log in again."},
    };
    recordUnits(2);
    // Rises with each case, as the same two rows are tried again every time and their count is
    // never reset.
    int attempts = 0;
    for (const Case& c : cases) {
        ApiClient::instance().saveToken("token-1"); // a 401 signs the user out
        cloud.script({c.reply});
        const SyncResult result = push();
        ++attempts;
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message.toStdString(), c.message);
        // The rows are pending again right after the failure, which is what lets the next case
        // send them.
        for (const RowMap& row : outboxRows()) {
            EXPECT_EQ(row["status"].text(), "PENDING");
            EXPECT_EQ(row["last_error"].text(), c.message);
            EXPECT_EQ(row["attempt_count"].integer(), attempts);
        }
    }
    // The last case answered 401, which removed the token. It has to be saved again, or the next
    // push would stop at the login check without counting an attempt.
    EXPECT_FALSE(ApiClient::instance().getToken().has_value());

    ApiClient::instance().saveToken("token-1");
    preferences.setString(ApiClient::baseUrlKey, "http://127.0.0.1:1"); // nothing listens there
    const SyncResult offline = push();
    EXPECT_TRUE(offline.message.startsWith("Push error: ")) << offline.message.toStdString();
    EXPECT_EQ(outboxRows().first()["last_error"].text(), offline.message);
    // A cloud that cannot be reached counts as an attempt just like an error answer: 7 cases and
    // this one make 8.
    EXPECT_EQ(outboxRows().first()["attempt_count"].integer(), attempts + 1);

    // A connection that drops after the request went out fails that push; nothing is sent again.
    preferences.setString(ApiClient::baseUrlKey, cloud.baseUrl());
    // The last field makes the cloud drop the connection after it has taken the request.
    cloud.script({{200, {}, "application/json", true}});
    const SyncResult dropped = push();
    EXPECT_EQ(dropped.message.toStdString(),
              "Push error: The connection was closed before the whole answer arrived.");
    // Gives a hidden resend by the network layer time to arrive, so that the count of one request
    // means something.
    QTest::qWait(300);
    EXPECT_EQ(cloud.requests().size(), 1);
    for (const RowMap& row : outboxRows()) {
        EXPECT_EQ(row["status"].text(), "PENDING");
        EXPECT_EQ(row["attempt_count"].integer(), attempts + 2);
    }
    // None of the failures recorded a push time.
    EXPECT_EQ(SyncService::instance().getLastPushTimestamp(), 0);
}

TEST_F(SyncServiceTest, TheOldestFiveHundredGoFirstAndRowsLeftInFlightAreRecovered) {
    recordUnits(600);
    // A push that never finished (the program was closed mid-request) left the first ten in flight.
    QStringList stranded;
    for (const RowMap& row : SyncOutboxRepository::instance().getPendingMutations(10))
        stranded.append(row["id"].text());
    SyncOutboxRepository::instance().markInFlight(stranded);

    cloud.script({ok()});
    ASSERT_TRUE(push().success);
    // One push takes a single batch of 500 from the outbox and leaves the rest for a later one.
    ASSERT_EQ(rowsSentIn(0), 500);
    const QJsonArray sent = changesOf(0).value("units").toArray();
    // U0000 was one of the stranded rows. Finding it first shows that they were requeued before
    // the batch was chosen, and kept their place in the order.
    EXPECT_EQ(sent.first().toObject().value("id").toString(), "U0000");
    EXPECT_EQ(sent.last().toObject().value("id").toString(), "U0499");
    const auto left = outboxRows();
    ASSERT_EQ(left.size(), 100);
    EXPECT_EQ(left.first()["row_id"].text(), "U0500");
}

TEST_F(SyncServiceTest, FirstPushOfAFileWithDataSendsAFullCopyInRequestsOfFiveHundred) {
    // These rows have no outbox entries, so only a full copy can bring them to the cloud. It is
    // owed because the file has no pull cursor yet.
    insertUnits(1100);
    db->insert("products", RowMap{{"id", "P1"}, {"name", "Tea"}, {"sku", "T-1"}});
    // The first 500 rows are accepted and the second request fails. The copy stops there and sends
    // no third request.
    cloud.script({ok(), {500, "<html/>", "text/html"}});
    EXPECT_EQ(push().message.toStdString(), "Server internal error (500).");
    ASSERT_EQ(cloud.requests().size(), 2);
    // A copy that did not reach the cloud whole is sent again whole.
    EXPECT_EQ(SyncService::instance().getLastPushTimestamp(), 0);

    // The three replies match 1101 rows plus the rates at 500 a request. Only the last one carries
    // a time and a cursor.
    cloud.script({ok(), ok(), ok(R"({"server_timestamp": 1767300000, "sync": {"server_cursor": 77}})")});
    const SyncResult result = push();
    ASSERT_TRUE(result.success) << result.message.toStdString();
    // The rates come with the new database and are part of the copy, so they are counted here
    // instead of being written in as a number.
    const qint64 seededRates = db->queryValue("SELECT COUNT(*) FROM gst_tax_rates").integer();
    EXPECT_EQ(result.message, QStringLiteral("Successfully pushed %1 records.").arg(1101 + seededRates));
    ASSERT_EQ(cloud.requests().size(), 3);
    EXPECT_EQ(rowsSentIn(0), 500);
    EXPECT_EQ(rowsSentIn(1), 500);
    // With n rates the first request holds n rates and 500 - n units, the second 500 units, and
    // the last 100 + n units and the product, which is 101 + n rows.
    EXPECT_EQ(rowsSentIn(2), 101 + seededRates);
    // Tables in the order of the merge: the rate slabs, then units, products last.
    EXPECT_EQ(changesOf(0).value("gst_tax_rates").toArray().size(), seededRates);
    EXPECT_EQ(changesOf(0).value("units").toArray().size(), 500 - seededRates);
    EXPECT_EQ(changesOf(2).value("products").toArray().size(), 1);
    EXPECT_TRUE(outboxRows().isEmpty());
    // The time comes from the final answer; the two before it carried none.
    EXPECT_EQ(SyncService::instance().getLastPushTimestamp(), 1767300000);
    // The answer's cursor is reported, not stored: only pulls move the pull cursor.
    EXPECT_EQ(result.serverCursor, 77);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 0);
}

TEST_F(SyncServiceTest, ReturnedBatchStatesAreAppliedFromDataOrFromTheTopLevel) {
    db->insert("products", RowMap{{"id", "P1"}, {"name", "Tea"}, {"sku", "T-1"}});
    db->insert("product_batches",
               RowMap{{"id", "B1"}, {"product_id", "P1"}, {"batch_number", "1"}, {"current_stock", 1.0}});
    SyncMetaRepository::instance().setLastPullCursor(1); // synchronised before: the outbox goes alone
    // The first answer has the batch inside data. The second has it at the top level while data
    // holds something else, so looking in data alone would miss it.
    for (
        const QByteArray& answer :
        {QByteArray(
             R"({"status":"success","data":{"updated_product_batches":[{"id":"B1","current_stock":4}]}})"),
         QByteArray(
             R"({"status":"success","updated_product_batches":[{"id":"B1","current_stock":6}],"data":{"pushed_summary":{"units":1}}})")}) {
        record("units", RowMap{{"id", "U1"}});
        cloud.script({{200, answer}});
        const SyncResult result = push();
        EXPECT_EQ(result.message.toStdString(),
                  "Successfully pushed 1 record. Updated the stock of 1 batch.");
        EXPECT_EQ(result.updatedProductBatches->size(), 1);
    }
    // The second answer was applied over the first, so the stock is 6 and not 4.
    EXPECT_DOUBLE_EQ(db->queryValue("SELECT current_stock FROM product_batches WHERE id = 'B1'").real(), 6.0);
}

TEST_F(SyncServiceTest, BookkeepingKeysAreScopedToTheActiveBusiness) {
    auto& sync = SyncService::instance();
    preferences.setInt("retailer_last_sync_timestamp", 111); // an older installation kept one unscoped time
    // The pull time has no value of its own yet, so the older key is read in its place.
    EXPECT_EQ(sync.getLastSyncTimestamp(), 111);
    sync.setLastSyncTimestamp(200);
    // Setting the sync time also writes the pull time.
    EXPECT_EQ(preferences.getInt("retailer_last_pull_timestamp"), 200);

    // From here on a business is active, and the keys written get the suffix _biz_42.
    SessionService::instance().saveActiveSession(
        UserSession::fromLoginPayload("token-1", QJsonObject{{"id", 7}, {"business_id", 42}}));
    EXPECT_EQ(sync.getLastSyncTimestamp(), 200); // unscoped fallback
    // No push time was ever stored, with or without the suffix, so there is nothing to fall back
    // to.
    EXPECT_EQ(sync.getLastPushTimestamp(), 0);
    sync.setLastSyncTimestamp(300);
    sync.setLastPushTimestamp(310);
    sync.setLastServerCursor(9);
    EXPECT_EQ(preferences.getInt("retailer_last_sync_timestamp_biz_42"), 300);
    EXPECT_EQ(preferences.getInt("retailer_last_pull_timestamp_biz_42"), 300);
    EXPECT_EQ(preferences.getInt("retailer_last_push_timestamp_biz_42"), 310);
    EXPECT_EQ(preferences.getInt("retailer_last_server_cursor_biz_42"), 9);
    // Writing for the active business leaves the value without a suffix as it was.
    EXPECT_EQ(preferences.getInt("retailer_last_sync_timestamp"), 200);
    EXPECT_EQ(sync.getLastServerCursor(), 9);
}

TEST_F(SyncServiceTest, PagingStopsOnHasMoreOnAStuckCursorOnAMissingSyncAndAfterTwentyPages) {
    struct Case {
        const char* name;
        QList<Reply> pages;
        int requests;
        qint64 cursorAfter;
    };
    QList<Reply> twenty;
    // Five pages more than the limit, all saying that more follow, so it is the limit that ends
    // the pull and not the end of the script.
    for (int i = 0; i < 25; ++i)
        twenty.append(pullPage(10 + i, 11 + i, true));
    // Each case begins at cursor 10. A page that ends where it began stops the pull even with
    // has_more set, as asking again would bring the same page. Twenty pages of one step each lead
    // from 10 to 30.
    const Case cases[] = {
        {"last page", {pullPage(10, 12, true, 1), pullPage(12, 14, false, 1)}, 2, 14},
        {"stuck cursor", {pullPage(10, 10, true)}, 1, 10},
        {"no sync", {ok(R"({"cloud_updates":{}})"), pullPage(10, 11, false)}, 1, 10},
        {"twenty pages", twenty, 20, 30},
    };
    for (const Case& c : cases) {
        // The repository stores whatever it is given, also a lower value, so every case can go
        // back to 10 after the one before has moved on.
        SyncMetaRepository::instance().setLastPullCursor(10);
        preferences.setInt("retailer_last_sync_timestamp", 1);
        cloud.script(c.pages);
        const SyncResult result = pull();
        EXPECT_TRUE(result.success) << c.name << ": " << result.message.toStdString();
        // In the last three cases fewer requests are made than the script would allow or has_more
        // asks for.
        EXPECT_EQ(cloud.requests().size(), c.requests) << c.name;
        EXPECT_EQ(SyncService::instance().getLastServerCursor(), c.cursorAfter) << c.name;
    }
    // The next call goes on from the twentieth page.
    cloud.script({pullPage(30, 31, false)});
    pull();
    EXPECT_EQ(QUrlQuery(QUrl(cloud.requests().first().target).query()).queryItemValue("from_cursor"), "30");
}

// A file owed a refill takes every page up to its old cursor in one pull and then at most twenty more,
// so the changes after the old cursor follow at once. The refill's progress is shown while it runs; once
// it has passed the old cursor the holders reload, as the screens showed the file's short figures. A
// refill stopped by a failed page reloads nothing and the next pull goes on with it.
TEST_F(SyncServiceTest, ARefillTakesEveryPageUpToItsOldCursorAndThenTwentyMore) {
    // Only owns the reload callback and the progress connection.
    QObject holder;
    int reloads = 0;
    BusinessDataHub::instance().registerHolder(BusinessDataHub::ReloadOrder::Units, &holder,
                                               [&] { ++reloads; });
    // The percentage shown after each change, -1 once the refill stopped showing.
    QList<int> shown;
    const RefillProgress& progress = RefillProgress::instance();
    QObject::connect(&progress, &RefillProgress::changed, &holder,
                     [&] { shown.append(progress.isRunning() ? progress.percent() : -1); });
    // Builds a file that had reached cursor 30 and has to fetch everything again: the key holds
    // the old cursor, and the pull cursor itself goes back to 0.
    SyncMetaRepository::instance().setLastPullCursor(30);
    SyncMetaRepository::instance().setInt(SyncRefillRepository::throughKey, 30);
    SyncMetaRepository::instance().setLastPullCursor(0);
    preferences.setInt("retailer_last_sync_timestamp", 1);
    QList<Reply> pages;
    // Page i leads from i to i + 1 and holds one unit, so the cursor always equals the number of
    // pages merged.
    for (int i = 0; i < 75; ++i)
        pages.append(pullPage(i, i + 1, true, 1));

    // Twelve good pages and then an error, which leaves the cursor at 12.
    cloud.script(pages.mid(0, 12) << Reply{500, "<html/>", "text/html"});
    EXPECT_FALSE(pull().success);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 12);
    EXPECT_FALSE(progress.isRunning());
    EXPECT_EQ(reloads, 0);
    // The percentage is the cursor divided by 30, rounded down: 1 of 30 gives 3, 2 gives 6 and 12
    // gives 40. The -1 shows that the failure hid the progress as well.
    EXPECT_EQ(shown, (QList<int>{0, 3, 6, 10, 13, 16, 20, 23, 26, 30, 33, 36, 40, -1}));

    shown.clear();
    // Continues with page 12 and offers 48 pages. The pull takes 18 to reach the old cursor and 20
    // beyond it, so ten are left over.
    cloud.script(pages.mid(12, 48));
    const SyncResult result = pull();
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(cloud.requests().size(), 18 + 20);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 50);
    // One unit for each page from 0 to 50, so the twelve from the stopped refill were kept and not
    // fetched again.
    EXPECT_EQ(db->queryValue("SELECT COUNT(*) FROM units").integer(), 50);
    EXPECT_EQ(reloads, 1);
    ASSERT_FALSE(shown.isEmpty());
    // The display resumes at 40, where the failed pull stopped, and not at 0.
    EXPECT_EQ(shown.first(), 40);
    // Progress ends once, and the pages after the old cursor do not bring it back.
    EXPECT_EQ(shown.count(-1), 1);
    EXPECT_EQ(shown.last(), -1);
    EXPECT_FALSE(progress.isRunning());

    // Past the old cursor the limit holds as ever.
    cloud.script(pages.mid(50));
    // The refill is done, so this pull stops after 20 of the 25 pages, at 70, and reloads no
    // holders.
    ASSERT_TRUE(pull().success);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 70);
    EXPECT_EQ(reloads, 1);
}

TEST_F(SyncServiceTest, PulledPagesAreCountedAndAFailingThirdPageKeepsTheFirstTwo) {
    preferences.setInt("retailer_last_sync_timestamp", 1767000000);
    // The pages bring 2 and 3 units with rising server times, and then the pull breaks.
    cloud.script({pullPage(0, 3, true, 2, 1767300001),
                  pullPage(3, 6, true, 3, 1767300002),
                  {500, "<html/>", "text/html"}});
    const SyncResult failed = pull();
    EXPECT_EQ(failed.message.toStdString(), "Server internal error (500).");
    EXPECT_EQ(db->queryValue("SELECT COUNT(*) FROM units").integer(), 5);
    // Cursor and time are stored page by page, so they stand at the second page and the next pull
    // does not fetch the first two again.
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 6);
    EXPECT_EQ(SyncService::instance().getLastSyncTimestamp(), 1767300002);
    EXPECT_EQ(cloud.requests().at(0).target,
              "/sync/pull?from_cursor=0&limit=500&last_sync_timestamp=1767000000");
    // The cursor moves on with each page, but the time stays the one the pull started with,
    // although a newer one has been stored by then.
    EXPECT_EQ(cloud.requests().at(2).target,
              "/sync/pull?from_cursor=6&limit=500&last_sync_timestamp=1767000000");

    cloud.script({pullPage(6, 8, true, 2), pullPage(8, 9, false, 0)});
    const SyncResult result = pull();
    // Only this pull is counted, not the 5 units merged before the failure. The second page is
    // empty and adds nothing.
    EXPECT_EQ(result.message.toStdString(), "Successfully pulled and merged 2 records from cloud.");
    EXPECT_EQ(result.pulledSummary->counts("units"), (SyncTableCounts{2, 0, 0}));
    cloud.script({pullPage(9, 9, false, 0)});
    // Both pages and rows were in order but held nothing new, which is a success with its own
    // message.
    EXPECT_EQ(pull().message.toStdString(), "Local database is already synchronized with cloud.");
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 9);
}

TEST_F(SyncServiceTest, ANeverSynchronisedFileWithDataPushesBeforeItPulls) {
    insertUnits(1);
    // The only request is the push. When it fails the pull does not begin, so cloud rows are not
    // merged over data that was never sent.
    cloud.script({{500, "<html/>", "text/html"}});
    EXPECT_EQ(pull().message.toStdString(),
              "Failed to push pre-existing local data before pull: Server internal error (500).");
    ASSERT_EQ(cloud.requests().size(), 1);
    EXPECT_EQ(cloud.requests().first().target, "/sync/push");

    // The replies are used in order, the first by the push and the second by the pull, both within
    // a single pull() call.
    cloud.script({ok(), pullPage(0, 0, false)});
    EXPECT_TRUE(pull().success);
    ASSERT_EQ(cloud.requests().size(), 2);
    EXPECT_EQ(cloud.requests().at(1).target, "/sync/pull?from_cursor=0&limit=500&last_sync_timestamp=0");

    cloud.script({pullPage(0, 0, false)});
    pull(); // the copy went and a cursor is stored now: no push first
    EXPECT_EQ(cloud.requests().first().method, "GET");
}

// The copy a file without a cursor owes is judged by the file: a stored sync time does not stop it, and
// once owed it stays owed until a push has sent it, even when a cursor is stored meanwhile.
TEST_F(SyncServiceTest, AnOwedFullCopyIsSentOnceWhateverTheSyncTimeOrACursorStoredMeanwhile) {
    insertUnits(2);
    preferences.setInt("retailer_last_sync_timestamp", 1767000000);
    // The failed attempt matters: from here on the file is marked as owing its copy, which the
    // cursor stored below must not cancel.
    cloud.script({{500, "<html/>", "text/html"}});
    EXPECT_EQ(pull().message.toStdString(),
              "Failed to push pre-existing local data before pull: Server internal error (500).");
    ASSERT_EQ(cloud.requests().size(), 1);
    EXPECT_EQ(cloud.requests().first().target, "/sync/push");

    SyncMetaRepository::instance().setLastPullCursor(3); // as an older version's pull stored it
    // The outbox is empty and a cursor exists, so a push would have nothing to send if the copy
    // were no longer owed.
    cloud.script({ok()});
    ASSERT_TRUE(push().success);
    ASSERT_EQ(cloud.requests().size(), 1);
    EXPECT_EQ(changesOf(0).value("units").toArray().size(), 2);

    cloud.script({pullPage(3, 3, false)});
    EXPECT_TRUE(pull().success);
    ASSERT_EQ(cloud.requests().size(), 1);
    EXPECT_EQ(cloud.requests().first().method, "GET"); // no push first once the copy went
    // The debt was settled by the successful push, so the units are not sent a second time.
    EXPECT_EQ(push().message.toStdString(), "No local records found to push.");
}

// A pull asked from an earlier cursor than the file's merges its pages, but what the file merged stays
// merged: its cursor does not move back.
TEST_F(SyncServiceTest, APullFromAnEarlierCursorLeavesTheFileCursorWhereItWas) {
    SyncMetaRepository::instance().setLastPullCursor(10);
    cloud.script({pullPage(0, 2, true, 1), pullPage(2, 4, false, 1)});
    // Starts at cursor 0 and time 1 instead of the stored values. The two pages end at 4, below
    // the file's 10.
    const SyncResult result = pull(0, 1);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(db->queryValue("SELECT COUNT(*) FROM units WHERE id LIKE 'U%'").integer(), 2);
    // The stored cursor has to stay at 10 in the database and in the preferences, or the next pull
    // would fetch old pages again.
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 10);
    EXPECT_EQ(preferences.getInt(SyncService::lastCursorKey), 10);
    // An ordinary pull afterwards starts at 10 and moves the cursor forward as usual.
    cloud.script({pullPage(10, 12, false, 1)});
    ASSERT_TRUE(pull().success);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 12);
}

TEST_F(SyncServiceTest, AnEmptyFileOfABusinessThatSynchronisedBeforePullsFromTheFirstOfJanuary) {
    cloud.script({pullPage(0, 4, false, 1, 1767300000)});
    // With no earlier pull time the business counts as new, so nothing is fetched and there is no
    // result. The scripted page stays waiting for the second call.
    EXPECT_FALSE(QCoro::waitFor(SyncService::instance().checkAndTriggerLoginInitialYearPull()).has_value());
    EXPECT_TRUE(cloud.requests().isEmpty());

    // This alone marks the business as synchronised before, while the file itself is still empty.
    SyncService::instance().setLastPullTimestamp(1767000000);
    const auto result = QCoro::waitFor(SyncService::instance().checkAndTriggerLoginInitialYearPull());
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->success);
    // Local midnight on 1 January of the clock's current year. The request carries this time and
    // cursor 0, and not the pull time stored just above.
    const qint64 newYear = QDateTime(QDate(clock.today().year(), 1, 1), QTime(0, 0)).toSecsSinceEpoch();
    ASSERT_EQ(cloud.requests().size(), 1);
    EXPECT_EQ(
        cloud.requests().first().target,
        QStringLiteral("/sync/pull?from_cursor=0&limit=500&last_sync_timestamp=%1").arg(newYear).toUtf8());
    // Afterwards the time and the cursor come from the page that was merged, so the next pull goes
    // on from there.
    EXPECT_EQ(SyncService::instance().getLastPullTimestamp(), 1767300000);
    EXPECT_EQ(SyncService::instance().getLastServerCursor(), 4);
}

/*
 * Exercises the outbox of unsent changes and the stored pull cursor on the database that
 * AppDatabase hands out. A change is written to its table and noted in the outbox inside one
 * transaction, so both are kept or both are undone. An outbox row then goes from pending to in
 * flight, and from there back to pending after a failure or out of the table once committed. Times
 * come from the fixture's clock, which moves only when a test advances it.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "features/sync/data/sync_meta_repository.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "support/platform_fixture.h"

namespace {
class SyncOutboxRepositoryTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
    }

    // The same row goes to the table and to the outbox, so the payload can be compared with what
    // was written. The null inventory and the lower-case operation matter to the first test: the
    // null must survive in the payload and the operation must come back as INSERT.
    void writeUnit(const QString& id, const QString& name) {
        withTransaction(*db, [&](SqlConnection& tx) {
            const RowMap row{{"id", id}, {"inventory", SqlValue()}, {"name", name}, {"abbreviation", "pc"}};
            tx.insert(QStringLiteral("units"), row, SqlConflict::Replace);
            SyncOutboxRepository::instance().recordMutation(tx, QStringLiteral("insert"), row, id,
                                                            QStringLiteral("units"));
        });
    }

    QStringList pendingRowIds(int limit = 500) {
        QStringList ids;
        for (const RowMap& row : SyncOutboxRepository::instance().getPendingMutations(limit))
            ids.append(row[QStringLiteral("row_id")].text());
        return ids;
    }

    std::shared_ptr<SqlConnection> db;
};
} // namespace

TEST_F(SyncOutboxRepositoryTest, RecordsThePayloadInRowOrderWithTheOutboxDefaults) {
    writeUnit(QStringLiteral("U1"), QStringLiteral("Piece"));
    const auto rows = SyncOutboxRepository::instance().getPendingMutations();
    ASSERT_EQ(rows.size(), 1);
    const RowMap& row = rows.first();
    EXPECT_EQ(row.columns(),
              (QStringList{"id", "business_id", "table_name", "row_id", "operation", "payload", "created_at",
                           "status", "attempt_count", "last_attempt_at", "last_error"}));
    EXPECT_EQ(row["operation"].text(), QStringLiteral("INSERT"));
    // Keys follow the order of the RowMap, not the alphabet, and a null column is kept as null
    // instead of being left out.
    EXPECT_EQ(row["payload"].text(),
              QStringLiteral(R"({"id":"U1","inventory":null,"name":"Piece","abbreviation":"pc"})"));
    EXPECT_EQ(row["created_at"].integer(), clock.nowSeconds());
    EXPECT_TRUE(row["business_id"].isNull());
    EXPECT_EQ(row["status"].text(), QStringLiteral("PENDING"));
    EXPECT_EQ(row["attempt_count"].integer(), 0);
}

TEST_F(SyncOutboxRepositoryTest, FailedWriteLeavesNoOutboxRowAndOutsideATransactionNothingIsRecorded) {
    EXPECT_THROW(
        withTransaction(*db,
                        [&](SqlConnection& tx) {
                            // The outbox row is written before the insert that fails, so the
                            // rollback has something to undo. The other way round, recordMutation
                            // would never be reached.
                            SyncOutboxRepository::instance().recordMutation(
                                tx, QStringLiteral("INSERT"), RowMap{{"id", "U9"}}, QStringLiteral("U9"),
                                QStringLiteral("units"));
                            tx.insert(QStringLiteral("units"), RowMap{{"id", "U9"}}); // name is NOT NULL
                        }),
        SqlError);
    // This call passes the plain connection with no transaction open, and recordMutation throws
    // instead of writing a lone outbox row.
    EXPECT_THROW(SyncOutboxRepository::instance().recordMutation(*db, QStringLiteral("INSERT"),
                                                                 RowMap{{"id", "U8"}}, QStringLiteral("U8"),
                                                                 QStringLiteral("units")),
                 SqlError);
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
}

TEST_F(SyncOutboxRepositoryTest, OldestFiveHundredInWrittenOrderEvenWithinOneSecond) {
    for (int i = 0; i < 600; ++i) {
        // The clock moves 400 ms per seven rows, so up to 21 rows carry the same created_at second
        // and that column alone cannot give their order.
        if (i % 7 == 0)
            clock.advanceMs(400); // several rows share each second
        writeUnit(QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("n"));
    }
    const QStringList ids = pendingRowIds();
    ASSERT_EQ(ids.size(), 500);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(ids.at(i), QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')));
}

TEST_F(SyncOutboxRepositoryTest, MarkingLifeCycle) {
    writeUnit(QStringLiteral("A"), QStringLiteral("a"));
    writeUnit(QStringLiteral("B"), QStringLiteral("b"));
    auto& outbox = SyncOutboxRepository::instance();
    const auto rows = outbox.getPendingMutations();
    // These are the ids of the outbox rows themselves, not the unit ids A and B, which are in
    // row_id.
    const QStringList ids{rows[0]["id"].text(), rows[1]["id"].text()};

    // An empty list has to be accepted without an error.
    outbox.markInFlight({});
    outbox.markInFlight(ids);
    EXPECT_EQ(outbox.pendingCount(), 0);
    outbox.markFailed({ids[0]}, QStringLiteral("Push error: offline"));
    outbox.markInFlight({ids[0]});
    outbox.markFailed({ids[0]}, QStringLiteral("again"));
    const RowMap failed = outbox.getPendingMutations().first();
    // Two rounds of markInFlight and markFailed count as two attempts, and the later error text
    // replaces the earlier one.
    EXPECT_EQ(failed["attempt_count"].integer(), 2);
    EXPECT_EQ(failed["last_error"].text(), QStringLiteral("again"));
    EXPECT_EQ(failed["last_attempt_at"].integer(), clock.nowSeconds());

    // B was left IN_FLIGHT by a push that never finished.
    EXPECT_EQ(outbox.requeueInFlight(), 1);
    EXPECT_EQ(outbox.pendingCount(), 2);
    // Committing deletes the rows instead of marking them, so the whole table is counted, not just
    // the pending rows.
    outbox.markCommitted(ids);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")).integer(), 0);
}

TEST_F(SyncOutboxRepositoryTest, CursorKeepsOneRowAndReadsBadTextAsZero) {
    auto& meta = SyncMetaRepository::instance();
    EXPECT_EQ(meta.getLastPullCursor(), 0);
    meta.setLastPullCursor(7);
    meta.setLastPullCursor(9);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_meta")).integer(), 1);
    EXPECT_EQ(meta.getString(QStringLiteral("last_pull_cursor")), QStringLiteral("9"));
    // Text that is not a number reads as 0, the same as a cursor that was never stored.
    meta.setString(QStringLiteral("last_pull_cursor"), QStringLiteral("nine"));
    EXPECT_EQ(meta.getLastPullCursor(), 0);
}

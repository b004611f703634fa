/*
 * Runs a real SQLite connection through inserts, queries, updates, transactions and JSON output,
 * with a new database file for each test. Rows go in and come out as ordered column and value
 * lists, so the checks cover both the stored types and the column order. Transaction scopes are
 * judged by the row count left after they close. The JSON part compares the row writer with Qt's
 * own output, cell by cell and then as a whole row.
 */
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "core/utils/ordered_json_writer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {
class SqlConnectionTest : public ::testing::Test {
protected:
    // The table has a column for integer, real, text and blob, so one row can show that each type
    // survives the trip.
    void SetUp() override {
        db = std::make_unique<SqlConnection>(dir.filePath(QStringLiteral("t.db")));
        db->executeScript(
            QStringLiteral("CREATE TABLE t (id TEXT PRIMARY KEY, n INTEGER, r REAL, s TEXT, b BLOB)"));
    }
    int count() {
        return static_cast<int>(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM t")).integer());
    }

    // Declared before db because members are destroyed in reverse order: the connection closes
    // first, then its directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<SqlConnection> db;
};
} // namespace

TEST_F(SqlConnectionTest, CellsKeepTheirStorageClassAndRowsTheirColumnOrder) {
    // The text carries a quote and a DROP TABLE; it comes back unchanged only if values are bound
    // and not pasted into the SQL.
    db->insert(QStringLiteral("t"), RowMap{{"s", "x'); DROP TABLE t; --"},
                                           {"id", "a"},
                                           {"n", 7},
                                           {"r", 2.5},
                                           {"b", SqlValue::blob("\x01\x02")}});
    // This column order differs from both the table's and the insert's, so the check below can
    // only pass if the row follows the query.
    const auto rows = db->query(QStringLiteral("SELECT b, s, r, n, id FROM t WHERE id = ?"), {"a"});
    ASSERT_EQ(rows.size(), 1);
    const RowMap& row = rows.first();
    EXPECT_EQ(row.columns(), (QStringList{"b", "s", "r", "n", "id"}));
    EXPECT_TRUE(row["b"].isBlob());
    EXPECT_EQ(row["s"].text(), QStringLiteral("x'); DROP TABLE t; --"));
    EXPECT_TRUE(row["r"].isReal());
    EXPECT_TRUE(row["n"].isInteger());
    EXPECT_EQ(row["n"].integer(), 7);
    // A column the query did not return reads as NULL and does not throw.
    EXPECT_TRUE(row["missing"].isNull());
    // A blob is written as Base64: bytes 01 02 become "AQI=".
    EXPECT_EQ(row.toJsonText(),
              QStringLiteral(R"({"b":"AQI=","s":"x'); DROP TABLE t; --","r":2.5,"n":7,"id":"a"})"));
}

TEST_F(SqlConnectionTest, UpdateAndConflictRules) {
    db->insert(QStringLiteral("t"), RowMap{{"id", "a"}, {"n", 1}});
    EXPECT_THROW(db->insert(QStringLiteral("t"), RowMap{{"id", "a"}, {"n", 2}}), SqlError);
    db->insert(QStringLiteral("t"), RowMap{{"id", "a"}, {"n", 3}}, SqlConflict::Replace);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT n FROM t")).integer(), 3);
    // Ignore drops the new row without an error, so n stays 3, while Replace above did overwrite
    // it.
    db->insert(QStringLiteral("t"), RowMap{{"id", "a"}, {"n", 4}}, SqlConflict::Ignore);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT n FROM t")).integer(), 3);
    EXPECT_EQ(db->update(QStringLiteral("t"), RowMap{{"n", 9}}, QStringLiteral("id = ?"), {"a"}), 1);
    EXPECT_EQ(db->update(QStringLiteral("t"), RowMap{{"n", 9}}, QStringLiteral("id = ?"), {"zz"}), 0);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT n FROM t")).integer(), 9);
}

TEST_F(SqlConnectionTest, ErrorsCarrySqliteMessage) {
    try {
        db->query(QStringLiteral("SELECT nope FROM t"));
        FAIL() << "expected SqlError";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such column: nope"))) << e.what();
    }
    // One placeholder with no value must be refused; SQLite itself would run it with NULL.
    EXPECT_THROW(db->query(QStringLiteral("SELECT ? FROM t"), {}), SqlError);
}

TEST_F(SqlConnectionTest, TransactionCommitsOnlyWhenTold) {
    {
        // No commit here, so leaving the scope undoes the insert, and the same id can be used
        // again below.
        SqlTransaction tx(*db);
        db->insert(QStringLiteral("t"), RowMap{{"id", "a"}});
    }
    EXPECT_EQ(count(), 0);
    {
        SqlTransaction tx(*db, SqlTransactionMode::Exclusive);
        db->insert(QStringLiteral("t"), RowMap{{"id", "a"}});
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(SqlConnectionTest, NestedScopeJoinsAndItsFailureCannotBeCommitted) {
    {
        SqlTransaction outer(*db, SqlTransactionMode::Exclusive);
        {
            SqlTransaction inner(*db);
            EXPECT_TRUE(inner.joined());
            db->insert(QStringLiteral("t"), RowMap{{"id", "a"}});
            // The inner commit ends nothing: the outer scope still owns the transaction.
            inner.commit();
        }
        EXPECT_TRUE(db->inTransaction());
        outer.commit();
    }
    EXPECT_EQ(count(), 1);

    {
        SqlTransaction outer(*db);
        db->insert(QStringLiteral("t"), RowMap{{"id", "b"}});
        try {
            // This joins the outer scope and leaves by an exception, so the later outer commit
            // must throw, and both "b" and "c" are lost.
            withTransaction(*db, [](SqlConnection& c) {
                c.insert(QStringLiteral("t"), RowMap{{"id", "c"}});
                throw SqlError(QStringLiteral("step failed"));
            });
        } catch (const SqlError&) {
        }
        EXPECT_THROW(outer.commit(), SqlError);
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(db->inTransaction());
}

// The payload text is built straight from the cells; it must be what Qt's JSON writer gives for the
// same values, which is what the cloud and earlier outbox rows hold.
TEST_F(SqlConnectionTest, PayloadTextIsWhatQtsJsonWriterWrites) {
    // The third value lies just past 2^53 and has no exact double, so integers must not pass
    // through one. The blob gives its length because it starts with a zero byte.
    const SqlValue cells[] = {
        SqlValue(),
        SqlValue(0),
        SqlValue(qint64(-9007199254740993)),
        SqlValue(qint64(123456789012345678)),
        SqlValue(18.0),
        SqlValue(-0.0),
        SqlValue(0.1 + 0.2),
        SqlValue(1e21),
        SqlValue(1e-7),
        SqlValue(-12345.678),
        SqlValue(QString()),
        SqlValue(QStringLiteral("Rice \"Basmati\" 5\\kg")),
        SqlValue(QString::fromUtf8("\b\f\n\r\t\x01\x1f\x7f end")),
        SqlValue(QString::fromUtf8("चाय ₹ 😀 ü")),
        SqlValue(QString(QChar(0xd800)) + QStringLiteral("a") + QChar(0xdc00)),
        SqlValue(QStringLiteral("</script>")),
        SqlValue::blob(QByteArray("\x00\xff bytes", 8)),
    };
    RowMap row;
    OrderedJsonWriter::Pairs pairs;
    for (int i = 0; i < static_cast<int>(std::size(cells)); ++i) {
        const QString column = i == 3 ? QStringLiteral("key \"quoted\"\n") : QStringLiteral("c%1").arg(i);
        row.append(column, cells[i]);
        pairs.append({column, cells[i].toJson()});
        SCOPED_TRACE(i);
        const RowMap alone{{column, cells[i]}};
        const QJsonObject object{{column, cells[i].toJson()}};
        // Compared one column at a time because QJsonObject sorts its keys, which would hide the
        // row's own order.
        EXPECT_EQ(alone.toJsonText(),
                  QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }
    EXPECT_EQ(row.toJsonText(), OrderedJsonWriter::object(pairs));
    // Refused as the writer refuses it, naming the column.
    try {
        RowMap{{"id", "P1"}, {"selling_price", std::numeric_limits<double>::quiet_NaN()}}.toJsonText();
        ADD_FAILURE() << "a NaN was written";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "\"selling_price\" is not a finite number and cannot be written.");
    }
}

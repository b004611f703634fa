#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class SqlConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<SqlConnection>(dir.filePath(QStringLiteral("t.db")));
        db->executeScript(
            QStringLiteral("CREATE TABLE t (id TEXT PRIMARY KEY, n INTEGER, r REAL, s TEXT, b BLOB)"));
    }
    int count() {
        return static_cast<int>(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM t")).integer());
    }

    QTemporaryDir dir;
    std::unique_ptr<SqlConnection> db;
};
} // namespace

TEST_F(SqlConnectionTest, CellsKeepTheirStorageClassAndRowsTheirColumnOrder) {
    db->insert(QStringLiteral("t"), RowMap{{"s", "x'); DROP TABLE t; --"},
                                           {"id", "a"},
                                           {"n", 7},
                                           {"r", 2.5},
                                           {"b", SqlValue::blob("\x01\x02")}});
    const auto rows = db->query(QStringLiteral("SELECT b, s, r, n, id FROM t WHERE id = ?"), {"a"});
    ASSERT_EQ(rows.size(), 1);
    const RowMap& row = rows.first();
    EXPECT_EQ(row.columns(), (QStringList{"b", "s", "r", "n", "id"}));
    EXPECT_TRUE(row["b"].isBlob());
    EXPECT_EQ(row["s"].text(), QStringLiteral("x'); DROP TABLE t; --"));
    EXPECT_TRUE(row["r"].isReal());
    EXPECT_TRUE(row["n"].isInteger());
    EXPECT_EQ(row["n"].integer(), 7);
    EXPECT_TRUE(row["missing"].isNull());
    EXPECT_EQ(row.toJsonText(),
              QStringLiteral(R"({"b":"AQI=","s":"x'); DROP TABLE t; --","r":2.5,"n":7,"id":"a"})"));
}

TEST_F(SqlConnectionTest, UpdateAndConflictRules) {
    db->insert(QStringLiteral("t"), RowMap{{"id", "a"}, {"n", 1}});
    EXPECT_THROW(db->insert(QStringLiteral("t"), RowMap{{"id", "a"}, {"n", 2}}), SqlError);
    db->insert(QStringLiteral("t"), RowMap{{"id", "a"}, {"n", 3}}, SqlConflict::Replace);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT n FROM t")).integer(), 3);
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
    EXPECT_THROW(db->query(QStringLiteral("SELECT ? FROM t"), {}), SqlError);
}

TEST_F(SqlConnectionTest, TransactionCommitsOnlyWhenTold) {
    {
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

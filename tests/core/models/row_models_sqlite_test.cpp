#include "core/database/sql_connection.h"
#include "core/models/product.h"
#include "core/models/row_type_error.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Rows as SQLite really returns them: column affinity turns an integer rate into a real, but text
// that does not look like a number stays text in a REAL column and must fail the read.
TEST(RowModelsSqliteTest, StorageClassesFromARealFile) {
    QTemporaryDir dir;
    SqlConnection db(QDir(dir.path()).filePath(QStringLiteral("models.db")));
    db.execute(QStringLiteral(
        "CREATE TABLE products (id TEXT PRIMARY KEY, name TEXT NOT NULL, sku TEXT, "
        "tax_category TEXT, gst_rate REAL NOT NULL DEFAULT 0, cess_rate REAL, created_at INTEGER)"));
    db.execute(QStringLiteral("INSERT INTO products (id, name, sku, tax_category, gst_rate, created_at) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {"P1", "Rice", "R-5", "nil_rated", qint64(5), qint64(1700000000000)});
    db.execute(QStringLiteral("INSERT INTO products (id, name, gst_rate) VALUES (?, ?, ?)"),
               {"P2", "Broken", "five"});

    const QList<RowMap> rows = db.query(QStringLiteral("SELECT * FROM products ORDER BY id"));
    ASSERT_EQ(rows.size(), 2);
    const Product rice = Product::fromMap(rows[0]);
    EXPECT_EQ(rice.gstRate, 5.0);
    EXPECT_EQ(rice.taxCategory, TaxCategory::nilRated);
    EXPECT_EQ(rice.cessRate, 0);
    EXPECT_EQ(rice.createdAt, 1700000000000);
    EXPECT_THROW(Product::fromMap(rows[1]), RowTypeError);
}

/*
 * Rebuilds the file so that its rows are keyed by ULID text. The listed tables are read into
 * memory, each old id gets its replacement in a map per table, the tables are dropped and created
 * from the current schema, and the rows are written back with their references translated through
 * the maps. The order is strict: after the drop the snapshot is the only source for the rows, and
 * the maps must be complete before the first row is rewritten. A final count per table stops the
 * commit if rows are missing.
 */
#include "core/database/migrations/ulid_migration.h"

#include "core/database/migration_utils.h"
#include "core/database/schema_definitions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "core/utils/id_generator.h"

#include <QDebug>

namespace {
// Reading, id assignment, writing back and the count check follow this order; dropping runs in
// reverse, so dependants go before the tables they reference.
const QStringList kTables = {
    QStringLiteral("units"),
    QStringLiteral("categories"),
    QStringLiteral("godowns"),
    QStringLiteral("gst_registrations"),
    QStringLiteral("gst_tax_rates"),
    QStringLiteral("customers"),
    QStringLiteral("suppliers"),
    QStringLiteral("products"),
    QStringLiteral("product_batches"),
    QStringLiteral("purchases"),
    QStringLiteral("purchase_items"),
    QStringLiteral("sales"),
    QStringLiteral("sale_items"),
    QStringLiteral("sales_returns"),
    QStringLiteral("sales_return_items"),
    QStringLiteral("ledger_entries"),
    QStringLiteral("inventory_movements"),
    QStringLiteral("gst_documents"),
    QStringLiteral("gst_adjustments"),
};

// The current schema in its creation order, but for the tables later steps add (partner transfers at
// version 7, set-aside conflicts at version 10, a refill's rows when the file is opened).
QStringList createdTables() {
    QStringList tables = SchemaDefinitions::tableNames();
    tables.removeOne(QStringLiteral("partner_transfers"));
    tables.removeOne(QStringLiteral("sync_conflicts"));
    tables.removeOne(QStringLiteral("sync_refill_rows"));
    return tables;
}

const QString kId = QStringLiteral("id");

// Null stays null; anything else becomes its text form (12 -> "12").
SqlValue asText(const SqlValue& value) {
    return value.isNull() ? SqlValue() : SqlValue(value.toText());
}

// Used for batch_id and source_id, which store a missing reference as an empty string, not null.
SqlValue orEmpty(const SqlValue& value) {
    return value.isNull() ? SqlValue(QString()) : value;
}
} // namespace

void UlidMigration::migrateToV4Ulid(SqlConnection& db) {
    UlidMigration(db).run();
}

void UlidMigration::run() {
    qDebug().noquote() << "Starting SQLite Migration to ULID (v3 -> v4)...";
    // The rebuild relies on foreign keys staying enforced: a row whose required reference names no
    // row must fail the upgrade rather than be written dangling.
    withTransaction(_db, [this](SqlConnection&) {
        takeSnapshot();
        assignIds();
        dropTables();
        createTables();
        writeBack();
        // SQLite drops a table's indexes along with it, so they are made again once the rows are
        // in.
        MigrationUtils::createUpgradeIndexes(_db);
        checkCounts();
    });
    qDebug().noquote() << "SQLite Migration to ULID completed successfully.";
}

void UlidMigration::takeSnapshot() {
    for (const QString& table : kTables) {
        // Only a table the file does not have counts as empty. A table that exists but cannot be
        // read fails the upgrade: dropping it would lose its rows.
        _snapshot.insert(table, _db.tableExists(table) ? _db.query(QStringLiteral("SELECT * FROM ") + table)
                                                       : QList<RowMap>());
    }
}

void UlidMigration::assignIds() {
    for (const QString& table : kTables) {
        // Ids are mapped per table, so sale 12 and product 12 get unrelated new ids. The key is
        // the text form, so a reference stored as 12 or "12" finds the same entry.
        QHash<QString, QString>& map = _idMaps[table];
        for (const RowMap& row : _snapshot.value(table)) {
            const SqlValue id = row.value(kId);
            // Nothing can refer to a row without an id, so it needs no entry; mapId gives it a new
            // id later.
            if (id.isNull())
                continue;
            const QString old = id.toText();
            // An id that is already a ULID keeps its text, letter case included.
            map.insert(old, IdGenerator::isValid(old) ? old : IdGenerator::generate());
        }
    }
}

void UlidMigration::dropTables() {
    // With foreign keys enforced, SQLite deletes a table's rows before dropping it, which fails
    // while other rows still require them.
    for (auto it = kTables.crbegin(); it != kTables.crend(); ++it)
        _db.executeScript(QStringLiteral("DROP TABLE IF EXISTS ") + *it + QLatin1Char(';'));
}

void UlidMigration::createTables() {
    for (const QString& table : createdTables())
        _db.executeScript(SchemaDefinitions::createTable(table));
}

void UlidMigration::writeBack() {
    for (const QString& table : kTables) {
        // kTables lists a table after those it refers to, so referenced rows are already in when a
        // foreign key is checked: products before product_batches, sales before sale_items.
        for (const RowMap& row : _snapshot.value(table))
            safeInsert(table, rewritten(table, row));
    }
}

void UlidMigration::checkCounts() {
    for (const QString& table : kTables) {
        // A table the file lacked has an empty snapshot, so 0 rows are expected of it.
        const qint64 expected = _snapshot.value(table).size();
        const qint64 actual = _db.queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInteger(0);
        if (actual != expected) {
            const QString message = QStringLiteral("Record count mismatch for %1: expected %2, got %3")
                                        .arg(table)
                                        .arg(expected)
                                        .arg(actual);
            qWarning().noquote() << "Warning: " + message;
            // Rows gone missing in the rebuild must not be committed.
            throw SqlError(message);
        }
    }
}

RowMap UlidMigration::rewritten(const QString& table, const RowMap& row) {
    // Columns not named below pass through unchanged. Lookups read row and not out, so they see
    // the old ids.
    RowMap out = row;
    out.set(kId, mapId(table, row.value(kId)));
    // Ends with an id even for a null or unknown reference. That id matches no row, so a declared
    // foreign key rejects the insert and the broken link does not go unnoticed.
    const auto required = [&](const char* column, const char* target) {
        out.set(QLatin1String(column), mapId(QLatin1String(target), row.value(QLatin1String(column))));
    };
    const auto optional = [&](const char* column, const char* target) {
        out.set(QLatin1String(column),
                mapOptionalId(QLatin1String(target), row.value(QLatin1String(column))));
    };
    // Changes only the type, for ids that are not looked up in a map: user 3 becomes "3".
    const auto text = [&](const char* column) {
        out.set(QLatin1String(column), asText(row.value(QLatin1String(column))));
    };
    const auto batch = [&] {
        out.set(QStringLiteral("batch_id"), orEmpty(mapOptionalId(QStringLiteral("product_batches"),
                                                                  row.value(QStringLiteral("batch_id")))));
    };

    // Tables without a branch, such as units and customers, have only their own id replaced. A
    // reference column not handled here would keep its old id.
    if (table == QLatin1String("product_batches")) {
        required("product_id", "products");
        optional("godown_id", "godowns");
    } else if (table == QLatin1String("purchases")) {
        required("supplier_id", "suppliers");
        optional("gst_registration_id", "gst_registrations");
        text("user_id");
    } else if (table == QLatin1String("purchase_items")) {
        required("purchase_id", "purchases");
        required("product_id", "products");
        batch();
    } else if (table == QLatin1String("sales")) {
        optional("customer_id", "customers");
        optional("gst_registration_id", "gst_registrations");
        text("user_id");
    } else if (table == QLatin1String("sale_items")) {
        required("sale_id", "sales");
        required("product_id", "products");
        batch();
    } else if (table == QLatin1String("sales_returns")) {
        required("sale_id", "sales");
        // Version 3 added original_sale_id without filling it, so older returns can hold null
        // there. They take the sale in sale_id: with null and sale_id 7, both columns get the new
        // id of sale 7.
        SqlValue original =
            mapOptionalId(QStringLiteral("sales"), row.value(QStringLiteral("original_sale_id")));
        if (original.isNull())
            original = mapOptionalId(QStringLiteral("sales"), row.value(QStringLiteral("sale_id")));
        out.set(QStringLiteral("original_sale_id"), original);
        text("user_id");
    } else if (table == QLatin1String("sales_return_items")) {
        required("sales_return_id", "sales_returns");
        required("sale_item_id", "sale_items");
        required("product_id", "products");
        batch();
    } else if (table == QLatin1String("ledger_entries")) {
        out.set(QStringLiteral("reference_id"), byReferenceType(row));
    } else if (table == QLatin1String("inventory_movements")) {
        required("product_id", "products");
        batch();
        out.set(QStringLiteral("reference_id"), byReferenceType(row));
        text("approved_by");
        text("user_id");
    } else if (table == QLatin1String("gst_documents")) {
        optional("gst_registration_id", "gst_registrations");
        out.set(QStringLiteral("source_id"), orEmpty(bySourceTable(row)));
    } else if (table == QLatin1String("gst_adjustments")) {
        optional("gst_registration_id", "gst_registrations");
        text("reference_id");
        text("created_by");
    }
    return out;
}

QString UlidMigration::mapId(const QString& table, const SqlValue& oldValue) const {
    // Covers both a row's own missing id and a required reference that is null.
    if (oldValue.isNull())
        return IdGenerator::generate();
    const QString old = oldValue.toText();
    const auto& map = _idMaps[table];
    if (const auto it = map.constFind(old); it != map.constEnd())
        return *it;
    // A reference to a row that is not in the file gets an id that names nothing; with foreign keys
    // enforced, a declared reference then fails the insert.
    return IdGenerator::isValid(old) ? old : IdGenerator::generate();
}

// Unlike mapId it does not invent an id. Old godown 4 becomes the id assigned to it; an old number
// that names no row becomes null; an unknown id that is already a ULID is kept.
SqlValue UlidMigration::mapOptionalId(const QString& table, const SqlValue& oldValue) const {
    if (oldValue.isNull())
        return {};
    const QString old = oldValue.toText();
    // Checked before the map, so 0 means no reference even if a row had the id 0.
    if (old.isEmpty() || old == QLatin1String("0"))
        return {};
    const auto& map = _idMaps[table];
    if (const auto it = map.constFind(old); it != map.constEnd())
        return *it;
    return IdGenerator::isValid(old) ? SqlValue(old) : SqlValue();
}

// The type picks the map, ignoring case: "POS_SALE" with 12 gives the new id of sale 12. With
// another type, or when no such row exists, the old id stays as the text "12", and null stays
// null.
SqlValue UlidMigration::byReferenceType(const RowMap& row) const {
    const QString type = row.value(QStringLiteral("reference_type")).toText().toLower();
    const SqlValue reference = row.value(QStringLiteral("reference_id"));
    SqlValue mapped;
    if (type == QLatin1String("sale") || type == QLatin1String("pos_sale"))
        mapped = mapOptionalId(QStringLiteral("sales"), reference);
    else if (type == QLatin1String("purchase"))
        mapped = mapOptionalId(QStringLiteral("purchases"), reference);
    else if (type == QLatin1String("sales_return") || type == QLatin1String("sale_return"))
        mapped = mapOptionalId(QStringLiteral("sales_returns"), reference);
    return mapped.isNull() ? asText(reference) : mapped;
}

SqlValue UlidMigration::bySourceTable(const RowMap& row) const {
    // Compared exactly as stored: other spellings keep the old id's text.
    const SqlValue source = row.value(QStringLiteral("source_table"));
    const SqlValue reference = row.value(QStringLiteral("source_id"));
    SqlValue mapped;
    if (source.isText()) {
        // The stored name doubles as the key of the id maps, so only the three tables compared
        // here reach the lookup.
        const QString table = source.text();
        if (table == QLatin1String("sales") || table == QLatin1String("purchases") ||
            table == QLatin1String("sales_returns"))
            mapped = mapOptionalId(table, reference);
    }
    return mapped.isNull() ? asText(reference) : mapped;
}

void UlidMigration::safeInsert(const QString& table, const RowMap& row) {
    // The column list is read once per table, at its first row. This must happen after
    // createTables, or the old layout would be cached.
    auto columns = _columns.constFind(table);
    if (columns == _columns.constEnd())
        columns = _columns.insert(table, _db.tableColumns(table));
    // Columns the new definition dropped are left behind; those it added take their defaults.
    RowMap kept;
    // Also drops columns that rewritten set but the table lacks. No message is given, and
    // checkCounts compares rows, not columns.
    for (const auto& [column, value] : row) {
        if (columns->contains(column))
            kept.set(column, value);
    }
    _db.insert(table, kept);
}

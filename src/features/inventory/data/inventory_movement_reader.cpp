/*
 * Turns the rows of a joined movement query into InventoryMovementWithDetails, mostly without
 * loading a full record. selectColumns() supplies the column list and read() takes each row by the
 * positions in ListedColumn, so the two must agree. A row whose values have the expected storage
 * classes is filled in directly; another is fetched again by rowid and goes through
 * InventoryMovement::fromMap. Repeated texts are shared between rows through the pool, the last
 * values seen, and the product and batch maps, which the reader keeps from row to row.
 */
#include "features/inventory/data/inventory_movement_reader.h"

#include "core/database/sql_connection.h"
#include "core/database/sql_statement.h"
#include "core/models/inventory_movement.h"

#include <QStringList>

namespace {
// The columns the log lists, in the order they are read.
enum ListedColumn {
    // Positions count from 0, so m.rowid is 13 and the check 14. A column added here needs the
    // same place in selectColumns().
    TypeColumn,
    ReferenceIdColumn,
    ReferenceTypeColumn,
    DirectionColumn,
    ConditionColumn,
    QuantityColumn,
    RemarksColumn,
    DateColumn,
    ProductRowColumn,
    ProductNameColumn,
    ProductSkuColumn,
    BatchRowColumn,
    BatchNumberColumn,
    MovementRowColumn,
    // 1 when the columns the full record checks but the list does not show hold their storage class.
    UnlistedCheckedColumn,
};

// False when the column holds neither text nor NULL.
bool text(const SqlStatement& row, int column, std::optional<QString>& into) {
    // NULL passes and leaves the target as it was.
    const SqlValue value = row.column(column);
    if (value.isText())
        into = value.text();
    else if (!value.isNull())
        return false;
    return true;
}
bool quantity(const SqlStatement& row, double& into) {
    const SqlValue value = row.column(QuantityColumn);
    if (value.isNull())
        return true;
    into = value.isInteger() ? static_cast<double>(value.integer()) : value.real();
    // Text or a blob returns false after the target has been written; read() then replaces the
    // whole movement.
    return value.isNumber();
}
// Returns the copy kept from the row before when the texts are equal, so a run of rows with the
// same text shares one string buffer.
std::optional<QString> sameAsBefore(std::optional<QString>& before, const std::optional<QString>& text) {
    if (text != before)
        before = text;
    return before;
}
} // namespace

// The caller's query must alias movements as m, products as p and batches as b. SQLite's typeof()
// gives the text 'null' for NULL, so the joined checks yield 1 or 0: an approved_at held as text
// gives 0 and sends the row to fullRecord().
QString InventoryMovementReader::selectColumns() {
    QStringList checks;
    for (const char* column : {"m.adjustment_type", "m.approval_status"})
        checks.append(QStringLiteral("typeof(%1) IN ('text', 'null')").arg(QLatin1String(column)));
    for (const char* column : {"m.approved_at", "m.created_at", "m.updated_at"})
        checks.append(QStringLiteral("typeof(%1) IN ('integer', 'null')").arg(QLatin1String(column)));
    return QStringLiteral("m.type, m.reference_id, m.reference_type, m.adjustment_direction, "
                          "m.condition, m.quantity, m.remarks, m.date, p.rowid, p.name, p.sku, b.rowid, "
                          "b.batch_number, m.rowid, ") +
           checks.join(QStringLiteral(" AND "));
}

InventoryMovementWithDetails InventoryMovementReader::read(const SqlStatement& row) {
    InventoryMovement movement;
    // The chain stops at the first unexpected value, which can leave the movement half filled; the
    // fallback below overwrites it entirely.
    const bool plain = row.integer(UnlistedCheckedColumn) != 0 &&
                       text(row, ReferenceIdColumn, movement.referenceId) &&
                       text(row, ReferenceTypeColumn, movement.referenceType) &&
                       text(row, DirectionColumn, movement.adjustmentDirection) &&
                       text(row, ConditionColumn, movement.condition) &&
                       text(row, RemarksColumn, movement.remarks) && quantity(row, movement.quantity);
    std::optional<QString> type;
    std::optional<QString> date;
    if (!plain || !text(row, TypeColumn, type) || !text(row, DateColumn, date)) {
        movement = fullRecord(row);
    } else {
        movement.type = pooled(type);
        movement.date = pooled(date);
        movement.referenceId = sameAsBefore(_referenceId, movement.referenceId);
        movement.remarks = sameAsBefore(_remarks, movement.remarks);
        movement.referenceType = _pool.shared(movement.referenceType);
        movement.adjustmentDirection = _pool.shared(movement.adjustmentDirection);
        movement.condition = _pool.shared(movement.condition);
    }
    // The reference points into _products, which batchNumberOf() does not change.
    const ProductTexts& product = productOf(row);
    return {std::move(movement), product.name, product.sku, batchNumberOf(row),
            row.integer(MovementRowColumn)};
}

QString InventoryMovementReader::pooled(const std::optional<QString>& text) {
    // A NULL type or date becomes an empty text.
    return _pool.shared(text.value_or(QString()));
}

InventoryMovement InventoryMovementReader::fullRecord(const SqlStatement& row) const {
    return InventoryMovement::fromMap(
        _db.query(QStringLiteral("SELECT * FROM inventory_movements WHERE rowid = ?"),
                  {row.integer(MovementRowColumn)})
            .value(0));
}

const InventoryMovementReader::ProductTexts& InventoryMovementReader::productOf(const SqlStatement& row) {
    const qint64 key = row.integer(ProductRowColumn);
    auto found = _products.find(key);
    if (found == _products.end()) {
        // Name and SKU are read on the first row of a product only; its later rows take them from
        // the map.
        const SqlValue name = row.column(ProductNameColumn);
        found = _products.insert(
            key, {name.isNull() ? QStringLiteral("Unknown Product") : _pool.shared(name.toText()),
                  _pool.shared(row.column(ProductSkuColumn).toText())});
    }
    return *found;
}

QString InventoryMovementReader::batchNumberOf(const SqlStatement& row) {
    // No batch row: no key to keep it under.
    if (row.isNull(BatchRowColumn))
        return QStringLiteral("Primary");
    const qint64 key = row.integer(BatchRowColumn);
    auto found = _batches.find(key);
    if (found == _batches.end()) {
        const SqlValue number = row.column(BatchNumberColumn);
        // A batch without a number shows the same text as a movement without a batch.
        found =
            _batches.insert(key, number.isNull() ? QStringLiteral("Primary") : _pool.shared(number.toText()));
    }
    return *found;
}

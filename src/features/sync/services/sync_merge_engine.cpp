#include "features/sync/services/sync_merge_engine.h"

#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "core/utils/json_text.h"
#include "features/inventory/data/stock_movement_posting.h"
#include "features/sync/data/sync_conflict_repository.h"
#include "features/sync/data/sync_meta_repository.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/data/sync_refill_repository.h"

#include <QDebug>

#include <cmath>
#include <optional>

namespace {
const QString kProductBatches = QStringLiteral("product_batches");
const QString kInventoryMovements = QStringLiteral("inventory_movements");
const QString kPartnerTransfers = QStringLiteral("partner_transfers");
const QString kId = QStringLiteral("id");
const QString kDeletedAt = QStringLiteral("deleted_at");
const QString kUpdatedAt = QStringLiteral("updated_at");
const QString kBatchId = QStringLiteral("batch_id");
const QString kProductId = QStringLiteral("product_id");

enum class TypeClass { Integer, Real, Text };

struct Column {
    QString name;
    TypeClass type;
};

// What the merge needs to know of one local table, read once per table and page.
struct TableShape {
    QString table;
    QList<Column> columns;
    // Each column that refers to another table, with that table.
    QList<QPair<QString, QString>> references;
    bool hasDeletedAt = false;
};

TypeClass classify(const QString& declared) {
    const QString upper = declared.toUpper();
    if (upper.contains(QLatin1String("INT")))
        return TypeClass::Integer;
    for (const char* real : {"REAL", "NUM", "DECIMAL", "FLOAT", "DOUBLE"}) {
        if (upper.contains(QLatin1String(real)))
            return TypeClass::Real;
    }
    return TypeClass::Text;
}

TableShape readShape(SqlConnection& db, const QString& table) {
    TableShape shape;
    shape.table = table;
    for (const RowMap& info :
         db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table})) {
        const QString name = info.value(QStringLiteral("name")).toText();
        if (name.isEmpty())
            continue;
        shape.columns.append({name, classify(info.value(QStringLiteral("type")).toText())});
        if (name == kDeletedAt)
            shape.hasDeletedAt = true;
    }
    for (const RowMap& reference :
         db.query(QStringLiteral("SELECT \"from\", \"table\" FROM pragma_foreign_key_list(?)"), {table}))
        shape.references.append({reference.value(QStringLiteral("from")).toText(),
                                 reference.value(QStringLiteral("table")).toText()});
    return shape;
}

// A pulled value as a real number: text is parsed, 0.0 when it is no number. None when the number is
// infinite or NaN (Qt reads "inf" and "nan", and "1e999" overflows): no column of the file may hold one,
// since the outbox could never send its row on and the row could not be answered or edited.
std::optional<double> realOf(const QJsonValue& value) {
    double number = 0.0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else {
        bool ok = false;
        const double parsed = JsonText::of(value).value_or(QString()).trimmed().toDouble(&ok);
        if (ok || std::isinf(parsed))
            number = parsed;
    }
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// None when a real column is given a number that is not finite.
std::optional<SqlValue> convert(const QJsonValue& value, const Column& column) {
    if (value.isNull())
        return SqlValue();
    switch (column.type) {
    case TypeClass::Integer: {
        if (value.isBool())
            return SqlValue(static_cast<qint64>(value.toBool() ? 1 : 0));
        if (value.isDouble()) {
            const double number = std::trunc(value.toDouble());
            if (!std::isfinite(number) || std::fabs(number) > 9.2e18)
                return SqlValue(static_cast<qint64>(0));
            auto integer = static_cast<qint64>(number);
            // The cloud sends its times in seconds; the file keeps milliseconds.
            if (column.name.endsWith(QLatin1String("_at")) && integer > 0 && integer < 10000000000LL)
                integer *= 1000;
            return SqlValue(integer);
        }
        bool ok = false;
        const qint64 parsed = JsonText::of(value).value_or(QString()).trimmed().toLongLong(&ok);
        return SqlValue(ok ? parsed : 0);
    }
    case TypeClass::Real:
        if (const std::optional<double> number = realOf(value))
            return SqlValue(*number);
        return std::nullopt;
    case TypeClass::Text:
        return SqlValue(JsonText::of(value).value_or(QString()));
    }
    return SqlValue();
}

QString rowIdOf(const QJsonObject& element) {
    QJsonValue id = element.value(kId);
    if (id.isUndefined() || id.isNull())
        id = element.value(QStringLiteral("client_id"));
    if (id.isUndefined() || id.isNull())
        return {};
    return JsonText::of(id).value_or(QString());
}

// `refused` names the first value no column may take, as the reason to set the row aside; the row
// leaves that column out.
RowMap buildRow(const QJsonObject& element, const QString& id, const TableShape& shape,
                std::optional<QString>& refused) {
    RowMap row;
    for (const Column& column : shape.columns) {
        if (column.name == kId) {
            row.set(kId, id);
            continue;
        }
        const auto found = element.constFind(column.name);
        if (found == element.constEnd())
            continue;
        const std::optional<SqlValue> value = convert(*found, column);
        if (value)
            row.set(column.name, *value);
        else if (!refused)
            refused = QStringLiteral("The value of %1.%2, \"%3\", is not a finite number.")
                          .arg(shape.table, column.name, JsonText::of(*found).value_or(QString()));
    }
    return row;
}

// True when every column of the pulled `row` holds the same value in the `stored` row.
bool holdsAlready(const RowMap& stored, const RowMap& row) {
    for (const auto& [column, value] : row)
        if (!(stored.value(column) == value))
            return false;
    return true;
}

// True when the pulled `row` names nothing but its id and its times.
bool holdsOnlyTimes(const RowMap& row) {
    for (const auto& [column, value] : row)
        if (column != kId && !column.endsWith(QLatin1String("_at")))
            return false;
    return true;
}

// The reason to set a pulled row aside because a row it refers to was set aside; none when no parent was.
std::optional<QString> setAsideParent(const TableShape& shape, const RowMap& row,
                                      const QSet<QString>& setAside) {
    if (setAside.isEmpty())
        return std::nullopt;
    for (const auto& [column, parent] : shape.references) {
        const SqlValue value = row.value(column);
        if (!row.contains(column) || value.isNull())
            continue;
        if (setAside.contains(SyncConflictRepository::keyOf(parent, value.toText())))
            return QStringLiteral("Its %1 row %2 could not be applied.").arg(parent, value.toText());
    }
    return std::nullopt;
}

double stockEffect(const RowMap& movement) {
    SqlValue kindValue = movement.value(QStringLiteral("type"));
    if (kindValue.isNull())
        kindValue = movement.value(QStringLiteral("movement_type"));
    if (kindValue.isNull())
        kindValue = movement.value(QStringLiteral("reference_type"));
    const QString kind = kindValue.toText().toLower();
    const QString direction = movement.value(QStringLiteral("adjustment_direction")).toText().toLower();
    const double quantity = movement.value(QStringLiteral("quantity")).toDouble(0.0);
    const SqlValue conditionValue = movement.value(QStringLiteral("condition"));
    const QString condition =
        conditionValue.isNull() ? QStringLiteral("good") : conditionValue.toText().toLower();

    static const QSet<QString> added{"purchase",
                                     "purchase_receipt",
                                     "in",
                                     "inward",
                                     "opening_stock",
                                     "transfer_in",
                                     "partner_transfer_in",
                                     "transfer_restored",
                                     "partner_transfer_restored"};
    static const QSet<QString> subtracted{"sale",
                                          "pos",
                                          "pos_sale",
                                          "sales_dispatch",
                                          "out",
                                          "outward",
                                          "purchase_return",
                                          "debit_note",
                                          "transfer_out",
                                          "partner_transfer_out"};
    static const QSet<QString> returned{"sale_return", "sales_return", "return"};
    if (added.contains(kind))
        return quantity;
    if (subtracted.contains(kind))
        return -quantity;
    if (returned.contains(kind))
        return (condition == QLatin1String("damaged") || condition == QLatin1String("defective")) ? 0.0
                                                                                                  : quantity;
    if (direction == QLatin1String("add") || direction == QLatin1String("in") ||
        kind == QLatin1String("adjustment_in"))
        return quantity;
    return -quantity;
}

struct RejectedTransfer {
    RowMap row;
    QString id;
};

QString transferStatusOf(const RowMap& row) {
    return row.value(QStringLiteral("status")).toText().toLower();
}

bool isAnswered(const QString& status) {
    return status == QLatin1String("accepted") || status == QLatin1String("rejected");
}
} // namespace

void SyncMergeEngine::TouchedBatches::add(const QString& batchId) {
    if (batchId.isEmpty() || _seen.contains(batchId))
        return;
    _seen.insert(batchId);
    _ids.append(batchId);
}

SyncMergeEngine& SyncMergeEngine::instance() {
    static SyncMergeEngine engine;
    return engine;
}

const QStringList& SyncMergeEngine::mergeOrder() {
    static const QStringList tables{
        "gst_registrations",  "gst_tax_rates",  "units",           "categories",      "godowns",
        "customers",          "suppliers",      "products",        "product_batches", "partner_transfers",
        "purchases",          "purchase_items", "sales",           "sale_items",      "sales_returns",
        "sales_return_items", "gst_documents",  "gst_adjustments", "ledger_entries",  "inventory_movements"};
    return tables;
}

void SyncMergeEngine::setRejectedTransferRestore(RejectedTransferRestore restore) {
    _restore = std::move(restore);
}

SyncMergeSummary SyncMergeEngine::applyPullPayload(const QJsonObject& cloudUpdates, SqlConnection& db,
                                                   qint64 toCursor) {
    SqlTransaction transaction(db);
    SqlConnection& tx = db;
    SyncMergeSummary summary;
    TouchedBatches touched;
    QList<RejectedTransfer> rejected;
    const qint64 now = Platform::clock().nowMs();
    auto& conflicts = SyncConflictRepository::instance();
    QSet<QString> setAside = conflicts.keys(tx);
    SyncRefillRepository& refills = SyncRefillRepository::instance();
    const qint64 refillThrough = refills.through(tx).value_or(0);
    const bool refill = toCursor > 0 && toCursor <= refillThrough;
    const auto setRowAside = [&](const QString& table, const QString& id, const QString& reason) {
        qWarning().noquote() << "SyncMergeEngine: pulled row" << table << id << "set aside:" << reason;
        conflicts.setAside(tx, {table, id, reason, now});
        setAside.insert(SyncConflictRepository::keyOf(table, id));
        summary.addSkipped(table, id, reason);
    };

    for (const QString& table : mergeOrder()) {
        const QJsonValue rowsValue = cloudUpdates.value(table);
        if (!rowsValue.isArray() || rowsValue.toArray().isEmpty())
            continue;
        const QJsonArray rows = rowsValue.toArray();
        const TableShape shape = readShape(tx, table);
        const bool isBatches = table == kProductBatches;
        const bool isMovements = table == kInventoryMovements;
        const bool isTransfers = table == kPartnerTransfers;
        // The whole row, to tell a change from this device's own row coming back as it stands.
        const QString lookup =
            QStringLiteral("SELECT * FROM %1 WHERE id = ? LIMIT 1").arg(sqlQuoteIdentifier(table));
        SyncTableCounts counts;

        for (const QJsonValue& element : rows) {
            if (!element.isObject())
                continue;
            const QJsonObject object = element.toObject();
            const QString id = rowIdOf(object);
            if (id.isEmpty())
                continue;
            const QJsonValue deletedAt = object.value(kDeletedAt);
            const bool isDeletion = shape.hasDeletedAt && !deletedAt.isUndefined() && !deletedAt.isNull();
            std::optional<QString> refused;
            RowMap row = buildRow(object, id, shape, refused);
            const QList<RowMap> found = tx.query(lookup, {id});
            const bool exists = !found.isEmpty();
            // A refill gives the file only what it lacked. A row it held when the refill began keeps
            // its merged state, its later edits and those not yet pushed, whatever the stamps of either
            // version, which come from the clocks of different tills; a row the refill itself inserted
            // follows the cloud's log.
            if (exists && refill && !refills.inserted(tx, table, id)) {
                ++counts.unchanged;
                continue;
            }
            // A deletion that names nothing but the row and its times, of a row the file lacks, has
            // nothing to write: no row could be made of it, and no row of the file is deleted.
            if (!exists && isDeletion && holdsOnlyTimes(row)) {
                if (setAside.remove(SyncConflictRepository::keyOf(table, id)))
                    conflicts.resolve(tx, table, id);
                continue;
            }
            // A deletion of a row the file holds writes only its times. Any other row, a deleted one
            // the file lacks too, is taken whole or not at all: the rows that name a deactivated
            // product or party need it in the file.
            if (!exists || !isDeletion) {
                if (refused) {
                    setRowAside(table, id, *refused);
                    continue;
                }
                if (const std::optional<QString> parent = setAsideParent(shape, row, setAside)) {
                    setRowAside(table, id, *parent);
                    continue;
                }
            }
            // A transfer's answer is final: a pulled row that would take an accepted or rejected
            // transfer back to pending or to the other answer would undo stock already moved on it.
            const QString statusBefore = isTransfers && exists ? transferStatusOf(found.first()) : QString();
            const QString statusAfter =
                isTransfers && row.contains(QStringLiteral("status")) ? transferStatusOf(row) : statusBefore;
            if (isTransfers && !isDeletion && isAnswered(statusBefore) && statusAfter != statusBefore) {
                setRowAside(
                    table, id,
                    QStringLiteral("The transfer is already %1 here; a pulled row cannot make it %2.")
                        .arg(statusBefore, statusAfter.isEmpty() ? QStringLiteral("blank") : statusAfter));
                continue;
            }

            // Plain INSERT and UPDATE: a row that clashes on a unique value, lacks a NOT NULL value or
            // refers to a row this file lacks is refused by SQLite, which undoes only that statement.
            // Nothing local is deleted or overwritten to make room for it.
            bool unchanged = false;
            try {
                if (!exists) {
                    if (isBatches) {
                        const double opening = row.value(QStringLiteral("opening_stock")).toDouble(0.0);
                        row.set(QStringLiteral("opening_stock"), opening);
                        row.set(QStringLiteral("current_stock"), opening);
                    }
                    tx.insert(table, row);
                } else if (isDeletion) {
                    const SqlValue builtDeleted = row.value(kDeletedAt);
                    const SqlValue builtUpdated = row.value(kUpdatedAt);
                    const RowMap change{{kDeletedAt, builtDeleted.isNull() ? SqlValue(now) : builtDeleted},
                                        {kUpdatedAt, builtUpdated.isNull() ? SqlValue(now) : builtUpdated}};
                    tx.update(table, change, QStringLiteral("id = ?"), {id});
                } else {
                    if (isBatches)
                        row.remove(QStringLiteral("current_stock"));
                    unchanged = holdsAlready(found.first(), row);
                    tx.update(table, row, QStringLiteral("id = ?"), {id});
                }
            } catch (const SqlError& error) {
                if (!error.isConstraintViolation())
                    throw;
                setRowAside(table, id, error.message());
                continue;
            }
            if (setAside.remove(SyncConflictRepository::keyOf(table, id)))
                conflicts.resolve(tx, table, id);
            if (!exists && refill)
                refills.noteInserted(tx, table, id);
            if (!exists)
                ++counts.inserted;
            else if (isDeletion)
                ++counts.deleted;
            else if (unchanged)
                ++counts.unchanged;
            else
                ++counts.updated;
            if (isBatches)
                touched.add(id);

            if (isMovements) {
                // A movement that moved to another batch changes the stock of both.
                if (exists)
                    touched.add(_resolveBatchIdForMovement(tx, found.first()));
                RowMap effective = exists ? found.first() : RowMap();
                if (row.contains(kBatchId))
                    effective.set(kBatchId, row.value(kBatchId));
                if (row.contains(kProductId))
                    effective.set(kProductId, row.value(kProductId));
                touched.add(_resolveBatchIdForMovement(tx, effective));
            }
            // A rejection gives the sender its stock back when this file held the transfer as pending, or
            // did not hold it yet: a new or replaced file of the donor meets its transfer already answered.
            // An accepted copy never gets here (set aside above).
            if (isTransfers && !isDeletion && statusAfter == QLatin1String("rejected") &&
                (!exists || statusBefore == QLatin1String("pending")))
                rejected.append({row, id});
        }
        summary.add(table, counts);
    }

    // Restores are decided after the page's movements are in, so a restore that another device of
    // this business already wrote and pushed is seen and not repeated.
    QSet<QString> handed;
    for (const RejectedTransfer& transfer : rejected) {
        _restoreRejected(tx, transfer.row, transfer.id, touched);
        handed.insert(transfer.id);
    }
    _restoreStrandedRejections(tx, handed, touched);
    _recalculateBatchStocks(tx, touched.ids());
    if (toCursor > 0)
        SyncMetaRepository::instance().advancePullCursor(toCursor, &tx);
    // From the page that reaches the old cursor on, pages merge as any page does.
    if (refillThrough > 0 && toCursor >= refillThrough)
        refills.finish(tx);
    transaction.commit();
    return summary;
}

void SyncMergeEngine::refillWhenOwed(SqlConnection& db) {
    SyncRefillRepository& refills = SyncRefillRepository::instance();
    if (refills.through(db))
        return;
    withTransaction(db, [&](SqlConnection& tx) {
        SyncMetaRepository& meta = SyncMetaRepository::instance();
        if (meta.hasPullCursor(&tx) && SyncConflictRepository::instance().holdsRowsLackingAParent(tx))
            refills.begin(tx, meta.getLastPullCursor(&tx));
        else
            refills.markNoneOwed(tx);
    });
}

QString SyncMergeEngine::_resolveBatchIdForMovement(SqlConnection& transaction, const RowMap& movement) {
    const QString batchId = movement.value(kBatchId).toText().trimmed();
    if (!batchId.isEmpty() &&
        !transaction
             .queryValue(QStringLiteral("SELECT 1 FROM product_batches WHERE id = ? LIMIT 1"), {batchId})
             .isNull())
        return batchId;
    const QString productId = movement.value(kProductId).toText().trimmed();
    if (!productId.isEmpty()) {
        const SqlValue first = transaction.queryValue(
            QStringLiteral("SELECT id FROM product_batches WHERE product_id = ? AND deleted_at IS NULL "
                           "ORDER BY is_primary DESC, created_at ASC LIMIT 1"),
            {productId});
        if (!first.isNull())
            return first.toText();
    }
    return batchId;
}

void SyncMergeEngine::_recalculateBatchStock(SqlConnection& transaction, const QString& batchId) {
    _recalculateBatchStocks(transaction, {batchId});
}

void SyncMergeEngine::_recalculateBatchStocks(SqlConnection& transaction, const QStringList& batchIds) {
    // Each batch reads only its own live movements, through the program's index on batch_id, so a
    // page costs the same in a file of a few movements and in one of a busy shop's years.
    for (const QString& id : batchIds) {
        const QList<RowMap> batch = transaction.query(
            QStringLiteral("SELECT opening_stock FROM product_batches WHERE id = ? LIMIT 1"), {id});
        if (batch.isEmpty())
            continue;
        double sum = 0.0;
        transaction.forEachRow(
            QStringLiteral("SELECT * FROM inventory_movements WHERE batch_id = ? AND deleted_at IS NULL"),
            {id}, [&](const RowMap& movement) { sum += stockEffect(movement); });
        const SqlValue opening = batch.first().value(QStringLiteral("opening_stock"));
        // Only the stock: the row's other columns, updated_at too, stay as the cloud sent them, so every
        // till of the shop holds the same row.
        transaction.execute(QStringLiteral("UPDATE product_batches SET current_stock = ? WHERE id = ?"),
                            {opening.toDouble(0.0) + sum, id});
    }
}

void SyncMergeEngine::_restoreRejected(SqlConnection& transaction, const RowMap& transfer,
                                       const QString& transferId, TouchedBatches& touched) {
    if (_restore)
        _restore(transaction, transfer, transferId, touched);
    else
        _handlePartnerTransferRejectedOnPull(transaction, transfer, transferId, touched);
}

void SyncMergeEngine::_restoreStrandedRejections(SqlConnection& transaction, const QSet<QString>& handed,
                                                 TouchedBatches& touched) {
    // Read from the transfers, a shop's few, and each one's movements by their own indexes, so a page
    // costs the same in a busy file; "restored" is the restore's own rule, so a transfer it would refuse
    // is never handed to it.
    const QList<RowMap> stranded = transaction.query(
        QStringLiteral(
            "SELECT t.* FROM partner_transfers t WHERE LOWER(t.status) = 'rejected' AND t.deleted_at IS NULL "
            "AND EXISTS (SELECT 1 FROM inventory_movements m WHERE m.reference_id = t.id AND "
            "m.reference_type = 'partner_transfer' AND m.type = 'transfer_out' AND m.deleted_at IS NULL) "
            "AND NOT ") +
        StockMovementPosting::transferRestoredSql(QStringLiteral("t.id")));
    for (const RowMap& transfer : stranded) {
        const QString id = transfer.value(kId).toText();
        if (!handed.contains(id))
            _restoreRejected(transaction, transfer, id, touched);
    }
}

void SyncMergeEngine::_handlePartnerTransferRejectedOnPull(SqlConnection& transaction, const RowMap& transfer,
                                                           const QString& transferId,
                                                           TouchedBatches& touched) {
    const QString sourceBatch = transfer.value(QStringLiteral("source_batch_id")).toText().trimmed();
    if (sourceBatch.isEmpty())
        return;
    const QList<RowMap> batch = transaction.query(
        QStringLiteral("SELECT product_id FROM product_batches WHERE id = ? LIMIT 1"), {sourceBatch});
    if (batch.isEmpty())
        return; // only the sending business holds the source batch
    if (StockMovementPosting::transferRestored(transaction, transferId))
        return;

    QString productId = batch.first().value(kProductId).toText();
    if (productId.isEmpty())
        productId = transfer.value(QStringLiteral("source_product_id")).toText();
    const qint64 now = Platform::clock().nowMs();
    const QString movementId = IdGenerator::generate();
    const RowMap movement{
        {kId, movementId},
        {kProductId, productId},
        {kBatchId, sourceBatch},
        {QStringLiteral("type"), QStringLiteral("transfer_restored")},
        {QStringLiteral("reference_id"), transferId},
        {QStringLiteral("reference_type"), QStringLiteral("partner_transfer")},
        {QStringLiteral("adjustment_type"), QStringLiteral("partner_transfer_restored")},
        {QStringLiteral("adjustment_direction"), QStringLiteral("in")},
        {QStringLiteral("approval_status"), QStringLiteral("approved")},
        {QStringLiteral("approved_by"), SqlValue()},
        {QStringLiteral("approved_at"), now},
        {QStringLiteral("quantity"), transfer.value(QStringLiteral("quantity")).toDouble(0.0)},
        {QStringLiteral("remarks"), StockMovementPosting::transferRestoredRemark(transfer)},
        {QStringLiteral("date"), Platform::clock().today().toString(Qt::ISODate)},
        {QStringLiteral("user_id"), SqlValue()},
        {QStringLiteral("created_at"), now},
        {kUpdatedAt, now},
        {kDeletedAt, SqlValue()}};
    transaction.insert(kInventoryMovements, movement, SqlConflict::Replace);
    SyncOutboxRepository::instance().recordMutation(transaction, QStringLiteral("INSERT"), movement,
                                                    movementId, kInventoryMovements);
    touched.add(sourceBatch);
}

int SyncMergeEngine::applyUpdatedBatches(SqlConnection& db, const QJsonArray& batchStates) {
    if (batchStates.isEmpty())
        return 0;
    return withTransaction(db, [&](SqlConnection& tx) {
        int changed = 0;
        for (const QJsonValue& element : batchStates) {
            if (!element.isObject())
                continue;
            const QJsonObject state = element.toObject();
            const QString id = rowIdOf(state);
            const QJsonValue stock = state.value(QStringLiteral("current_stock"));
            if (id.isEmpty() || stock.isUndefined() || stock.isNull())
                continue;
            const std::optional<double> current = realOf(stock);
            RowMap change{{QStringLiteral("current_stock"), current.value_or(0.0)}};
            bool finite = current.has_value();
            for (const char* price : {"cost_price", "selling_price", "mrp"}) {
                const QJsonValue value = state.value(QLatin1String(price));
                if (value.isUndefined() || value.isNull())
                    continue;
                const std::optional<double> number = realOf(value);
                finite = finite && number.has_value();
                change.set(QLatin1String(price), number.value_or(0.0));
            }
            // The batch keeps what it holds; the next pull rebuilds its stock.
            if (!finite) {
                qWarning().noquote() << "SyncMergeEngine: batch state" << id
                                     << "not written: a number in it is not finite";
                continue;
            }
            const QJsonValue updatedAt = state.value(kUpdatedAt);
            if (!updatedAt.isUndefined() && !updatedAt.isNull())
                change.set(kUpdatedAt, SqlValue::fromJson(updatedAt));
            if (tx.update(kProductBatches, change, QStringLiteral("id = ?"), {id}) > 0)
                ++changed;
        }
        return changed;
    });
}

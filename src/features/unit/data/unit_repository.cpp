#include "features/unit/data/unit_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "features/sync/data/sync_outbox_repository.h"

namespace {
const QString kTable = QStringLiteral("units");

template <typename Write>
void writeUnit(const QString& id, const QString& operation, const RowMap& payload, Write&& write) {
    auto db = AppDatabase::instance().database();
    withTransaction(*db, [&](SqlConnection& tx) {
        write(tx);
        SyncOutboxRepository::instance().recordMutation(tx, operation, payload, id, kTable);
    });
}

// Deactivation stamps deleted_at with the same time as updated_at; a restore clears it.
void setDeletedAt(const QString& id, bool deactivate) {
    const qint64 now = Platform::clock().nowMs();
    const SqlValue deletedAt = deactivate ? SqlValue(now) : SqlValue();
    const RowMap changes{{QStringLiteral("deleted_at"), deletedAt}, {QStringLiteral("updated_at"), now}};
    const RowMap payload{{QStringLiteral("id"), id},
                         {QStringLiteral("deleted_at"), deletedAt},
                         {QStringLiteral("updated_at"), now}};
    writeUnit(id, QStringLiteral("UPDATE"), payload,
              [&](SqlConnection& tx) { tx.update(kTable, changes, QStringLiteral("id = ?"), {id}); });
}
} // namespace

QList<Unit> UnitRepository::getAll(bool includeDeleted, const QString& searchText) const {
    auto db = AppDatabase::instance().database();
    QStringList conditions;
    QList<SqlValue> values;
    if (!includeDeleted)
        conditions.append(QStringLiteral("deleted_at IS NULL"));
    const QString search = searchText.trimmed();
    if (!search.isEmpty()) {
        conditions.append(QStringLiteral("(name LIKE ? OR abbreviation LIKE ?)"));
        const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
        values << pattern << pattern;
    }
    QString sql = QStringLiteral("SELECT * FROM units ");
    if (!conditions.isEmpty())
        sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY name ASC");
    QList<Unit> units;
    for (const RowMap& row : db->query(sql, values))
        units.append(Unit::fromMap(row));
    return units;
}

Unit UnitRepository::create(const QString& name, const QString& abbreviation) const {
    const qint64 now = Platform::clock().nowMs();
    const QString id = IdGenerator::generate();
    const RowMap row{
        {QStringLiteral("id"), id},
        {QStringLiteral("inventory"), SqlValue()},
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("abbreviation"), abbreviation.trimmed()},
        {QStringLiteral("created_at"), now},
        {QStringLiteral("updated_at"), now},
        {QStringLiteral("deleted_at"), SqlValue()},
    };
    writeUnit(id, QStringLiteral("INSERT"), row, [&](SqlConnection& tx) { tx.insert(kTable, row); });
    return Unit::fromMap(row);
}

void UnitRepository::update(const QString& id, const QString& name, const QString& abbreviation) const {
    const qint64 now = Platform::clock().nowMs();
    const RowMap changes{
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("abbreviation"), abbreviation.trimmed()},
        {QStringLiteral("updated_at"), now},
    };
    RowMap payload{{QStringLiteral("id"), id}};
    for (const auto& [column, value] : changes)
        payload.set(column, value);
    writeUnit(id, QStringLiteral("UPDATE"), payload,
              [&](SqlConnection& tx) { tx.update(kTable, changes, QStringLiteral("id = ?"), {id}); });
}

void UnitRepository::deactivate(const QString& id) const {
    setDeletedAt(id, true);
}

void UnitRepository::restore(const QString& id) const {
    setDeletedAt(id, false);
}

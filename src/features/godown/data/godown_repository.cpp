#include "features/godown/data/godown_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "features/godown/data/godown_fields.h"
#include "features/product/data/catalogue_error.h"
#include "features/product/data/catalogue_values.h"
#include "features/sync/data/sync_outbox_repository.h"

namespace {
const QString kTable = QStringLiteral("godowns");

// Writes the row, then records `payload`, in one transaction; a taken name or code becomes a sentence.
template <typename Write>
void writeGodown(const GodownFields* fields, const QString& id, const QString& operation,
                 const RowMap& payload, Write&& write) {
    auto db = AppDatabase::instance().database();
    try {
        withTransaction(*db, [&](SqlConnection& tx) {
            write(tx);
            SyncOutboxRepository::instance().recordMutation(tx, operation, payload, id, kTable);
        });
    } catch (const SqlError& e) {
        const QString column = CatalogueError::uniqueColumn(e);
        if (fields && column == QStringLiteral("godowns.name"))
            throw CatalogueError(
                QStringLiteral("A godown named \"%1\" already exists (deactivated godowns included)")
                    .arg(fields->name.trimmed()));
        if (fields && column == QStringLiteral("godowns.code"))
            throw CatalogueError(
                QStringLiteral("A godown with the code \"%1\" already exists (deactivated godowns included)")
                    .arg(fields->code.value_or(QString()).trimmed()));
        throw;
    }
}

// The columns that a create and an edit share, in the order of the outbox payload.
void putFields(RowMap& row, const GodownFields& fields) {
    row.set(QStringLiteral("name"), fields.name.trimmed());
    row.set(QStringLiteral("code"), CatalogueValues::trimmedOrNull(fields.code));
    row.set(QStringLiteral("location"), CatalogueValues::trimmedOrNull(fields.location));
    row.set(QStringLiteral("description"), CatalogueValues::trimmedOrNull(fields.description));
    row.set(QStringLiteral("is_active"), fields.isActive ? 1 : 0);
}
} // namespace

QList<Godown> GodownRepository::getAll(bool includeDeleted, const QString& searchText) const {
    auto db = AppDatabase::instance().database();
    QStringList conditions;
    QList<SqlValue> values;
    if (!includeDeleted)
        conditions.append(QStringLiteral("deleted_at IS NULL"));
    const QString search = searchText.trimmed();
    if (!search.isEmpty()) {
        conditions.append(QStringLiteral("(name LIKE ? OR code LIKE ? OR location LIKE ?)"));
        const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
        values << pattern << pattern << pattern;
    }
    QString sql = QStringLiteral("SELECT * FROM godowns ");
    if (!conditions.isEmpty())
        sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY is_active DESC, name ASC");
    QList<Godown> godowns;
    for (const RowMap& row : db->query(sql, values))
        godowns.append(Godown::fromMap(row));
    return godowns;
}

Godown GodownRepository::create(const GodownFields& fields) const {
    const qint64 now = Platform::clock().nowMs();
    const QString id = IdGenerator::generate();
    RowMap row{{QStringLiteral("id"), id}};
    putFields(row, fields);
    row.set(QStringLiteral("created_at"), now);
    row.set(QStringLiteral("updated_at"), now);
    row.set(QStringLiteral("deleted_at"), SqlValue());
    writeGodown(&fields, id, QStringLiteral("INSERT"), row,
                [&](SqlConnection& tx) { tx.insert(kTable, row); });
    return Godown::fromMap(row);
}

void GodownRepository::update(const QString& id, const GodownFields& fields) const {
    const qint64 now = Platform::clock().nowMs();
    RowMap changes;
    putFields(changes, fields);
    changes.set(QStringLiteral("updated_at"), now);
    RowMap payload{{QStringLiteral("id"), id}};
    for (const auto& [column, value] : changes)
        payload.set(column, value);
    writeGodown(&fields, id, QStringLiteral("UPDATE"), payload,
                [&](SqlConnection& tx) { tx.update(kTable, changes, QStringLiteral("id = ?"), {id}); });
}

void GodownRepository::deactivate(const QString& id) const {
    const qint64 now = Platform::clock().nowMs();
    const RowMap changes{{QStringLiteral("deleted_at"), now}, {QStringLiteral("updated_at"), now}};
    const RowMap payload{
        {QStringLiteral("id"), id}, {QStringLiteral("deleted_at"), now}, {QStringLiteral("updated_at"), now}};
    writeGodown(nullptr, id, QStringLiteral("UPDATE"), payload,
                [&](SqlConnection& tx) { tx.update(kTable, changes, QStringLiteral("id = ?"), {id}); });
}

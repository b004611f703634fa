#include "features/category/data/category_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "features/product/data/catalogue_error.h"
#include "features/product/data/catalogue_values.h"
#include "features/sync/data/sync_outbox_repository.h"

namespace {
const QString kTable = QStringLiteral("categories");

// Writes `row`, then records `payload`, in one transaction; a taken name becomes a sentence.
template <typename Write>
void writeCategory(const QString& name, const QString& id, const QString& operation, const RowMap& payload,
                   Write&& write) {
    auto db = AppDatabase::instance().database();
    try {
        withTransaction(*db, [&](SqlConnection& tx) {
            write(tx);
            SyncOutboxRepository::instance().recordMutation(tx, operation, payload, id, kTable);
        });
    } catch (const SqlError& e) {
        if (CatalogueError::uniqueColumn(e) == QStringLiteral("categories.name"))
            throw CatalogueError(
                QStringLiteral("A category named \"%1\" already exists (deactivated categories included)")
                    .arg(name.trimmed()));
        throw;
    }
}

// Deactivation stamps deleted_at with the same time as updated_at; a restore clears it.
void setDeletedAt(const QString& id, bool deactivate) {
    const qint64 now = Platform::clock().nowMs();
    const SqlValue deletedAt = deactivate ? SqlValue(now) : SqlValue();
    const RowMap changes{{QStringLiteral("deleted_at"), deletedAt}, {QStringLiteral("updated_at"), now}};
    const RowMap payload{{QStringLiteral("id"), id},
                         {QStringLiteral("deleted_at"), deletedAt},
                         {QStringLiteral("updated_at"), now}};
    writeCategory({}, id, QStringLiteral("UPDATE"), payload,
                  [&](SqlConnection& tx) { tx.update(kTable, changes, QStringLiteral("id = ?"), {id}); });
}
} // namespace

QList<Category> CategoryRepository::getAll(bool includeDeleted, const QString& searchText) const {
    auto db = AppDatabase::instance().database();
    QStringList conditions;
    QList<SqlValue> values;
    if (!includeDeleted)
        conditions.append(QStringLiteral("deleted_at IS NULL"));
    const QString search = searchText.trimmed();
    if (!search.isEmpty()) {
        conditions.append(QStringLiteral("(name LIKE ? OR description LIKE ?)"));
        const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
        values << pattern << pattern;
    }
    QString sql = QStringLiteral("SELECT * FROM categories ");
    if (!conditions.isEmpty())
        sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY name ASC");
    QList<Category> categories;
    for (const RowMap& row : db->query(sql, values))
        categories.append(Category::fromMap(row));
    return categories;
}

Category CategoryRepository::create(const QString& name, const std::optional<QString>& description) const {
    const qint64 now = Platform::clock().nowMs();
    const QString id = IdGenerator::generate();
    const RowMap row{
        {QStringLiteral("id"), id},
        {QStringLiteral("inventory"), SqlValue()},
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("description"), CatalogueValues::trimmedOrNull(description)},
        {QStringLiteral("created_at"), now},
        {QStringLiteral("updated_at"), now},
        {QStringLiteral("deleted_at"), SqlValue()},
    };
    writeCategory(name, id, QStringLiteral("INSERT"), row,
                  [&](SqlConnection& tx) { tx.insert(kTable, row); });
    return Category::fromMap(row);
}

void CategoryRepository::update(const QString& id, const QString& name,
                                const std::optional<QString>& description) const {
    const qint64 now = Platform::clock().nowMs();
    const RowMap changes{
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("description"), CatalogueValues::trimmedOrNull(description)},
        {QStringLiteral("updated_at"), now},
    };
    RowMap payload{{QStringLiteral("id"), id}};
    for (const auto& [column, value] : changes)
        payload.set(column, value);
    writeCategory(name, id, QStringLiteral("UPDATE"), payload,
                  [&](SqlConnection& tx) { tx.update(kTable, changes, QStringLiteral("id = ?"), {id}); });
}

void CategoryRepository::deactivate(const QString& id) const {
    setDeletedAt(id, true);
}

void CategoryRepository::restore(const QString& id) const {
    setDeletedAt(id, false);
}

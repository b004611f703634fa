/*
 * Stores godowns through one shared table description that does the listing, inserting, updating
 * and deactivating. A create and an edit fill their row with the same helper and run the write
 * inside a wrapper that turns a uniqueness failure into a sentence for the user. Other database
 * errors pass through unchanged.
 */
#include "features/godown/data/godown_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "core/utils/unique_code.h"
#include "features/godown/data/godown_fields.h"
#include "features/product/data/catalogue_error.h"
#include "features/product/data/catalogue_values.h"
#include "features/sync/data/recorded_table.h"

namespace {
const RecordedTable& table() {
    // Built on the first call and shared by the methods after that. It names the searched columns
    // and the sort order, where descending is_active puts 1 before 0.
    static const RecordedTable godowns(
        QStringLiteral("godowns"),
        {QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("location")},
        QStringLiteral("is_active DESC, name ASC"));
    return godowns;
}

// A taken name or code becomes a sentence.
template <typename Write> void writeNamed(const GodownFields& fields, Write&& write) {
    try {
        write();
    } catch (const SqlError& e) {
        // The answer has the form "table.column", which is what tells a taken name from a taken
        // code.
        const QString column = CatalogueError::uniqueColumn(e);
        if (column == QStringLiteral("godowns.name"))
            throw CatalogueError(
                QStringLiteral("A godown named \"%1\" already exists (deactivated godowns included)")
                    .arg(fields.name.trimmed()));
        if (column == QStringLiteral("godowns.code"))
            throw CatalogueError(
                QStringLiteral("A godown with the code \"%1\" already exists (deactivated godowns included)")
                    .arg(fields.code.value_or(QString()).trimmed()));
        // Rethrows the same SqlError, so a failure that is not about these two columns keeps its
        // own type and text.
        throw;
    }
}

// The columns that a create and an edit share, in the order of the outbox payload.
void putFields(RowMap& row, const GodownFields& fields) {
    row.set(QStringLiteral("name"), fields.name.trimmed());
    // A blank code must become NULL, not an empty text: SQLite lets a unique column hold many
    // NULLs but only one empty text.
    row.set(QStringLiteral("code"), CatalogueValues::trimmedOrNull(fields.code));
    row.set(QStringLiteral("location"), CatalogueValues::trimmedOrNull(fields.location));
    row.set(QStringLiteral("description"), CatalogueValues::trimmedOrNull(fields.description));
    row.set(QStringLiteral("is_active"), fields.isActive ? 1 : 0);
}
} // namespace

QList<Godown> GodownRepository::getAll(bool includeDeleted, const QString& searchText) const {
    return table().getAllAs<Godown>(includeDeleted, searchText);
}

Godown GodownRepository::create(const GodownFields& fields) const {
    const qint64 now = Platform::clock().nowMs();
    const QString id = IdGenerator::generate();
    RowMap row{{QStringLiteral("id"), id}};
    putFields(row, fields);
    row.set(QStringLiteral("created_at"), now);
    row.set(QStringLiteral("updated_at"), now);
    row.set(QStringLiteral("deleted_at"), SqlValue());
    writeNamed(fields, [&] { table().insert(row); });
    // Built from the row just written, without reading it back, so the row has to hold each column
    // the model needs.
    return Godown::fromMap(row);
}

void GodownRepository::update(const QString& id, const GodownFields& fields) const {
    const qint64 now = Platform::clock().nowMs();
    // Holds no id, created_at or deleted_at, so an edit cannot change when a godown was made or
    // undo its deactivation.
    RowMap changes;
    putFields(changes, fields);
    changes.set(QStringLiteral("updated_at"), now);
    writeNamed(fields, [&] { table().update(id, changes); });
}

void GodownRepository::deactivate(const QString& id) const {
    table().deactivate(id);
}

QString GodownRepository::suggestCode() const {
    auto db = AppDatabase::instance().database();
    // With a clock ending in 4821 the first try is GDN-4821, then GDN-4822 if that is taken.
    return UniqueCode::first(
        QStringLiteral("GDN-"), Platform::clock().nowMs(), 4,
        [&](const QString& code) {
            return !db->queryValue(QStringLiteral("SELECT 1 FROM godowns WHERE code = ?"), {code}).isNull();
        },
        10000);
}

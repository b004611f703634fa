/*
 * Reads and writes categories through one shared RecordedTable. Create and update first turn their
 * texts into a row of columns, then run the write inside writeNamed, which rewords a clash on the
 * name for the user. Deactivate and restore go straight to the table by id.
 */
#include "features/category/data/category_repository.h"

#include "core/database/sql_error.h"
#include "features/master/data/named_master_rows.h"
#include "features/product/data/catalogue_error.h"
#include "features/product/data/catalogue_values.h"
#include "features/sync/data/recorded_table.h"

namespace {
const RecordedTable& table() {
    // Built on the first call and then shared by every repository object, none of which holds
    // state of its own.
    static const RecordedTable categories(QStringLiteral("categories"),
                                          {QStringLiteral("name"), QStringLiteral("description")},
                                          QStringLiteral("name ASC"));
    return categories;
}

// A taken name becomes a sentence.
template <typename Write> void writeNamed(const QString& name, Write&& write) {
    try {
        write();
    } catch (const SqlError& e) {
        // Only a clash on this column is reworded; any other SqlError leaves through the bare
        // throw below with its type and details intact.
        if (CatalogueError::uniqueColumn(e) == QStringLiteral("categories.name"))
            throw CatalogueError(
                QStringLiteral("A category named \"%1\" already exists (deactivated categories included)")
                    .arg(name.trimmed()));
        throw;
    }
}
} // namespace

QList<Category> CategoryRepository::getAll(bool includeDeleted, const QString& searchText) const {
    return table().getAllAs<Category>(includeDeleted, searchText);
}

Category CategoryRepository::create(const QString& name, const std::optional<QString>& description) const {
    const RowMap row = NamedMasterRows::created(name, QStringLiteral("description"),
                                                CatalogueValues::trimmedOrNull(description));
    writeNamed(name, [&] { table().insert(row); });
    // Built from the same row that was inserted, so the caller gets the stored values without a
    // second read.
    return Category::fromMap(row);
}

void CategoryRepository::update(const QString& id, const QString& name,
                                const std::optional<QString>& description) const {
    const RowMap changes = NamedMasterRows::changed(name, QStringLiteral("description"),
                                                    CatalogueValues::trimmedOrNull(description));
    writeNamed(name, [&] { table().update(id, changes); });
}

void CategoryRepository::deactivate(const QString& id) const {
    table().deactivate(id);
}

void CategoryRepository::restore(const QString& id) const {
    table().restore(id);
}

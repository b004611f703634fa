/*
 * Runs the reads and writes of units through one shared description of the `units` table, which
 * names its columns and its sort order. Create and update trim the abbreviation and let
 * NamedMasterRows make the row before the table object stores it. One method touches no data and
 * only builds SQL for other queries to embed.
 */
#include "features/unit/data/unit_repository.h"

#include "features/master/data/named_master_rows.h"
#include "features/sync/data/recorded_table.h"

namespace {
// Built on the first call and shared by every repository object, which holds no state of its own.
const RecordedTable& table() {
    static const RecordedTable units(QStringLiteral("units"),
                                     {QStringLiteral("name"), QStringLiteral("abbreviation")},
                                     QStringLiteral("name ASC"));
    return units;
}
} // namespace

QList<Unit> UnitRepository::getAll(bool includeDeleted, const QString& searchText) const {
    return table().getAllAs<Unit>(includeDeleted, searchText);
}

Unit UnitRepository::create(const QString& name, const QString& abbreviation) const {
    // The unit returned is made from the same map that is inserted, so no second query is needed.
    const RowMap row = NamedMasterRows::created(name, QStringLiteral("abbreviation"), abbreviation.trimmed());
    table().insert(row);
    return Unit::fromMap(row);
}

void UnitRepository::update(const QString& id, const QString& name, const QString& abbreviation) const {
    table().update(id,
                   NamedMasterRows::changed(name, QStringLiteral("abbreviation"), abbreviation.trimmed()));
}

QString UnitRepository::abbreviationOfSql(const QString& nameColumn) {
    // `deleted_at IS NOT NULL` is 0 for a live unit and 1 for a deactivated one, so live rows sort
    // first; among the others the latest date wins. No row of that name gives NULL. `nameColumn`
    // goes in as SQL text, and an outer alias `u` would be hidden by the one in here.
    return QStringLiteral("(SELECT u.abbreviation FROM units u WHERE u.name = %1 "
                          "ORDER BY u.deleted_at IS NOT NULL, u.deleted_at DESC LIMIT 1)")
        .arg(nameColumn);
}

void UnitRepository::deactivate(const QString& id) const {
    table().deactivate(id);
}

void UnitRepository::restore(const QString& id) const {
    table().restore(id);
}

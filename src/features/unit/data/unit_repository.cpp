#include "features/unit/data/unit_repository.h"

#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "features/sync/data/recorded_table.h"

namespace {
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
    table().insert(row);
    return Unit::fromMap(row);
}

void UnitRepository::update(const QString& id, const QString& name, const QString& abbreviation) const {
    const qint64 now = Platform::clock().nowMs();
    const RowMap changes{
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("abbreviation"), abbreviation.trimmed()},
        {QStringLiteral("updated_at"), now},
    };
    table().update(id, changes);
}

void UnitRepository::deactivate(const QString& id) const {
    table().deactivate(id);
}

void UnitRepository::restore(const QString& id) const {
    table().restore(id);
}

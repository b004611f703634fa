/*
 * Assembles the column values for adding or editing a named record, leaving the write itself to
 * the caller.
 */
#include "features/master/data/named_master_rows.h"

#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"

RowMap NamedMasterRows::created(const QString& name, const QString& column, const SqlValue& value) {
    // Read once, so created_at and updated_at of a new row are equal.
    const qint64 now = Platform::clock().nowMs();
    const QString id = IdGenerator::generate();
    return RowMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("inventory"), SqlValue()},
        {QStringLiteral("name"), name.trimmed()},
        {column, value},
        {QStringLiteral("created_at"), now},
        {QStringLiteral("updated_at"), now},
        {QStringLiteral("deleted_at"), SqlValue()},
    };
}

// Holds neither id nor created_at: the caller must know which row it changes, and the creation
// time stays as stored.
RowMap NamedMasterRows::changed(const QString& name, const QString& column, const SqlValue& value) {
    return RowMap{
        {QStringLiteral("name"), name.trimmed()},
        {column, value},
        {QStringLiteral("updated_at"), Platform::clock().nowMs()},
    };
}

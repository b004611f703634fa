#pragma once

#include "core/database/row_map.h"

// The rows of a unit or a category: its name and one column of its own (the abbreviation, the
// description), in the order of the outbox payload.
class NamedMasterRows {
public:
    // A new row: a fresh id, no inventory, the trimmed name, the own column, created and updated now.
    static RowMap created(const QString& name, const QString& column, const SqlValue& value);
    // The changes of an edit: the trimmed name, the own column, updated now.
    static RowMap changed(const QString& name, const QString& column, const SqlValue& value);
};

#pragma once

#include <QString>

// A pulled row that could not be applied to this file, as the list of sync conflicts keeps it.
struct SyncConflict {
    QString table;
    QString rowId;
    // What refused the row, e.g. "UNIQUE constraint failed: sales.invoice_number".
    QString reason;
    // Milliseconds since the epoch.
    qint64 setAsideAt = 0;

    bool operator==(const SyncConflict&) const = default;
};

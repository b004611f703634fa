#pragma once

#include "features/sync/services/sync_merge_summary.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The outcome of a push or a pull. Push and pull never throw: every failure comes back as one of these.
struct SyncResult {
    bool success = false;
    QString message;
    // Seconds since the epoch, as the cloud reported it.
    std::optional<qint64> serverTimestamp;
    std::optional<qint64> serverCursor;
    // The cloud's own summary of an accepted push, unchanged.
    std::optional<QJsonObject> pushedSummary;
    // A successful pull's counts per table summed over its pages, and the rows it could not apply.
    std::optional<SyncMergeSummary> pulledSummary;
    // The batch states the cloud returned after a push (empty when none).
    std::optional<QJsonArray> updatedProductBatches;
    // The rows an accepted push sent (0 when nothing was waiting).
    int pushedCount = 0;

    static SyncResult failure(const QString& message) {
        return SyncResult{false, message, {}, {}, {}, {}, {}};
    }
};

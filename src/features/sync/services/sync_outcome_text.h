#pragma once

#include <QString>

#include <optional>

struct SyncResult;

// The one sentence the screens show after a sync the user started: what went to the cloud and what
// came from it, or which step failed and why. Nothing is called up to date while changes wait or came.
class SyncOutcomeText {
public:
    static inline const QString upToDate = QStringLiteral("Everything is up to date.");

    // A push and then, when the push succeeded, a pull. `pending` is the count of changes waiting when
    // the push began.
    static QString ofSync(const SyncResult& push, const std::optional<SyncResult>& pull, int pending);
    static QString ofPush(const SyncResult& push, int pending);
    static QString ofPull(const SyncResult& pull);

    // The changes a successful pull brought into the file (this device's own rows coming back as they
    // stand are none).
    static int received(const SyncResult& pull);
};

#pragma once

#include "features/sync/services/sync_result.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

// Syncs started by the user (the sync shortcut, the settings page's buttons), one at a time, with
// progress and outcome texts, for the signed-in business only. A successful pull reloads the feature
// state holders so the screens show merged data.
class SyncProvider : public QObject {
    Q_OBJECT
public:
    explicit SyncProvider(QObject* parent = nullptr);

    bool isSyncing() const { return _isSyncing; }
    const std::optional<QString>& statusMessage() const { return _statusMessage; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    qint64 lastSyncTimestamp() const { return _lastSyncTimestamp; }
    // The pull's result of the last attempt that pulled, else the push's.
    const std::optional<SyncResult>& lastResult() const { return _lastResult; }
    // Pulled changes of the current business file that are set aside as sync conflicts, as of the last
    // attempt (or the construction), and the sentence the sync status shows for them (none for 0).
    int conflictCount() const { return _conflictCount; }
    std::optional<QString> conflictMessage() const;
    // The local changes waiting to be sent, following the outbox.
    int pendingCount() const { return _pendingCount; }

    // `context` is the view that asked; the reload after the pull runs only while it still exists.
    // Each answers false when it failed or another attempt started here is under way.
    // Sends the pending changes, then fetches the cloud's.
    QCoro::Task<bool> syncNow(QPointer<QObject> context);
    QCoro::Task<bool> pullFromCloud(QPointer<QObject> context);
    QCoro::Task<bool> pushToCloud();
    void refreshAllProviders();

signals:
    void changed();

private:
    enum class Direction { Pull, Push, Both };
    QCoro::Task<bool> run(Direction direction, QPointer<QObject> context);
    // The status while a run is under way: the refill's progress while one runs, else the run's step.
    QString _runningText() const;
    void _loadLastSync();
    // The counts read from the business file: conflicts and pending changes.
    void _loadFileCounts();
    void _loadPendingCount();
    // Drops the status of the business signed in before.
    void _forgetBusiness();

    bool _isSyncing = false;
    Direction _direction = Direction::Both;
    std::optional<QString> _statusMessage;
    std::optional<QString> _errorMessage;
    qint64 _lastSyncTimestamp = 0;
    std::optional<SyncResult> _lastResult;
    int _conflictCount = 0;
    int _pendingCount = 0;
    // Counts the business changes, so a run started before one is told apart.
    quint64 _business = 0;
};

/*
 * Runs the syncs a user starts and holds the status shown for them. The three public starts share
 * one coroutine, which pushes, pulls or does both, then turns the results into a status or an
 * error text and announces the change. Between runs the pending count follows the outbox signal,
 * and the last sync time follows the first pull. A counter raised at each business change lets a
 * suspended run notice that it no longer belongs to the business shown.
 */
#include "features/sync/presentation/providers/sync_provider.h"

#include "core/database/sql_error.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/providers/business_data_hub.h"
#include "core/services/auth_service.h"
#include "features/sync/data/sync_conflict_repository.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/services/first_sync.h"
#include "features/sync/services/refill_progress.h"
#include "features/sync/services/sync_outcome_text.h"
#include "features/sync/services/sync_service.h"

#include <QDebug>

#include <exception>

SyncProvider::SyncProvider(QObject* parent) : QObject(parent) {
    // The first pull after a sign-in runs without this holder; its time is shown all the same.
    connect(&FirstSync::instance(), &FirstSync::changed, this, &SyncProvider::_loadLastSync);
    connect(&SyncOutboxRepository::instance(), &SyncOutboxRepository::pendingChanged, this, [this] {
        const int before = _pendingCount;
        _loadPendingCount();
        // The outbox signal says only that something may have changed, so views are told just when
        // the number differs.
        if (_pendingCount != before)
            emit changed();
    });
    // While a refill runs, a sync started here waits for it or is it: its status is the refill's.
    connect(&RefillProgress::instance(), &RefillProgress::changed, this, [this] {
        // Without a run started here there is no running text to update, and the last outcome
        // stays on show.
        if (!_isSyncing)
            return;
        _statusMessage = _runningText();
        emit changed();
    });
    // The status shown is the signed-in business's own: its times, its conflicts, none of its runs
    // carried over from the business before.
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::BusinessChangeOnly, this, [this] { _loadLastSync(); },
        [this] { _forgetBusiness(); });
    // The connections report later changes only, so the starting values are read here.
    _loadLastSync();
}

void SyncProvider::_forgetBusiness() {
    // A run that is suspended compares its own copy with this number when it resumes, and ends
    // without touching the state.
    ++_business;
    // Released at once, so the next business can start a sync while the old run is still waiting.
    _isSyncing = false;
    _statusMessage.reset();
    _errorMessage.reset();
    _lastResult.reset();
    _lastSyncTimestamp = 0;
    _conflictCount = 0;
    _pendingCount = 0;
    emit changed();
}

// Reads the time and both counts before the one signal, so listeners see them together.
void SyncProvider::_loadLastSync() {
    _lastSyncTimestamp = SyncService::instance().getLastSyncTimestamp();
    _loadFileCounts();
    emit changed();
}

void SyncProvider::_loadFileCounts() {
    // Signed out, no business file is the user's: none is opened just to count.
    if (!AuthService::instance().isAuthenticated()) {
        _conflictCount = 0;
        _pendingCount = 0;
        return;
    }
    try {
        _conflictCount = SyncConflictRepository::instance().count();
    } catch (const SqlError& error) {
        // Without a readable business file there is nothing set aside to report.
        qWarning().noquote() << "SyncProvider: cannot count the sync conflicts:" << error.message();
        // A failed count shows as 0 instead of keeping a number that may be out of date.
        _conflictCount = 0;
    }
    _loadPendingCount();
}

// Sends no signal itself; each caller decides whether and when to announce the new count.
void SyncProvider::_loadPendingCount() {
    if (!AuthService::instance().isAuthenticated()) {
        _pendingCount = 0;
        return;
    }
    try {
        _pendingCount = SyncOutboxRepository::instance().pendingCount();
    } catch (const SqlError& error) {
        qWarning().noquote() << "SyncProvider: cannot count the pending changes:" << error.message();
        _pendingCount = 0;
    }
}

QString SyncProvider::_runningText() const {
    // A push alone shows its own text even during a refill, since the refill's progress belongs to
    // pulling.
    if (_direction != Direction::Push && RefillProgress::instance().isRunning())
        return RefillProgress::instance().text();
    switch (_direction) {
    case Direction::Pull:
        return QStringLiteral("Pulling and merging data from cloud...");
    case Direction::Push:
        return QStringLiteral("Pushing and merging local data to cloud...");
    // Leaves the switch for the text below it, which names both steps.
    case Direction::Both:
        break;
    }
    return QStringLiteral("Sending local changes and fetching the cloud's...");
}

// A count of 0 gives none, 1 the singular sentence, and 3 gives "3 changes from the cloud could
// not be applied."
std::optional<QString> SyncProvider::conflictMessage() const {
    if (_conflictCount <= 0)
        return std::nullopt;
    if (_conflictCount == 1)
        return QStringLiteral("1 change from the cloud could not be applied.");
    return QStringLiteral("%1 changes from the cloud could not be applied.").arg(_conflictCount);
}

QCoro::Task<bool> SyncProvider::syncNow(QPointer<QObject> context) {
    return run(Direction::Both, std::move(context));
}

QCoro::Task<bool> SyncProvider::pullFromCloud(QPointer<QObject> context) {
    return run(Direction::Pull, std::move(context));
}

QCoro::Task<bool> SyncProvider::pushToCloud() {
    // A push reloads no state holders, so there is no view to pass.
    return run(Direction::Push, nullptr);
}

QCoro::Task<bool> SyncProvider::run(Direction direction, QPointer<QObject> context) {
    // The test and the set have no suspension between them, so a second press on the same thread
    // finds the flag set and gets false.
    if (_isSyncing)
        co_return false;
    _isSyncing = true;
    _direction = direction;
    _errorMessage.reset();
    _statusMessage = _runningText();
    _loadPendingCount();
    // Taken before the push, because sending changes the outbox and the count follows it; the
    // outcome texts need the number waiting at the start.
    const int pending = _pendingCount;
    emit changed();

    // This object may be destroyed while the coroutine is suspended, so it is watched through a
    // QPointer.
    QPointer<SyncProvider> self(this);
    // A run that outlives its business tells the next one nothing.
    const quint64 business = _business;
    // The pointer is tested first, because _business may not be read once the object is gone. It
    // has to be asked after each wait, before any member is used.
    const auto overtaken = [&] { return !self || business != _business; };
    try {
        std::optional<SyncResult> pushed;
        std::optional<SyncResult> pulled;
        if (direction != Direction::Pull) {
            QCoro::Task<SyncResult> push = SyncService::instance().pushToCloud();
            pushed = co_await std::move(push);
            // Leaves _isSyncing alone: it was reset at the business change and may by now belong
            // to a newer run.
            if (overtaken())
                co_return false;
        }
        // In a two-way sync a failed push stops here, so the pull is not tried. Direction::Pull is
        // tested first, as pushed is empty then.
        if (direction == Direction::Pull || (direction == Direction::Both && pushed->success)) {
            QCoro::Task<SyncResult> pull = SyncService::instance().pullFromCloud();
            pulled = co_await std::move(pull);
            if (overtaken())
                co_return false;
        }
        // At least one result is set here. After a failed push in a two-way sync that is the
        // push's, so its failure is what gets reported.
        const SyncResult& last = pulled ? *pulled : *pushed;
        const bool success = last.success && (!pushed || pushed->success);
        QString text;
        switch (direction) {
        case Direction::Pull:
            text = SyncOutcomeText::ofPull(*pulled);
            break;
        case Direction::Push:
            text = SyncOutcomeText::ofPush(*pushed, pending);
            break;
        case Direction::Both:
            // Here pulled may be empty, when the push failed, so it is passed as the optional
            // rather than dereferenced.
            text = SyncOutcomeText::ofSync(*pushed, pulled, pending);
            break;
        }
        _lastResult = last;
        // Cleared before the signals below, so listeners find the run ended and refill progress no
        // longer overwrites the outcome text.
        _isSyncing = false;
        // Read again because a pull may have set changes aside and a push may have emptied the
        // queue.
        _loadFileCounts();
        if (success) {
            // The server's time is preferred; this device's clock stands in when the result
            // carries none.
            _lastSyncTimestamp = last.serverTimestamp.value_or(Platform::clock().nowSeconds());
            _statusMessage = text;
            _errorMessage.reset();
            // If the asking view has gone, only the reload is skipped: the status is still set and
            // the answer is still true.
            if (pulled && context)
                refreshAllProviders();
            emit changed();
            co_return true;
        }
        // A push that went through before the pull failed still moved the last sync time.
        if (pushed && pushed->success)
            _lastSyncTimestamp = pushed->serverTimestamp.value_or(Platform::clock().nowSeconds());
        _errorMessage = text;
        // A finished run leaves either a status or an error text, so a view need not choose
        // between the two.
        _statusMessage.reset();
        emit changed();
        co_return false;
    } catch (const std::exception& e) {
        // An error of an overtaken run is dropped, since showing it would blame the business now
        // signed in.
        if (overtaken())
            co_return false;
        _errorMessage =
            (direction == Direction::Pull ? QStringLiteral("Pull error: ") : QStringLiteral("Push error: ")) +
            QString::fromUtf8(e.what());
        _statusMessage.reset();
        // Without this, an exception would leave the flag set and later starts would be refused
        // until the business changes.
        _isSyncing = false;
        emit changed();
        co_return false;
    }
}

void SyncProvider::refreshAllProviders() {
    BusinessDataHub::instance().reloadAll();
}

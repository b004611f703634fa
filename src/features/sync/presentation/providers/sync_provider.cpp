#include "features/sync/presentation/providers/sync_provider.h"

#include "core/database/sql_error.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/providers/business_data_hub.h"
#include "core/services/auth_service.h"
#include "features/sync/data/sync_conflict_repository.h"
#include "features/sync/services/first_sync.h"
#include "features/sync/services/sync_service.h"

#include <QDebug>

#include <exception>

SyncProvider::SyncProvider(QObject* parent) : QObject(parent) {
    // The first pull after a sign-in runs without this holder; its time is shown all the same.
    connect(&FirstSync::instance(), &FirstSync::changed, this, &SyncProvider::_loadLastSync);
    // The status shown is the signed-in business's own: its times, its conflicts, none of its runs
    // carried over from the business before.
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::BusinessChangeOnly, this, [this] { _loadLastSync(); },
        [this] { _forgetBusiness(); });
    _loadLastSync();
}

void SyncProvider::_forgetBusiness() {
    ++_business;
    _isSyncing = false;
    _statusMessage.reset();
    _errorMessage.reset();
    _lastResult.reset();
    _lastSyncTimestamp = 0;
    _conflictCount = 0;
    emit changed();
}

void SyncProvider::_loadLastSync() {
    _lastSyncTimestamp = SyncService::instance().getLastSyncTimestamp();
    _loadConflictCount();
    emit changed();
}

void SyncProvider::_loadConflictCount() {
    // Signed out, no business file is the user's: none is opened just to count.
    if (!AuthService::instance().isAuthenticated()) {
        _conflictCount = 0;
        return;
    }
    try {
        _conflictCount = SyncConflictRepository::instance().count();
    } catch (const SqlError& error) {
        // Without a readable business file there is nothing set aside to report.
        qWarning().noquote() << "SyncProvider: cannot count the sync conflicts:" << error.message();
        _conflictCount = 0;
    }
}

std::optional<QString> SyncProvider::conflictMessage() const {
    if (_conflictCount <= 0)
        return std::nullopt;
    if (_conflictCount == 1)
        return QStringLiteral("1 change from the cloud could not be applied.");
    return QStringLiteral("%1 changes from the cloud could not be applied.").arg(_conflictCount);
}

QCoro::Task<bool> SyncProvider::pullFromCloud(QPointer<QObject> context) {
    return run(Direction::Pull, std::move(context));
}

QCoro::Task<bool> SyncProvider::pushToCloud() {
    return run(Direction::Push, nullptr);
}

QCoro::Task<bool> SyncProvider::run(Direction direction, QPointer<QObject> context) {
    if (_isSyncing)
        co_return false;
    const bool pull = direction == Direction::Pull;
    _isSyncing = true;
    _errorMessage.reset();
    _statusMessage = pull ? QStringLiteral("Pulling and merging data from cloud...")
                          : QStringLiteral("Pushing and merging local data to cloud...");
    emit changed();

    QPointer<SyncProvider> self(this);
    // A run that outlives its business tells the next one nothing.
    const quint64 business = _business;
    try {
        // One awaited task: GCC 12 destroys the temporaries of a conditional with two awaits twice.
        QCoro::Task<SyncResult> run =
            pull ? SyncService::instance().pullFromCloud() : SyncService::instance().pushToCloud();
        SyncResult result = co_await run;
        if (!self || business != _business)
            co_return false;
        _lastResult = result;
        _isSyncing = false;
        _loadConflictCount();
        if (result.success) {
            _lastSyncTimestamp = result.serverTimestamp.value_or(Platform::clock().nowSeconds());
            _statusMessage = result.message;
            _errorMessage.reset();
            if (pull && context)
                refreshAllProviders();
            emit changed();
            co_return true;
        }
        _errorMessage = result.message;
        _statusMessage.reset();
        emit changed();
        co_return false;
    } catch (const std::exception& e) {
        if (!self || business != _business)
            co_return false;
        _errorMessage = (pull ? QStringLiteral("Pull error: ") : QStringLiteral("Push error: ")) +
                        QString::fromUtf8(e.what());
        _statusMessage.reset();
        _isSyncing = false;
        emit changed();
        co_return false;
    }
}

void SyncProvider::refreshAllProviders() {
    BusinessDataHub::instance().reloadAll();
}

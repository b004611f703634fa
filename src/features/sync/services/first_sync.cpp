#include "features/sync/services/first_sync.h"

#include "core/providers/business_data_hub.h"
#include "features/sync/services/sync_service.h"

#include <QDebug>

FirstSync& FirstSync::instance() {
    static FirstSync firstSync;
    return firstSync;
}

void FirstSync::set(State state, const QString& message) {
    _state = state;
    _message = message;
    emit changed();
}

void FirstSync::pullSucceeded() {
    if (_state == State::failed)
        set(State::idle, QString());
}

QCoro::Task<> FirstSync::start() {
    const int run = ++_run;
    SyncService& sync = SyncService::instance();
    if (!sync.isNeverSynchronised()) {
        if (_state != State::idle)
            set(State::idle, QString());
        // A refill the file is owed runs now rather than at the next scheduled sync: until it ends the
        // file's figures are short. The pull reloads the holders once it has passed the old cursor.
        auto refill = sync.pullOwedRefill();
        const std::optional<SyncResult> refilled = co_await std::move(refill);
        if (run != _run)
            co_return;
        if (refilled) {
            if (!refilled->success) {
                qWarning().noquote() << "FirstSync: the refill stopped:" << refilled->message;
                set(State::failed,
                    QStringLiteral("This till's copy of the shop could not be completed from the cloud yet "
                                   "(%1), so some totals may be short. The next sync goes on with it, or "
                                   "press F5.")
                        .arg(refilled->message));
            }
            co_return;
        }
        auto repair = sync.checkAndTriggerLoginInitialYearPull();
        const std::optional<SyncResult> repaired = co_await std::move(repair);
        if (run == _run && repaired && repaired->success)
            BusinessDataHub::instance().reloadAll();
        co_return;
    }
    set(State::running, runningText);
    // The first sync fills the file: a page limit would leave a new till half stocked.
    auto pull = sync.pullEverything([](int) {});
    const SyncResult result = co_await std::move(pull);
    if (run != _run)
        co_return;
    if (!result.success) {
        qWarning().noquote() << "FirstSync: the first pull failed:" << result.message;
        set(State::failed,
            QStringLiteral("Your shop's data could not be fetched from the cloud yet (%1). You can go on "
                           "working offline; the next sync fetches it, or start one in Settings → Cloud "
                           "Synchronization → Pull from Cloud.")
                .arg(result.message));
        co_return;
    }
    set(State::idle, QString());
    BusinessDataHub::instance().reloadAll();
}

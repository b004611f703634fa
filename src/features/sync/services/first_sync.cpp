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

#include "features/sync/services/sync_turn.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

bool SyncTurn::Wait::await_ready() {
    if (_turn._holder == _file)
        return false;
    if (_turn._holder) {
        // The run ahead started on a file that is no longer open: its waiting runs end now too.
        for (const std::coroutine_handle<> waiter : std::exchange(_turn._waiting, {}))
            resumeLater(waiter);
    }
    _turn._holder = _file;
    return true;
}

void SyncTurn::Wait::await_suspend(std::coroutine_handle<> waiter) {
    _turn._waiting.append(waiter);
}

void SyncTurn::end(quint64 file) {
    if (_holder != file)
        return;
    if (_waiting.isEmpty()) {
        _holder.reset();
        return;
    }
    // The turn passes straight on, so no newcomer of the same file slips in between.
    resumeLater(_waiting.takeFirst());
}

void SyncTurn::resumeLater(std::coroutine_handle<> handle) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

#pragma once

#include "core/database/database_worker.h"

#include <QObject>
#include <QPointer>

#include <type_traits>
#include <utility>

// The reads one state holder hands to the database worker, of which only the latest counts: the
// answer of a read that a later one or a business change overtook is dropped, so a slow answer never
// shows figures of a filter the user has left or of the business before. A member of its holder.
class LatestRead {
public:
    // Runs `read` on the worker (it must touch nothing of the holder's: it gets copies of what it
    // needs) and hands its DatabaseWorker::Answer to `take` on this thread, unless a later read
    // started, drop() was called or `owner` is gone by then.
    template <class Read, class Take> void start(QObject* owner, Read read, Take take) {
        overtakeRunning();
        _running = std::make_shared<std::atomic<bool>>(false);
        [[maybe_unused]] auto task =
            run(QPointer<QObject>(owner), ++_generation, _running, std::move(read), std::move(take));
    }
    // The read running belongs to a business before: its answer is dropped.
    void drop() {
        overtakeRunning();
        ++_generation;
    }

private:
    template <class Read, class Take>
    QCoro::Task<> run(QPointer<QObject> owner, quint64 generation, DatabaseWorker::Overtaken overtaken,
                      Read read, Take take);
    // A read whose answer no longer counts is not read to its end.
    void overtakeRunning() { DatabaseWorker::instance().overtake(std::exchange(_running, {})); }

    quint64 _generation = 0;
    DatabaseWorker::Overtaken _running;
};

template <class Read, class Take>
QCoro::Task<> LatestRead::run(QPointer<QObject> owner, quint64 generation,
                              DatabaseWorker::Overtaken overtaken, Read read, Take take) {
    auto reading = DatabaseWorker::instance().read(std::move(read), std::move(overtaken));
    auto answer = co_await std::move(reading);
    // The holder (and this member of it) may be gone: it is asked first. An answer overtaken is freed
    // on the worker, as a taken one's leftovers are.
    if (!owner || generation != _generation) {
        DatabaseWorker::instance().discard(std::move(answer));
        co_return;
    }
    take(std::move(answer));
}

#pragma once

#include "core/platform/process_heap.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QThread;
class SqlConnection;

// The one thread of long reads. A read runs there on a read-only connection of the worker's own to the
// current business file, where AppDatabase::database() answers that connection, so repository code
// reads there unchanged; the caller's coroutine awaits the answer on its own thread. The file is in WAL
// mode, so the window's writes never wait for a read and a read sees the file as it was when it began.
// Writes stay on the window's thread, but for the preparation of a file being opened
// (DatabaseManager::prepareFile), run here before the window's thread has a connection to the file.
class DatabaseWorker {
public:
    template <class T> struct Answer {
        // None when the read threw; then the reason.
        std::optional<T> value;
        QString error;
    };

    static DatabaseWorker& instance();
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    // Set from the asking thread once a later read made this one useless, and by closeReader for the
    // read it stops.
    using Overtaken = std::shared_ptr<std::atomic<bool>>;

    // Runs `read` on the worker against the file open on this thread now (opening it here first when
    // none is), in one read transaction, so all its statements see the file as its first one found it,
    // and answers what it returned or why it threw; nothing escapes the task. A read marked `overtaken`
    // before it starts is not run, one marked while it runs is stopped (its statement ended, its loops
    // told through stopped()), and a stopped read's answer is dropped.
    template <class Read>
    QCoro::Task<Answer<std::invoke_result_t<Read>>> read(Read read, Overtaken overtaken = {});
    // Marks a read overtaken: it is not run if it waits, and it stops where it is if it runs, so a
    // year's history asked again after a filter changed is not read to the end first.
    void overtake(const Overtaken& overtaken);

    // Runs `job` on the worker thread, without the read connection, and rethrows here whatever it threw.
    // closeReader stops it as it stops a read (a connection it opens ends its statements when
    // stopWhen(stopped) is set on it).
    QCoro::Task<> run(std::function<void()> job);

    // On the worker thread, true once the read or job running there was stopped: the C++ loops of a
    // read ask it, or call checkStop(), between rows. False on any other thread.
    static bool stopped();
    // Throws once stopped() is true.
    static void checkStop();

    // Lets go of `value` on the worker thread: the lists a load replaces are freed there, since freeing
    // a hundred thousand records holds the window about as long as reading them.
    template <class T> void discard(T value);

    // Stops the read that runs, drops those still waiting and closes the worker's connection, waiting
    // until it is closed (at most a few milliseconds): called before the file is closed, switched or
    // set aside.
    void closeReader();
    // No read is waiting, running or not yet answered.
    bool isIdle() const { return _pending == 0; }

private:
    DatabaseWorker() = default;
    // Queues `job` on the worker thread (started at the first read). It runs with the connection to
    // `path` as the thread's database, inside one read transaction, marked running under `stop`; or
    // is handed the reason it cannot: the file did not open, closeReader was called after it was
    // queued, or it was stopped before it began.
    void post(const QString& path, Overtaken stop,
              std::function<void(const std::optional<QString>& refusal)> job);
    void openReader(const QString& path);
    // The stop mark of the job running on the worker, under _readerLock; none between jobs. Set before
    // the job tests its mark, so a stop is either seen by that test or finds the job running.
    void setRunning(std::atomic<bool>* stop);
    // Runs `job` on the worker thread, started if it was not.
    void postToThread(std::function<void()> job);
    // The object on the asking thread that answers are handed over to.
    QObject* answers();
    static QString currentPath();

    QThread* _thread = nullptr;
    QObject* _context = nullptr;
    // Lives on the thread that asks for the reads: their answers are handed over there.
    QObject* _answers = nullptr;
    // Touched on the worker thread, and under the lock by closeReader and overtake.
    QMutex _readerLock;
    std::shared_ptr<SqlConnection> _reader;
    std::atomic<bool>* _running = nullptr;
    std::atomic<quint64> _epoch = 0;
    int _pending = 0;
};

template <class Read>
QCoro::Task<DatabaseWorker::Answer<std::invoke_result_t<Read>>> DatabaseWorker::read(Read read,
                                                                                     Overtaken overtaken) {
    using T = std::invoke_result_t<Read>;
    QString path;
    try {
        path = currentPath();
    } catch (const std::exception& e) {
        co_return Answer<T>{std::nullopt, QString::fromUtf8(e.what())};
    }
    // The answer waits in a slot of its own and the future only says it is there: awaiting a
    // QFuture<T> copies its result on this thread, which for a hundred thousand records and their
    // search texts holds the window as long as reading them.
    struct Slot {
        Answer<T> answer;
        bool answered = false;
    };
    auto slot = std::make_shared<Slot>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> handedOver = promise->future();
    promise->start();
    ++_pending;
    if (!overtaken)
        overtaken = std::make_shared<std::atomic<bool>>(false);
    post(path, overtaken,
         [promise, slot, answers = answers(), overtaken,
          read = std::move(read)](const std::optional<QString>& refusal) mutable {
             if (refusal) {
                 slot->answer.error = *refusal;
             } else {
                 try {
                     slot->answer.value.emplace(read());
                 } catch (const std::exception& e) {
                     slot->answer.error = QString::fromUtf8(e.what());
                 } catch (...) {
                     slot->answer.error = QStringLiteral("The read failed.");
                 }
                 // What a stopped read found is let go of here, on the worker.
                 if (*overtaken) {
                     slot->answer.value.reset();
                     slot->answer.error = QStringLiteral("The read was stopped.");
                 }
             }
             slot->answered = true;
             // Taken from the asking thread's event loop, so never inside the call that asked for it,
             // however fast the read was: what that call does after it (a search typed, a loading face)
             // comes first.
             QMetaObject::invokeMethod(
                 answers, [promise] { promise->finish(); }, Qt::QueuedConnection);
         });
    co_await handedOver;
    --_pending;
    // A job dropped unrun lets go of its promise, which finishes the future with nothing in the slot.
    if (!slot->answered)
        co_return Answer<T>{std::nullopt, QStringLiteral("The read was stopped.")};
    co_return std::move(slot->answer);
}

template <class T> void DatabaseWorker::discard(T value) {
    postToThread([held = std::make_shared<T>(std::move(value))]() mutable {
        held.reset();
        ProcessHeap::releaseFreedMemory();
    });
}

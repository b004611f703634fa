#include "core/database/database_worker.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace {
// The stop mark of the job running on this thread; none elsewhere.
thread_local std::atomic<bool>* t_stop = nullptr;

// Marks a job running on the worker for as long as it lives, or until ended.
class Running {
public:
    Running(std::function<void(std::atomic<bool>*)> set, std::atomic<bool>* stop) : _set(std::move(set)) {
        _set(stop);
        t_stop = stop;
    }
    ~Running() { end(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    void end() {
        if (!_set)
            return;
        t_stop = nullptr;
        _set(nullptr);
        _set = nullptr;
    }

private:
    std::function<void(std::atomic<bool>*)> _set;
};

const QString kClosedBeforeRun = QStringLiteral("The business file was closed before the read ran.");
} // namespace

DatabaseWorker& DatabaseWorker::instance() {
    static DatabaseWorker worker;
    return worker;
}

DatabaseWorker::~DatabaseWorker() {
    if (!_thread)
        return;
    closeReader();
    _thread->quit();
    _thread->wait();
    delete _context;
    delete _thread;
    delete _answers;
}

QString DatabaseWorker::currentPath() {
    return AppDatabase::instance().database()->path();
}

void DatabaseWorker::postToThread(std::function<void()> job) {
    if (!_thread) {
        _thread = new QThread;
        _thread->setObjectName(QStringLiteral("database worker"));
        _context = new QObject;
        _context->moveToThread(_thread);
        _thread->start();
    }
    QMetaObject::invokeMethod(_context, std::move(job), Qt::QueuedConnection);
}

QObject* DatabaseWorker::answers() {
    if (!_answers)
        _answers = new QObject;
    return _answers;
}

bool DatabaseWorker::stopped() {
    return t_stop && t_stop->load(std::memory_order_relaxed);
}

void DatabaseWorker::checkStop() {
    if (stopped())
        throw SqlError(QStringLiteral("The read was stopped."));
}

QCoro::Task<> DatabaseWorker::run(std::function<void()> job) {
    auto promise = std::make_shared<QPromise<std::exception_ptr>>();
    QFuture<std::exception_ptr> future = promise->future();
    promise->start();
    ++_pending;
    const quint64 epoch = _epoch;
    postToThread([this, epoch, promise, answers = answers(), job = std::move(job)] {
        std::exception_ptr failure;
        try {
            std::atomic<bool> stop = false;
            const Running running([this](std::atomic<bool>* s) { setRunning(s); }, &stop);
            if (epoch != _epoch)
                throw SqlError(kClosedBeforeRun);
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            answers,
            [promise, failure] {
                promise->addResult(failure);
                promise->finish();
            },
            Qt::QueuedConnection);
    });
    co_await future;
    --_pending;
    // The exception itself, so its type (a damaged file's, say) reaches the caller.
    if (future.resultCount() > 0 && future.result())
        std::rethrow_exception(future.result());
}

void DatabaseWorker::post(const QString& path, Overtaken stop,
                          std::function<void(const std::optional<QString>& refusal)> job) {
    const quint64 epoch = _epoch;
    postToThread([this, path, epoch, stop = std::move(stop), job = std::move(job)] {
        if (epoch != _epoch) {
            job(kClosedBeforeRun);
            return;
        }
        try {
            openReader(path);
        } catch (const std::exception& e) {
            job(QString::fromUtf8(e.what()));
            return;
        }
        AppDatabase::useOnThisThread(_reader);
        // Running before the marks are tested: a close after the test finds the read running and
        // stops it, and an overtake at any moment is seen by the test or by the reader's progress check.
        Running running([this](std::atomic<bool>* s) { setRunning(s); }, stop.get());
        if (epoch != _epoch) {
            job(kClosedBeforeRun);
            return;
        }
        if (*stop) {
            job(QStringLiteral("A later read overtook this one."));
            return;
        }
        std::optional<SqlTransaction> snapshot;
        try {
            snapshot.emplace(*_reader);
        } catch (const std::exception& e) {
            // A connection left inside a transaction serves no read: the next one opens it afresh.
            const QMutexLocker lock(&_readerLock);
            _reader.reset();
            AppDatabase::useOnThisThread(nullptr);
            job(QString::fromUtf8(e.what()));
            return;
        }
        job(std::nullopt);
        // The read is over: a stop from now on has nothing to end, and the commit ends its snapshot.
        running.end();
        try {
            snapshot->commit();
        } catch (const SqlError&) {
            // Rolled back as the scope ends; a read has nothing to keep.
        }
    });
}

void DatabaseWorker::openReader(const QString& path) {
    if (_reader && _reader->isOpen() && _reader->path() == path)
        return;
    {
        const QMutexLocker lock(&_readerLock);
        _reader.reset();
    }
    AppDatabase::useOnThisThread(nullptr);
    // Opened, used and closed on the worker thread alone.
    auto reader =
        std::make_shared<SqlConnection>(path, SqlConnection::Access::ReadOnly, SqlConnection::Threads::One);
    // The catalogue, the history, the ledger and the stock log are read whole again on every reload;
    // with SQLite's 2 MB default each reload reads them from the file again. 32 MB holds a large
    // shop's catalogue (16 MB makes the products screen's reload nearly twice as slow; 64 MB is no
    // faster and holds 30 MB more).
    reader->executeScript(QStringLiteral("PRAGMA cache_size = -32768"));
    reader->stopWhen(&DatabaseWorker::stopped);
    const QMutexLocker lock(&_readerLock);
    _reader = std::move(reader);
}

void DatabaseWorker::setRunning(std::atomic<bool>* stop) {
    const QMutexLocker lock(&_readerLock);
    _running = stop;
}

void DatabaseWorker::overtake(const Overtaken& overtaken) {
    if (!overtaken)
        return;
    // The mark alone stops it: the reader's progress check ends its statement, whether it runs one now
    // or starts one later, and its loops ask stopped().
    *overtaken = true;
}

void DatabaseWorker::closeReader() {
    if (!_thread)
        return;
    ++_epoch;
    {
        const QMutexLocker lock(&_readerLock);
        if (_running)
            *_running = true;
        if (_reader)
            _reader->interrupt();
    }
    QMetaObject::invokeMethod(
        _context,
        [this] {
            AppDatabase::useOnThisThread(nullptr);
            const QMutexLocker lock(&_readerLock);
            _reader.reset();
        },
        Qt::BlockingQueuedConnection);
}

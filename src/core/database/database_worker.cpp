#include "core/database/database_worker.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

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

QCoro::Task<> DatabaseWorker::run(std::function<void()> job) {
    auto promise = std::make_shared<QPromise<std::exception_ptr>>();
    QFuture<std::exception_ptr> future = promise->future();
    promise->start();
    ++_pending;
    postToThread([promise, answers = answers(), job = std::move(job)] {
        std::exception_ptr failure;
        try {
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

void DatabaseWorker::post(const QString& path,
                          std::function<void(const std::optional<QString>& refusal)> job) {
    const quint64 epoch = _epoch;
    postToThread([this, path, epoch, job = std::move(job)] {
        if (epoch != _epoch) {
            job(QStringLiteral("The business file was closed before the read ran."));
            return;
        }
        try {
            openReader(path);
        } catch (const std::exception& e) {
            job(QString::fromUtf8(e.what()));
            return;
        }
        AppDatabase::useOnThisThread(_reader);
        job(std::nullopt);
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
    const QMutexLocker lock(&_readerLock);
    _reader = std::move(reader);
}

void DatabaseWorker::setRunning(std::atomic<bool>* overtaken) {
    const QMutexLocker lock(&_readerLock);
    _running = overtaken;
}

void DatabaseWorker::overtake(const Overtaken& overtaken) {
    if (!overtaken)
        return;
    *overtaken = true;
    const QMutexLocker lock(&_readerLock);
    // SQLite forgets an interrupt once no statement of the connection runs, so one that lands between
    // two statements of the read, or as it ends, leaves the next read untouched.
    if (_running == overtaken.get() && _reader)
        _reader->interrupt();
}

void DatabaseWorker::closeReader() {
    if (!_thread)
        return;
    ++_epoch;
    {
        const QMutexLocker lock(&_readerLock);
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

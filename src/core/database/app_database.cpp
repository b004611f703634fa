#include "core/database/app_database.h"

#include "core/database/database_manager.h"
#include "core/database/database_worker.h"
#include "core/database/sql_connection.h"
#include "core/database/store_refusal.h"

namespace {
thread_local std::shared_ptr<SqlConnection> t_threadConnection;
} // namespace

AppDatabase& AppDatabase::instance() {
    static AppDatabase instance;
    return instance;
}

std::shared_ptr<SqlConnection> AppDatabase::database() {
    if (t_threadConnection)
        return t_threadConnection;
    if (_handle && _handle->isOpen())
        return _handle;
    // Opening the file of the business before would hand work begun now a file the program is
    // leaving.
    if (_opening)
        throw StoreRefusal(QStringLiteral("The shop's file is still being opened. Try again in a moment."));
    _handle = DatabaseManager::database();
    return _handle;
}

std::shared_ptr<SqlConnection> AppDatabase::switchBusiness(const std::optional<QString>& businessId) {
    // The same business again (a second session restore) keeps its file as it is: opened and checked once.
    if (isOpenFor(businessId))
        return _handle;
    close();
    _handle = DatabaseManager::open(businessId);
    return _handle;
}

QCoro::Task<std::shared_ptr<SqlConnection>> AppDatabase::openBusiness(std::optional<QString> businessId) {
    // Each co_return hands over a copy: QCoro's task moves from a plain member named there.
    if (isOpenFor(businessId))
        co_return std::shared_ptr<SqlConnection>(_handle);
    close();
    const quint64 generation = DatabaseManager::generation();
    const QString path = DatabaseManager::pathFor(businessId);
    const StoreRefusal movedOn(QStringLiteral("The shop's file was closed while it was being prepared, so it "
                                              "was not opened."));
    _opening = true;
    std::exception_ptr failure;
    try {
        auto prepare = DatabaseWorker::instance().run([path] { DatabaseManager::prepareFile(path); });
        co_await std::move(prepare);
    } catch (...) {
        failure = std::current_exception();
    }
    // A close or another switch meanwhile stopped the preparation, or let it finish for nothing.
    if (generation != DatabaseManager::generation())
        throw movedOn;
    _opening = false;
    if (failure)
        std::rethrow_exception(failure);
    _handle = DatabaseManager::open(businessId, true);
    co_return std::shared_ptr<SqlConnection>(_handle);
}

quint64 AppDatabase::generation() const {
    return DatabaseManager::generation();
}

bool AppDatabase::isOpenFor(const std::optional<QString>& businessId) const {
    return businessId && _handle && _handle->isOpen() && DatabaseManager::openHandle() == _handle &&
           DatabaseManager::currentBusinessId() == businessId->trimmed();
}

void AppDatabase::close() {
    DatabaseManager::close();
    _handle.reset();
    _opening = false;
}

void AppDatabase::useOnThisThread(std::shared_ptr<SqlConnection> connection) {
    t_threadConnection = std::move(connection);
}

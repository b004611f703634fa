#pragma once

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class SqlConnection;

// The handle of the current business's file: every repository and the sync engine reach the
// database through here.
class AppDatabase {
public:
    static AppDatabase& instance();

    // On the database worker's thread, the worker's own read connection (see DatabaseWorker). While
    // openBusiness waits for the preparation of the file it opens, throws StoreRefusal rather than open
    // the file before it again.
    std::shared_ptr<SqlConnection> database();
    // Closes the open file and opens the business's ("retailer.db" while no business was ever set).
    std::shared_ptr<SqlConnection> switchBusiness(const std::optional<QString>& businessId);
    // As switchBusiness, with the steps that may read or write the whole file (its integrity check, the
    // schema step and the program's derived objects: DatabaseManager::prepareFile) run on the database
    // worker while the window goes on, before the window's connection opens the file, so nothing else
    // reads or writes it meanwhile; throws StoreRefusal when the file was closed or another business
    // opened meanwhile.
    QCoro::Task<std::shared_ptr<SqlConnection>> openBusiness(std::optional<QString> businessId);
    void close();
    // Changes whenever the open file changes: at every close, and again once a switch has its file
    // open (not when the current file is merely opened again). Work that awaits between its writes (a
    // sync) checks it to know that its business is still the open one.
    quint64 generation() const;

    // True when the file of this business is the one open now.
    bool isOpenFor(const std::optional<QString>& businessId) const;

    // The connection database() answers on the calling thread instead of the window's; none to undo.
    static void useOnThisThread(std::shared_ptr<SqlConnection> connection);

private:
    AppDatabase() = default;
    std::shared_ptr<SqlConnection> _handle;
    // An openBusiness is waiting for its file's preparation.
    bool _opening = false;
};

#pragma once

#include <QHttpServer>
#include <QString>

#include <memory>

class AccountStore;
class AuthRoutes;
class DevcloudPartners;
class DevcloudSync;
class SqlConnection;

// The HTTP side of devcloud. Each area of the cloud API is one class that registers its routes here
// and keeps its tables in the one SQLite file of the data folder.
class DevcloudServer {
public:
    // `pullPageSize`: the most changes one pull page carries; `syncDelayMs`: how much later every push
    // and pull is answered.
    DevcloudServer(const QString& dataFolder, int pullPageSize, int syncDelayMs = 0);
    ~DevcloudServer();

    // Listens on 127.0.0.1 only. Returns the bound port, or 0 when listening failed.
    quint16 listen(quint16 port);

private:
    QString _dataFolder;
    QHttpServer _server;
    std::unique_ptr<SqlConnection> _db;
    std::unique_ptr<AccountStore> _accounts;
    std::unique_ptr<AuthRoutes> _authRoutes;
    std::unique_ptr<DevcloudPartners> _partners;
    std::unique_ptr<DevcloudSync> _sync;
};

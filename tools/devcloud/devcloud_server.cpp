/*
 * Puts the development server together: one database connection and one HTTP server, shared by all
 * the route groups.
 */
#include "devcloud_server.h"

#include "account_store.h"
#include "auth_routes.h"
#include "devcloud_partners.h"
#include "devcloud_releases.h"
#include "devcloud_sync.h"

#include "core/database/sql_connection.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonObject>

DevcloudServer::DevcloudServer(const QString& dataFolder, int pullPageSize, int syncDelayMs)
    : _dataFolder(dataFolder) {
    // The folder must exist before the database file in it can be opened.
    QDir().mkpath(_dataFolder);
    _db = std::make_unique<SqlConnection>(QDir(_dataFolder).filePath(QStringLiteral("devcloud.db")));
    // SQLite leaves foreign keys unenforced unless each connection asks for them.
    _db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    _accounts = std::make_unique<AccountStore>(*_db);

    _server.route(QStringLiteral("/health"), [] {
        return QJsonObject{{QStringLiteral("status"), QStringLiteral("success")}};
    });
    // The order matters: the sync part takes the partners, and the account routes take the sync
    // part, by reference.
    _partners = std::make_unique<DevcloudPartners>(_server, *_db, *_accounts);
    _sync = std::make_unique<DevcloudSync>(_server, *_db, *_accounts, *_partners, pullPageSize, syncDelayMs);
    _authRoutes = std::make_unique<AuthRoutes>(_server, *_accounts, *_sync);
    DevcloudReleases::registerRoutes(_server, _dataFolder);
}

DevcloudServer::~DevcloudServer() = default;

quint16 DevcloudServer::listen(quint16 port) {
    // Bound to the loopback address, so only programs on this machine can connect.
    return _server.listen(QHostAddress::LocalHost, port);
}

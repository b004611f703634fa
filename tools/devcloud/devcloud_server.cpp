#include "devcloud_server.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonObject>

DevcloudServer::DevcloudServer(const QString& dataFolder) : _dataFolder(dataFolder) {
    QDir().mkpath(_dataFolder);
    _server.route(QStringLiteral("/health"), [] {
        return QJsonObject{{QStringLiteral("status"), QStringLiteral("success")}};
    });
}

quint16 DevcloudServer::listen(quint16 port) {
    return _server.listen(QHostAddress::LocalHost, port);
}

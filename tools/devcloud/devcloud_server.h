#pragma once

#include <QHttpServer>
#include <QString>

// The HTTP side of devcloud. Each area of the cloud API registers its routes here.
class DevcloudServer {
public:
    explicit DevcloudServer(const QString& dataFolder);

    // Returns the bound port, or 0 when listening failed.
    quint16 listen(quint16 port);

private:
    QString _dataFolder;
    QHttpServer _server;
};

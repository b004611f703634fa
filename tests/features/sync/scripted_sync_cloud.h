#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A loopback HTTP server that answers requests with scripted replies, one after another (the last
// one again once the script runs out), and records every request: for the answers devcloud never
// gives (HTML error pages, odd envelopes, endless paging).
class ScriptedSyncCloud : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        // Read the request, then close the connection without answering.
        bool drop = false;
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QByteArray body;
    };

    ScriptedSyncCloud();

    QString baseUrl() const;
    void script(const QList<Reply>& replies);
    const QList<Request>& requests() const { return _requests; }

private:
    void onReadyRead(QTcpSocket* socket);

    QTcpServer _server;
    QList<Reply> _replies;
    QList<Request> _requests;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A loopback HTTP/1.1 server that answers every request with one scripted reply and records what it
// received: for answers the real cloud stand-in never gives (HTML error pages, odd charsets, silence).
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        // Accept the request and never answer.
        bool silent = false;
        // Read the request, then close the connection without answering.
        bool drop = false;
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    ScriptedHttpServer();

    QString baseUrl() const;
    void setReply(const Reply& reply) { _reply = reply; }
    const QList<Request>& requests() const { return _requests; }
    // Runs the event loop until that many requests have arrived; false when they did not within 10 s.
    bool waitForRequests(int count);

private:
    void onReadyRead(QTcpSocket* socket);

    QTcpServer _server;
    Reply _reply;
    QList<Request> _requests;
};

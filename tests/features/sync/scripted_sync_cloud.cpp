/*
 * Plays the cloud over real TCP, so the client's own network code is exercised. Bytes gather in a
 * property on each socket until a whole request is there; it is then recorded, answered with the
 * next reply, and the connection closed, so each connection serves one request.
 */
#include "scripted_sync_cloud.h"

#include <QTcpSocket>

ScriptedSyncCloud::ScriptedSyncCloud() {
    // Port 0 lets the system pick a free port, which baseUrl reads back.
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        }
    });
}

QString ScriptedSyncCloud::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort());
}

void ScriptedSyncCloud::script(const QList<Reply>& replies) {
    _replies = replies;
    _requests.clear();
}

void ScriptedSyncCloud::onReadyRead(QTcpSocket* socket) {
    const QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    qsizetype contentLength = 0;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    // The 4 is the blank line's bytes: with headerEnd at 120 and a 30-byte body, nothing is
    // answered before 154 bytes are in.
    if (buffer.size() < headerEnd + 4 + contentLength)
        return;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    _requests.append({requestLine.value(0), requestLine.value(1), buffer.mid(headerEnd + 4, contentLength)});
    socket->setProperty("buffer", QByteArray());

    // With no script, requests get a 404.
    const Reply reply = _replies.isEmpty()    ? Reply{404, "", "text/plain"}
                        : _replies.size() > 1 ? _replies.takeFirst()
                                              : _replies.first();
    if (reply.drop) {
        socket->disconnectFromHost();
        return;
    }
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    answer += "Content-Type: " + reply.contentType + "\r\n";
    answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
              reply.body;
    socket->write(answer);
    // Closes only after the pending bytes are written, so the answer arrives whole.
    socket->disconnectFromHost();
}

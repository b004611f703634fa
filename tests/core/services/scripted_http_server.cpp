/*
 * Listens on a loopback port, gathers the bytes of each connection until a whole request is there,
 * records it and then answers from the reply set at that moment. Unfinished input is kept as a
 * property of its socket, so connections that overlap don't mix their bytes. All of this is driven
 * by Qt signals, so a request is seen only while the event loop runs, as it does inside
 * waitForRequests.
 */
#include "scripted_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

ScriptedHttpServer::ScriptedHttpServer() {
    // Port 0 lets the system pick a free port; baseUrl reads the chosen one back.
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        }
    });
}

QString ScriptedHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort());
}

bool ScriptedHttpServer::waitForRequests(int count) {
    const QDeadlineTimer deadline(10000);
    while (_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return _requests.size() >= count;
}

void ScriptedHttpServer::onReadyRead(QTcpSocket* socket) {
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    // Splitting at "\n" leaves a "\r" on each line, which the later trimming removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n": with headerEnd 60 and a length of 10, 74 bytes must be
    // there.
    if (buffer.size() < headerEnd + 4 + contentLength)
        return;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    socket->setProperty("buffer", QByteArray());
    // Recorded before the silent and drop branches, so waitForRequests counts unanswered requests
    // too.
    _requests.append(request);
    if (_reply.silent)
        return;
    if (_reply.drop) {
        socket->disconnectFromHost();
        return;
    }
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(_reply.status) + " Scripted\r\n";
    if (!_reply.contentType.isEmpty())
        answer += "Content-Type: " + _reply.contentType + "\r\n";
    answer += "Content-Length: " + QByteArray::number(_reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
              _reply.body;
    socket->write(answer);
    // Bytes still waiting to be written go out before the socket closes.
    socket->disconnectFromHost();
}

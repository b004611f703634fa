/*
 * Accepts loopback connections and writes to the newest one just what the caller asks for. It runs
 * on the caller's event loop: a finished request head raises _requests, waitForRequest() turns
 * that loop until the count passes _answered, and the send methods then write to _socket.
 */
#include "support/trickle_http_server.h"

#include <QHostAddress>
#include <QTest>

TrickleHttpServer::TrickleHttpServer() {
    _server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            _socket = socket;
            _head.clear();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A newer connection has taken over _head, so late bytes of an older one must not
                // mix into it.
                if (socket != _socket)
                    return;
                // Looking before and after the append counts a head once, even when its blank line
                // arrives split over two reads.
                const bool complete = _head.contains("\r\n\r\n");
                _head += socket->readAll();
                if (!complete && _head.contains("\r\n\r\n"))
                    ++_requests;
            });
        }
    });
}

QString TrickleHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort());
}

bool TrickleHttpServer::waitForRequest() {
    if (!QTest::qWaitFor([this] { return _requests > _answered; }, 10000))
        return false;
    // Catches up instead of adding one: two requests arrived since the last wait are both covered
    // by this call.
    _answered = _requests;
    return true;
}

void TrickleHttpServer::sendHead(int status, std::optional<qint64> contentLength,
                                 const QByteArray& contentType) {
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + contentType + "\r\n";
    // Without a length, the client learns the end of the body from the close alone.
    if (contentLength)
        head += "Content-Length: " + QByteArray::number(*contentLength) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (_socket)
        _socket->write(head);
}

void TrickleHttpServer::answer(int status, const QByteArray& body, const QByteArray& contentType) {
    sendHead(status, body.size(), contentType);
    sendBody(body);
    closeConnection();
}

void TrickleHttpServer::redirect(const QByteArray& location) {
    if (_socket)
        _socket->write("HTTP/1.1 302 Found\r\nLocation: " + location +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    closeConnection();
}

void TrickleHttpServer::sendBody(const QByteArray& bytes) {
    if (_socket)
        _socket->write(bytes);
}

void TrickleHttpServer::closeConnection() {
    if (_socket)
        _socket->disconnectFromHost();
}

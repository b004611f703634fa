#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

// A loopback HTTP server that answers only as far as the test tells it to: it accepts a request and
// then sends the head, parts of the body or nothing at all, so a test can hold a transfer half-way or
// leave it without an answer.
class TrickleHttpServer {
public:
    TrickleHttpServer();

    // "http://127.0.0.1:PORT"
    QString baseUrl() const;
    // Runs the event loop until the head of a request not yet waited for has arrived; false when none came.
    bool waitForRequest();
    // The request line and headers of the latest request.
    QByteArray requestHead() const { return _head; }

    // Status line and headers; no Content-Length header when the length is not given.
    void sendHead(int status, std::optional<qint64> contentLength,
                  const QByteArray& contentType = QByteArrayLiteral("application/octet-stream"));
    // A whole answer with its length, e.g. a JSON body.
    void answer(int status, const QByteArray& body,
                const QByteArray& contentType = QByteArrayLiteral("application/json"));
    // A redirect to `location`, closing the connection.
    void redirect(const QByteArray& location);
    void sendBody(const QByteArray& bytes);
    void closeConnection();

private:
    QTcpServer _server;
    QPointer<QTcpSocket> _socket;
    QByteArray _head;
    int _requests = 0;
    int _answered = 0;
};

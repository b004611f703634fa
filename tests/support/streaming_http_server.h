#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>

// A loopback HTTP server on a thread of its own that answers each request with a head and then a body
// made while it is sent: one piece, again and again, as fast as the client reads. For answers too
// large to hold (hundreds of megabytes, or endless) without the server itself holding them, and for
// a client that must stop reading on its own.
class StreamingHttpServer {
public:
    // `head` goes out as it stands, then `piece` `count` times (until the client closes when none),
    // then `tail`; the connection then stays open until the client closes it.
    StreamingHttpServer(QByteArray head, QByteArray piece, std::optional<qint64> count, QByteArray tail = {});
    ~StreamingHttpServer();

    // "http://127.0.0.1:PORT"
    QString baseUrl() const;
    // What the answers sent so far held, head included.
    qint64 bytesSent() const { return _sent; }

private:
    void serve();
    bool answer(int connection);
    bool sendAll(int connection, const QByteArray& bytes);

    QByteArray _head;
    QByteArray _piece;
    std::optional<qint64> _count;
    QByteArray _tail;
    int _listener = -1;
    quint16 _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<qint64> _sent{0};
    std::thread _thread;
};

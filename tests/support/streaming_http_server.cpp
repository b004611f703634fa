/*
 * Serves one prepared HTTP answer over loopback from a thread of its own: a head, a piece repeated
 * a given number of times or endlessly, and a tail. The constructor binds and starts the thread,
 * serve() takes connections one after another, and answer() handles each to its end. Waits go
 * through waitFor(), which watches the stop flag, so the destructor can end the thread and join
 * it.
 */
#include "support/streaming_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// How long a wait lasts before the server looks whether it should stop.
constexpr int kPollMs = 50;

// True means poll() reported something, which may also be a hang-up or an error; the recv or send
// that follows finds out. False means stop or a failed poll, and callers give up.
bool waitFor(int socket, short events, const std::atomic<bool>& stop) {
    pollfd entry{socket, events, 0};
    while (!stop) {
        const int ready = poll(&entry, 1, kPollMs);
        if (ready > 0)
            return true;
        if (ready < 0)
            return false;
    }
    return false;
}
} // namespace

StreamingHttpServer::StreamingHttpServer(QByteArray head, QByteArray piece, std::optional<qint64> count,
                                         QByteArray tail)
    : _head(std::move(head)), _piece(std::move(piece)), _count(count), _tail(std::move(tail)) {
    // The port is left at 0, so the system picks a free one and getsockname() reads it back.
    // Servers can thus run side by side.
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // On failure no thread is started; the destructor copes with that and still closes a socket
    // that was opened.
    if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(_listener, 4) != 0 ||
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { serve(); });
}

StreamingHttpServer::~StreamingHttpServer() {
    // The flag is set before the join, or the thread would go on waiting. The listener is closed
    // after the join because serve() uses it until then.
    _stop = true;
    if (_thread.joinable())
        _thread.join();
    if (_listener >= 0)
        close(_listener);
}

QString StreamingHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_port);
}

void StreamingHttpServer::serve() {
    while (waitFor(_listener, POLLIN, _stop)) {
        const int connection = accept(_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        answer(connection);
        close(connection);
    }
}

// The request is read up to its blank line and otherwise ignored: any path or method gets the same
// answer. The buffer is searched as a whole, so a blank line split between two reads is still
// found.
bool StreamingHttpServer::answer(int connection) {
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n")) {
        if (!waitFor(connection, POLLIN, _stop))
            return false;
        const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return false;
        request.append(buffer, got);
    }
    if (!sendAll(connection, _head))
        return false;
    // Without a count this runs until the client closes or the server stops; a count of 0 sends no
    // piece, only head and tail.
    for (qint64 i = 0; !_count || i < *_count; ++i)
        if (!sendAll(connection, _piece))
            return false;
    if (!sendAll(connection, _tail))
        return false;
    // The connection stays open until the client closes it: a client must end the answer on its own.
    while (waitFor(connection, POLLIN, _stop))
        if (recv(connection, buffer, sizeof(buffer), 0) <= 0)
            return true;
    return true;
}

// send() may take fewer bytes than offered: if 4 of 10 are taken, the next round offers 6 from
// offset 4. Empty input succeeds at once.
bool StreamingHttpServer::sendAll(int connection, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (!waitFor(connection, POLLOUT, _stop))
            return false;
        // A client that has closed ends the answer (no SIGPIPE).
        const ssize_t put =
            send(connection, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        done += put;
        // Counts the bytes handed to the system, which may be more than the client has read.
        _sent += put;
    }
    return true;
}

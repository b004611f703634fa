#include "core/services/http_exchange.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace {
const QString kMalformed = QStringLiteral("The server's answer is not valid HTTP.");
const QString kCutShort = QStringLiteral("The connection was closed before the whole answer arrived.");
} // namespace

HttpExchange::HttpExchange(const QByteArray& verb, const QUrl& url, const Headers& headers,
                           const std::optional<QByteArray>& body, QObject* parent)
    : QObject(parent), _verb(verb), _url(url), _requestHeaders(headers), _requestBody(body) {}

HttpExchange::~HttpExchange() = default;

QByteArray HttpExchange::requestBytes() const {
    QByteArray target = _url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (_url.hasQuery())
        target += '?' + _url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = _url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const bool secure = _url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    const int port = _url.port(-1);
    if (port != -1 && port != (secure ? 443 : 80))
        host += ':' + QByteArray::number(port);

    QByteArray bytes = _verb + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& [name, value] : _requestHeaders)
        bytes += name + ": " + value + "\r\n";
    if (_requestBody)
        bytes += "Content-Length: " + QByteArray::number(_requestBody->size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    if (_requestBody)
        bytes += *_requestBody;
    return bytes;
}

void HttpExchange::start() {
    const bool secure = _url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    const quint16 port = static_cast<quint16>(_url.port(secure ? 443 : 80));
    if (secure) {
        auto* socket = new QSslSocket(this);
        _socket = socket;
        connect(socket, &QSslSocket::encrypted, this, &HttpExchange::send);
        socket->connectToHostEncrypted(_url.host(), port);
    } else {
        _socket = new QTcpSocket(this);
        connect(_socket, &QTcpSocket::connected, this, &HttpExchange::send);
        _socket->connectToHost(_url.host(), port);
    }
    connect(_socket, &QTcpSocket::readyRead, this, &HttpExchange::receive);
    connect(_socket, &QTcpSocket::disconnected, this, &HttpExchange::connectionEnded);
    connect(_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A closing server is judged by what it sent before; disconnected() follows.
        if (error != QAbstractSocket::RemoteHostClosedError)
            finish(_socket->errorString());
    });
}

void HttpExchange::send() {
    _socket->write(requestBytes());
}

void HttpExchange::abort(const QString& reason) {
    finish(reason);
}

void HttpExchange::receive() {
    if (_finished)
        return;
    _buffer += _socket->readAll();
    if (parse())
        finish(std::nullopt);
}

void HttpExchange::connectionEnded() {
    if (_finished)
        return;
    _buffer += _socket->readAll();
    if (parse()) {
        finish(std::nullopt);
        return;
    }
    if (_finished)
        return;
    // Without a length or chunks the answer ends where the connection does.
    if (_headDone && !_chunked && !_contentLength) {
        _body += _buffer;
        finish(std::nullopt);
        return;
    }
    finish(kCutShort);
}

bool HttpExchange::parse() {
    if (!_headDone && !parseHead())
        return false;
    if (_complete)
        return true;
    if (_chunked)
        return parseChunks();
    if (_contentLength) {
        if (_buffer.size() < *_contentLength)
            return false;
        _body = _buffer.left(*_contentLength);
        _buffer.clear();
        return true;
    }
    return false;
}

bool HttpExchange::parseHead() {
    while (!_headDone) {
        const qsizetype end = _buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QList<QByteArray> lines = _buffer.left(end).split('\n');
        _buffer.remove(0, end + 4);
        const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
        bool ok = false;
        const int status = statusLine.value(1).toInt(&ok);
        if (!statusLine.first().startsWith("HTTP/1.") || !ok) {
            finish(kMalformed);
            return false;
        }
        if (status >= 100 && status < 200)
            continue; // an interim answer; the real one follows
        _status = status;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            _headers.append({name, value});
            if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0 &&
                value.toLower().contains("chunked"))
                _chunked = true;
            else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
                const qint64 length = value.toLongLong(&ok);
                if (!ok || length < 0) {
                    finish(kMalformed);
                    return false;
                }
                _contentLength = length;
            }
        }
        _headDone = true;
        if (_verb == "HEAD" || status == 204 || status == 304)
            _complete = true;
    }
    return true;
}

bool HttpExchange::parseChunks() {
    while (true) {
        const qsizetype lineEnd = _buffer.indexOf("\r\n");
        if (lineEnd < 0)
            return false;
        bool ok = false;
        const qint64 size = _buffer.left(lineEnd).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            finish(kMalformed);
            return false;
        }
        if (size == 0) {
            // The last chunk; the trailers end with an empty line.
            const QByteArray rest = _buffer.mid(lineEnd + 2);
            return rest.startsWith("\r\n") || rest.contains("\r\n\r\n");
        }
        if (_buffer.size() < lineEnd + 2 + size + 2)
            return false;
        _body += _buffer.mid(lineEnd + 2, size);
        _buffer.remove(0, lineEnd + 2 + size + 2);
    }
}

void HttpExchange::finish(const std::optional<QString>& error) {
    if (_finished)
        return;
    _finished = true;
    _error = error;
    if (_socket) {
        _socket->disconnect(this);
        _socket->abort();
    }
    // Listeners run from the event loop, never from inside the socket's own signal or from start().
    QMetaObject::invokeMethod(this, &HttpExchange::finished, Qt::QueuedConnection);
}

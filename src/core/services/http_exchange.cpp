#include "core/services/http_exchange.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

namespace {
const QString kMalformed = QStringLiteral("The server's answer is not valid HTTP.");
const QString kCutShort = QStringLiteral("The connection was closed before the whole answer arrived.");
// A head, a chunk's size line or a trailer longer than this is not the answer of an HTTP server.
constexpr qsizetype kLineLimit = 64 * 1024;
constexpr qint64 kReadAhead = 1024 * 1024;

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = char(c | 0x20);
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

// The size of a chunk's size line ("1a3f" with its ";name=value" extensions), read no further than
// past `limit` so that no size can overflow; none when the line holds no hexadecimal size.
std::optional<qint64> chunkSize(const QByteArray& line, qint64 limit) {
    const qsizetype extensions = line.indexOf(';');
    const QByteArray digits = (extensions < 0 ? line : line.left(extensions)).trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    qint64 size = 0;
    for (const char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        size = qMin(size * 16 + digit, limit + 1);
    }
    return size;
}

// Decimal digits only: no sign, no blanks, no second value.
std::optional<qint64> contentLength(const QByteArray& value) {
    if (value.isEmpty() ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 length = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(length) : std::nullopt;
}

// The length so far of a line from `from` whose `end` has not arrived: a tail that may be the start of
// `end` is not the line's, so the limit holds however the reads split the line end.
qsizetype openLineLength(const QByteArray& buffer, qsizetype from, QByteArrayView end) {
    const QByteArrayView line = QByteArrayView(buffer).sliced(from);
    for (qsizetype partial = qMin(end.size() - 1, line.size()); partial > 0; --partial)
        if (line.endsWith(end.first(partial)))
            return line.size() - partial;
    return line.size();
}
} // namespace

QString HttpExchange::tooLargeMessage() {
    return QStringLiteral("The server's answer is larger than %1 MB, more than this program accepts.")
        .arg(maxBodyBytes / (1024 * 1024));
}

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
    // Little is read ahead of the parsing, so what passes a limit is never held.
    _socket->setReadBufferSize(kReadAhead);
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
        // The length was checked against the limit with the head; bytes after it are not the answer's.
        if (!takeBody(qMin<qint64>(*_contentLength - _body.size(), _buffer.size())))
            return false;
        _buffer.clear();
        return _body.size() == *_contentLength;
    }
    // The body runs to the end of the connection.
    takeBody(_buffer.size());
    return false;
}

bool HttpExchange::takeBody(qsizetype count) {
    if (count > maxBodyBytes - _body.size()) {
        finish(tooLargeMessage());
        return false;
    }
    _body.append(_buffer.constData(), count);
    _buffer.remove(0, count);
    return true;
}

bool HttpExchange::parseHead() {
    while (!_headDone) {
        const qsizetype end = _buffer.indexOf("\r\n\r\n");
        if (end < 0 || end > kLineLimit) {
            if (end >= 0 || openLineLength(_buffer, 0, "\r\n\r\n") > kLineLimit)
                finish(kMalformed);
            return false;
        }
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
                const std::optional<qint64> length = contentLength(value);
                if (!length) {
                    finish(kMalformed);
                    return false;
                }
                _contentLength = length;
            }
        }
        _headDone = true;
        if (_verb == "HEAD" || status == 204 || status == 304)
            _complete = true;
        // Refused before a byte of the body is kept.
        else if (!_chunked && _contentLength && *_contentLength > maxBodyBytes) {
            finish(tooLargeMessage());
            return false;
        }
    }
    return true;
}

bool HttpExchange::parseChunks() {
    // Read from a position and removed once at the end: many small chunks in one read cost no more
    // than one large one.
    qsizetype pos = 0;
    const auto waitForMore = [this, &pos] {
        _buffer.remove(0, pos);
        return false;
    };
    while (true) {
        const qsizetype lineEnd = _buffer.indexOf("\r\n", pos);
        if (lineEnd < 0) {
            if (openLineLength(_buffer, pos, "\r\n") > kLineLimit) {
                finish(kMalformed);
                return false;
            }
            return waitForMore();
        }
        const qint64 room = maxBodyBytes - _body.size();
        const std::optional<qint64> size =
            lineEnd - pos <= kLineLimit ? chunkSize(_buffer.mid(pos, lineEnd - pos), room) : std::nullopt;
        if (!size) {
            finish(kMalformed);
            return false;
        }
        if (*size > room) {
            finish(tooLargeMessage());
            return false;
        }
        const qsizetype data = lineEnd + 2;
        if (*size == 0) {
            // The last chunk; the trailers end with an empty line.
            const QByteArray rest = _buffer.mid(data, kLineLimit + 4);
            if (rest.startsWith("\r\n") || rest.contains("\r\n\r\n"))
                return true;
            if (openLineLength(rest, 0, "\r\n\r\n") > kLineLimit) {
                finish(kMalformed);
                return false;
            }
            _buffer.remove(0, pos);
            return false;
        }
        if (_buffer.size() - data < *size + 2)
            return waitForMore();
        if (_buffer.at(data + *size) != '\r' || _buffer.at(data + *size + 1) != '\n') {
            finish(kMalformed);
            return false;
        }
        _body.append(_buffer.constData() + data, *size);
        pos = data + *size + 2;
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

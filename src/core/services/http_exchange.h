#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

class QTcpSocket;

// One HTTP/1.1 request and its whole answer over a connection opened for it alone and closed after it
// ("Connection: close"). Nothing is ever sent twice: when the connection fails or drops before the
// answer is complete, the exchange ends with an error, whatever the server may already have done with
// the request. Plain http and https (QSslSocket with the system's certificate checks).
//
// The answer is checked as it arrives: a head, a chunk's size line or a body beyond its limit, and
// anything that is not HTTP, end the exchange with an error at once, so no answer can hold the thread
// or fill the memory.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // The largest body accepted: far above the largest page the cloud sends.
    static constexpr qint64 maxBodyBytes = 64LL * 1024 * 1024;
    // The error of an answer whose body would pass that limit.
    static QString tooLargeMessage();

    // `body`: none sends no body and no Content-Length; an empty one sends "Content-Length: 0".
    HttpExchange(const QByteArray& verb, const QUrl& url, const Headers& headers,
                 const std::optional<QByteArray>& body, QObject* parent = nullptr);
    ~HttpExchange() override;

    // Opens the connection and sends the request once it stands; `finished` follows, never from
    // within start() itself.
    void start();
    // Ends the exchange at once with `reason` as its error; nothing once it has finished.
    void abort(const QString& reason);

    bool isFinished() const { return _finished; }
    // Set when the exchange ended without a complete answer.
    const std::optional<QString>& error() const { return _error; }
    int statusCode() const { return _status; }
    const Headers& headers() const { return _headers; }
    const QByteArray& body() const { return _body; }

signals:
    void finished();

private:
    QByteArray requestBytes() const;
    void send();
    void receive();
    void connectionEnded();
    // Reads what has arrived; true once the answer is complete. Sets the error for a malformed one.
    bool parse();
    bool parseHead();
    bool parseChunks();
    // Moves `count` bytes of the buffer to the body; false (with the error set) past the limit.
    bool takeBody(qsizetype count);
    void finish(const std::optional<QString>& error);

    QByteArray _verb;
    QUrl _url;
    Headers _requestHeaders;
    std::optional<QByteArray> _requestBody;
    QTcpSocket* _socket = nullptr;

    QByteArray _buffer;
    bool _headDone = false;
    bool _chunked = false;
    std::optional<qint64> _contentLength;
    bool _complete = false;
    int _status = 0;
    Headers _headers;
    QByteArray _body;
    bool _finished = false;
    std::optional<QString> _error;
};

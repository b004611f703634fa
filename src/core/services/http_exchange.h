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
class HttpExchange : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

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

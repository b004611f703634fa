#pragma once

#include <QString>

#include <stdexcept>

// A request to the cloud that produced no HTTP answer: it ran past the time limit, or the transfer
// itself failed (no connection, refused, a failed secure connection, a base URL that may not be used).
class ApiError : public std::runtime_error {
public:
    enum class Kind { Timeout, Transport };

    ApiError(Kind kind, const QString& message);

    Kind kind() const { return _kind; }
    bool isTimeout() const { return _kind == Kind::Timeout; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Kind _kind;
};

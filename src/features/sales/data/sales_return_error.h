#pragma once

#include <QString>

#include <stdexcept>

// A return that was refused before anything was written, with the sentence the user reads.
class SalesReturnError : public std::runtime_error {
public:
    explicit SalesReturnError(const QString& message);

    QString message() const { return _message; }

private:
    QString _message;
};

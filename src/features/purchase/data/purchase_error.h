#pragma once

#include <QString>

#include <stdexcept>

// A bill that was refused before anything was written, with the sentence the user reads.
class PurchaseError : public std::runtime_error {
public:
    explicit PurchaseError(const QString& message);

    QString message() const { return _message; }

private:
    QString _message;
};

#pragma once

#include <QString>

#include <stdexcept>

// A transfer action refused before anything was written; message() is the sentence the page shows.
class PartnerTransferError : public std::runtime_error {
public:
    explicit PartnerTransferError(const QString& message);

    QString message() const { return _message; }

private:
    QString _message;
};

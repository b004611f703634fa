#pragma once

#include <QString>

#include <stdexcept>

// A write that a store refused before anything was written, with the sentence the user reads. State
// holders show it as "Exception: " and the sentence behind their own prefix, as a failure raised by
// the store itself; database failures keep the database's text.
class StoreRefusal : public std::runtime_error {
public:
    explicit StoreRefusal(const QString& message);
    QString message() const { return _message; }

private:
    QString _message;
};

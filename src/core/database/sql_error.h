#pragma once

#include <QString>

#include <stdexcept>

// The one exception type of the database layer; carries SQLite's own message and result code.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString& message, int code = 0);

    QString message() const { return _message; }
    int code() const { return _code; }
    // A UNIQUE, NOT NULL, FOREIGN KEY or CHECK constraint refused the statement; SQLite rolled back that
    // statement only, and the transaction goes on.
    bool isConstraintViolation() const;

private:
    QString _message;
    int _code;
};

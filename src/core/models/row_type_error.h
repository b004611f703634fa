#pragma once

#include <QString>

#include <stdexcept>

// A column of a stored row holds a value of the wrong storage class (text where a number belongs,
// a number where text belongs). The row cannot be trusted, so the whole read fails.
class RowTypeError : public std::runtime_error {
public:
    RowTypeError(const QString& column, const QString& expected);

    QString column() const { return _column; }

private:
    QString _column{};
};

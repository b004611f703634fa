#pragma once

#include "core/database/row_map.h"

#include <QString>

#include <initializer_list>
#include <optional>

// Typed reads of one row for the row models. A missing column reads like NULL. Text columns must hold
// text, number columns an integer or a real (an integer becomes a double), integer columns an
// integer; anything else throws RowTypeError. Identifier columns accept any value in its text form.
class RowReader {
public:
    explicit RowReader(const RowMap& row) : _row(row) {}

    std::optional<QString> idText(const char* column) const;
    std::optional<QString> text(const char* column) const;
    std::optional<double> number(const char* column) const;
    std::optional<qint64> integer(const char* column) const;

    QString textOr(const char* column, const QString& fallback) const {
        return text(column).value_or(fallback);
    }
    double numberOr(const char* column, double fallback) const { return number(column).value_or(fallback); }
    qint64 integerOr(const char* column, qint64 fallback) const { return integer(column).value_or(fallback); }
    // The first column when it holds a value, else the second; the second is only read when needed.
    std::optional<QString> textFirst(const char* column, const char* fallbackColumn) const;
    std::optional<double> numberFirst(const char* column, const char* fallbackColumn) const;
    // Null text for a missing value, which the enumeration readers turn into their default member.
    QString enumText(const char* column) const { return text(column).value_or(QString()); }

    // Columns a model does not keep are still checked, so a damaged row fails as a whole.
    void checkText(std::initializer_list<const char*> columns) const;
    void checkNumbers(std::initializer_list<const char*> columns) const;
    void checkIntegers(std::initializer_list<const char*> columns) const;

private:
    const RowMap& _row;
    // Where the next lookup starts: the models read their columns mostly in the file's column order.
    mutable qsizetype _next = 0;
};

#include "core/models/row_reader.h"

#include "core/models/row_type_error.h"
#include "core/utils/number_format.h"

std::optional<QString> RowReader::idText(const char* column) const {
    const SqlValue v = _row.value(QString::fromLatin1(column));
    if (v.isNull())
        return std::nullopt;
    // A real id keeps the decimal form a number is shown in ("2.0"), not C's "%g".
    if (v.isReal())
        return NumberFormat::decimal(v.real());
    return v.toText();
}

std::optional<QString> RowReader::text(const char* column) const {
    const QString name = QString::fromLatin1(column);
    const SqlValue v = _row.value(name);
    if (v.isNull())
        return std::nullopt;
    if (!v.isText())
        throw RowTypeError(name, QStringLiteral("text"));
    return v.text();
}

std::optional<double> RowReader::number(const char* column) const {
    const QString name = QString::fromLatin1(column);
    const SqlValue v = _row.value(name);
    if (v.isNull())
        return std::nullopt;
    if (v.isInteger())
        return static_cast<double>(v.integer());
    if (!v.isReal())
        throw RowTypeError(name, QStringLiteral("a number"));
    return v.real();
}

std::optional<qint64> RowReader::integer(const char* column) const {
    const QString name = QString::fromLatin1(column);
    const SqlValue v = _row.value(name);
    if (v.isNull())
        return std::nullopt;
    if (!v.isInteger())
        throw RowTypeError(name, QStringLiteral("an integer"));
    return v.integer();
}

std::optional<QString> RowReader::textFirst(const char* column, const char* fallbackColumn) const {
    const auto first = text(column);
    return first ? first : text(fallbackColumn);
}

std::optional<double> RowReader::numberFirst(const char* column, const char* fallbackColumn) const {
    const auto first = number(column);
    return first ? first : number(fallbackColumn);
}

void RowReader::checkText(std::initializer_list<const char*> columns) const {
    for (const char* column : columns)
        text(column);
}

void RowReader::checkNumbers(std::initializer_list<const char*> columns) const {
    for (const char* column : columns)
        number(column);
}

void RowReader::checkIntegers(std::initializer_list<const char*> columns) const {
    for (const char* column : columns)
        integer(column);
}

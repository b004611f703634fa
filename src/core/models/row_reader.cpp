/*
 * Reads single cells of a row as typed optionals for the models' fromMap methods. Each basic read
 * looks its column up from the shared position _next, returns nothing for a missing or NULL cell,
 * and otherwise checks the storage class. The fallback and check methods are built on these reads,
 * so they follow the same rules and throw the same errors.
 */
#include "core/models/row_reader.h"

#include "core/models/row_type_error.h"
#include "core/utils/number_format.h"

std::optional<QString> RowReader::idText(const char* column) const {
    const SqlValue* cell = _row.find(QLatin1StringView(column), _next);
    if (!cell || cell->isNull())
        return std::nullopt;
    const SqlValue& v = *cell;
    // A real id keeps the decimal form a number is shown in ("2.0"), not C's "%g".
    if (v.isReal())
        return NumberFormat::decimal(v.real());
    // Other values go through their text form, so a numeric id is accepted here where text() would
    // throw.
    return v.toText();
}

std::optional<QString> RowReader::text(const char* column) const {
    // Looked up without building a QString: the catalogue reads a dozen columns of every row.
    const SqlValue* cell = _row.find(QLatin1StringView(column), _next);
    if (!cell || cell->isNull())
        return std::nullopt;
    const SqlValue& v = *cell;
    if (!v.isText())
        throw RowTypeError(QString::fromLatin1(column), QStringLiteral("text"));
    return v.text();
}

std::optional<double> RowReader::number(const char* column) const {
    const SqlValue* cell = _row.find(QLatin1StringView(column), _next);
    if (!cell || cell->isNull())
        return std::nullopt;
    const SqlValue& v = *cell;
    // Integers are widened, so a price stored as 5 reads as 5.0; beyond 2^53 a double can't hold
    // every integer exactly.
    if (v.isInteger())
        return static_cast<double>(v.integer());
    if (!v.isReal())
        throw RowTypeError(QString::fromLatin1(column), QStringLiteral("a number"));
    return v.real();
}

std::optional<qint64> RowReader::integer(const char* column) const {
    const SqlValue* cell = _row.find(QLatin1StringView(column), _next);
    if (!cell || cell->isNull())
        return std::nullopt;
    const SqlValue& v = *cell;
    // A real is refused even when it is whole: 1.0 throws instead of becoming 1.
    if (!v.isInteger())
        throw RowTypeError(QString::fromLatin1(column), QStringLiteral("an integer"));
    return v.integer();
}

std::optional<QString> RowReader::textFirst(const char* column, const char* fallbackColumn) const {
    const auto first = text(column);
    // Just a missing or NULL cell leads to the fallback; an empty text is a value and is returned.
    return first ? first : text(fallbackColumn);
}

std::optional<double> RowReader::numberFirst(const char* column, const char* fallbackColumn) const {
    const auto first = number(column);
    // Tests whether a value is present, not its size, so a stored 0 wins over the fallback column.
    return first ? first : number(fallbackColumn);
}

void RowReader::checkText(std::initializer_list<const char*> columns) const {
    // The results are dropped on purpose; the calls are made for the exception a wrong type
    // raises.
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

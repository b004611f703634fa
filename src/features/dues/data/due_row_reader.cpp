/*
 * Reads single cells with NULL handled first: text gives no value, textOr its fallback and amount
 * 0, while other cells are converted.
 */
#include "features/dues/data/due_row_reader.h"

std::optional<QString> DueRowReader::text(const QString& column) const {
    const SqlValue cell = _row.value(column);
    if (cell.isNull())
        return std::nullopt;
    return cell.toText();
}

QString DueRowReader::textOr(const QString& column, const QString& fallback) const {
    return text(column).value_or(fallback);
}

double DueRowReader::amount(const QString& column) const {
    const SqlValue cell = _row.value(column);
    return cell.isNull() ? 0.0 : cell.toDouble();
}

/*
 * Builds the error message, such as Column "mrp" does not hold a number, and keeps the column
 * name.
 */
#include "core/models/row_type_error.h"

RowTypeError::RowTypeError(const QString& column, const QString& expected)
    : std::runtime_error(
          QStringLiteral("Column \"%1\" does not hold %2").arg(column, expected).toStdString()),
      _column(column) {}

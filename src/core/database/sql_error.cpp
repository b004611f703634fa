#include "core/database/sql_error.h"

#include <sqlite3.h>

SqlError::SqlError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), _message(message), _code(code) {}

bool SqlError::isConstraintViolation() const {
    // Extended result codes are on: the primary code is the low byte.
    return (_code & 0xff) == SQLITE_CONSTRAINT;
}

#include "core/database/sql_error.h"

SqlError::SqlError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), _message(message), _code(code) {}

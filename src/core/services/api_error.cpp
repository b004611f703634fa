/*
 * Stores the message as UTF-8, which message() decodes back again.
 */
#include "core/services/api_error.h"

ApiError::ApiError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), _kind(kind) {}

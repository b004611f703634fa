/*
 * Keeps the refusal's sentence both as what() text and as QString.
 */
#include "features/sales/data/sales_return_error.h"

SalesReturnError::SalesReturnError(const QString& message)
    : std::runtime_error(message.toStdString()), _message(message) {}

/*
 * Keeps the sentence both as the exception's what() text and as a QString.
 */
#include "features/purchase/data/purchase_error.h"

PurchaseError::PurchaseError(const QString& message)
    : std::runtime_error(message.toStdString()), _message(message) {}

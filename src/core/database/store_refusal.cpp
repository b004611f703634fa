/*
 * Keeps the sentence as UTF-8 for what() and unchanged for message().
 */
#include "core/database/store_refusal.h"

StoreRefusal::StoreRefusal(const QString& message)
    : std::runtime_error(message.toStdString()), _message(message) {}

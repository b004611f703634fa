/*
 * Keeps the sentence twice: as UTF-8 for what() and as the QString for message().
 */
#include "features/partnership/data/partner_transfer_error.h"

PartnerTransferError::PartnerTransferError(const QString& message)
    : std::runtime_error(message.toStdString()), _message(message) {}

#pragma once

#include "features/partnership/data/partner_business.h"

#include <QString>

class PartnerProvider;

// Transfers between businesses of one devcloud, made on the active device through the partnerships
// screens' state holder. Each action starts a push of its own; these wait for it, so the partner can
// pull the change at once.
namespace PartnerTransfers {
// The push an action started has ended and left nothing in the outbox.
void settle();
// The business named `name` as the partner search finds it; expects exactly one.
PartnerBusiness find(PartnerProvider& partners, const QString& name);
// Sends `quantity` of `batchId` (at cost 80, suggested price 110) to the business named `name` and
// waits for its push; the id of the transfer the outgoing list did not show before.
QString send(PartnerProvider& partners, const QString& name, const QString& batchId, double quantity);
} // namespace PartnerTransfers

/*
 * Composes the row's label from its two flags, giving four possible texts; the amounts play no
 * part.
 */
#include "core/models/nil_rated_supply_row.h"

QString NilRatedSupplyRow::description() const {
    return (interState ? QStringLiteral("Inter-State") : QStringLiteral("Intra-State")) +
           QStringLiteral(" supplies to ") +
           (registered ? QStringLiteral("registered") : QStringLiteral("unregistered")) +
           QStringLiteral(" persons");
}

#pragma once

#include <QString>

// A sale the return lists invoice by invoice among the large supplies to unregistered buyers: an
// inter-state invoice to a buyer without GSTIN whose value is above the limit of its date,
// ₹1,00,000 from 1 August 2024 and ₹2,50,000 before. Its lines are not part of the B2C groups, and
// a credit note on it is listed with the registered buyers' notes rather than netted in those groups.
namespace B2cLargeInvoice {
// An SQL truth value for the sale whose columns `alias` names (NULL, not large, when it is missing).
QString sql(const QString& alias);
} // namespace B2cLargeInvoice

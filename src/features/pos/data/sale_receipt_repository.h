#pragma once

#include "features/pos/data/sale_receipt.h"

#include <QString>

// Reads a written sale back as its receipt: the sale row, its live lines with their products' names,
// and the GST registration it was billed under (the active one when the sale names none).
class SaleReceiptRepository {
public:
    // `businessName` is the signed-in business, the seller's name when the registration gives none.
    // Throws SqlError on a failed read and std::invalid_argument for an unknown sale.
    SaleReceipt receiptFor(const QString& saleId, const QString& businessName) const;
};

#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `purchases`: a supplier's bill.
struct Purchase {
    std::optional<QString> id{};
    // The supplier's bill number.
    QString invoiceNumber{};
    QString purchaseDate{};
    // taxable_amount, else the older base_amount.
    double taxableAmount = 0;
    double totalAmount = 0;
    double taxAmount = 0;
    // The tax heads: CGST and SGST for a supplier in the shop's state, IGST otherwise.
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    QString status = QStringLiteral("pending");
    QString paymentMethod = QStringLiteral("cash");
    // The supplier's GSTIN as the bill was written with it.
    std::optional<QString> supplierGstin{};
    // What was paid on the bill; a row without it paid all but its due.
    double paidAmount = 0;
    // What is still owed to the supplier.
    double dueAmount = 0;

    // Throws RowTypeError when a column holds the wrong storage class.
    static Purchase fromMap(const RowMap& row);
};

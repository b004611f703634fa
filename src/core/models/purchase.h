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

    // Throws RowTypeError when a column holds the wrong storage class.
    static Purchase fromMap(const RowMap& row);
};

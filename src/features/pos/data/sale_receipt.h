#pragma once

#include "core/models/sale.h"

#include <QList>
#include <QString>

#include <optional>

// What a printed GST tax invoice of one sale shows: the seller as registered, the sale as written,
// its lines and what was paid and is still due.
struct SaleReceipt {
    struct Line {
        QString productName;
        std::optional<QString> hsnCode;
        double quantity = 0;
        double unitPrice = 0;
        double taxableValue = 0;
        double gstRate = 0;
        // CGST + SGST + IGST + cess of the line.
        double taxAmount = 0;
        double totalAmount = 0;
    };

    Sale sale;
    // "TAX_INVOICE", or "BILL_OF_SUPPLY" for a bill without tax.
    QString documentType;
    QString sellerName;
    // The registration's address with its state and PIN code, one text; none when it has none.
    std::optional<QString> sellerAddress;
    std::optional<QString> sellerGstin;
    // The sale's place of supply, else the registration's state; "-" when neither is known.
    QString placeOfSupply;
    QList<Line> lines;
    double discountAmount = 0;
    double paidAmount = 0;
    double dueAmount = 0;
};

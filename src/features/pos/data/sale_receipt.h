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
        // The product's unit (its abbreviation when the unit is known); empty when it has none.
        QString unit;
        double unitPrice = 0;
        double taxableValue = 0;
        double gstRate = 0;
        double cgstRate = 0;
        double cgstAmount = 0;
        double sgstRate = 0;
        double sgstAmount = 0;
        double igstRate = 0;
        double igstAmount = 0;
        double cessRate = 0;
        double cessAmount = 0;
        // CGST + SGST + IGST + cess of the line.
        double taxAmount = 0;
        double totalAmount = 0;
    };

    Sale sale;
    // "TAX_INVOICE", or "BILL_OF_SUPPLY" for a bill without tax.
    QString documentType;
    // Whether the sale was billed under a GST registration with a GSTIN: only then is it a tax invoice
    // (or a bill of supply); without one it is a plain bill.
    bool registeredSeller = false;
    QString sellerName;
    // The registration's address with its state and PIN code, one text; none when it has none.
    std::optional<QString> sellerAddress;
    std::optional<QString> sellerGstin;
    // The buyer's address as the customer record holds it, for a registered buyer (one with a GSTIN).
    std::optional<QString> buyerAddress;
    // As SaleBilling gives it: none on a cash memo to a buyer without a state of their own.
    std::optional<QString> placeOfSupply;
    QList<Line> lines;
    double discountAmount = 0;
    double paidAmount = 0;
    double dueAmount = 0;
};

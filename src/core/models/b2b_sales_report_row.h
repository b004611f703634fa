#pragma once

#include <QString>

#include <optional>

// One GST rate of a sale invoice to a buyer with GSTIN: an invoice of several rates has a row for
// each, its number, date, buyer, place of supply and value repeated on every one.
struct B2bSalesReportRow {
    QString invoiceNumber{};
    // As stored (yyyy-MM-dd).
    QString saleDate{};
    QString customerGstin{};
    QString customerName{};
    // Absent (not empty) when the sale carries no place of supply.
    std::optional<QString> placeOfSupplyStateName{};
    // The whole invoice's value.
    double invoiceValue = 0;
    // This rate's lines, summed.
    double taxableAmount = 0;
    double gstRate = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
};

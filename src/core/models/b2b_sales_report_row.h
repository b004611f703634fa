#pragma once

#include <QString>

#include <optional>

// One sale invoice to a buyer with GSTIN.
struct B2bSalesReportRow {
    QString invoiceNumber{};
    // As stored (yyyy-MM-dd).
    QString saleDate{};
    QString customerGstin{};
    QString customerName{};
    // Absent (not empty) when the sale carries no place of supply.
    std::optional<QString> placeOfSupplyStateName{};
    double invoiceValue = 0;
    double taxableAmount = 0;
    // The highest GST rate among the invoice's lines.
    double maxGstRate = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
};

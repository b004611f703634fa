#pragma once

#include <QString>

#include <optional>

// One group of sales to buyers without GSTIN, by place of supply, supply type and rate.
struct B2cSalesReportRow {
    // Absent (not empty) when the sales carry no place of supply.
    std::optional<QString> placeOfSupplyStateName{};
    // The stored text, "INTRA_STATE" or "INTER_STATE".
    QString supplyType{};
    double gstRate = 0;
    // Unit price times quantity, summed.
    double grossAmount = 0;
    double taxableValue = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double totalValue = 0;
    // Distinct sales in the group.
    qint64 invoiceCount = 0;
};

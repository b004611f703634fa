#pragma once

#include <QString>

#include <optional>

// One GST rate of a large inter-state invoice to a buyer without GSTIN (see B2cLargeInvoice): an
// invoice of several rates has a row for each, its number, date, value and place of supply repeated.
struct B2cLargeReportRow {
    QString invoiceNumber{};
    // As stored (yyyy-MM-dd).
    QString saleDate{};
    // The whole invoice's value.
    double invoiceValue = 0;
    // Absent (not empty) when the sale carries no place of supply.
    std::optional<QString> placeOfSupplyStateName{};
    double gstRate = 0;
    // This rate's lines, summed.
    double taxableValue = 0;
    double igstAmount = 0;
    double cessAmount = 0;
};

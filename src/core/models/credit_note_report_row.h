#pragma once

#include <QString>

#include <optional>

// One GST rate of a credit note issued on a sale: its lines of that rate, summed.
struct CreditNoteReportRow {
    QString noteNumber{};
    // As stored (yyyy-MM-dd).
    QString noteDate{};
    QString originalInvoiceNumber{};
    std::optional<QString> originalInvoiceDate{};
    // The note's buyer GSTIN, else its sale's; absent when neither has one (blanks are none): the
    // note is to an unregistered buyer.
    std::optional<QString> customerGstin{};
    QString customerName{};
    std::optional<QString> placeOfSupplyStateName{};
    double gstRate = 0;
    double taxableValue = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    // The whole note's value.
    double noteValue = 0;

    bool registered() const { return customerGstin.has_value(); }
};

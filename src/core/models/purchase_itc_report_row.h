#pragma once

#include <QString>

#include <optional>

// One purchase line of the input-tax-credit register. The texts are those of the line's purchase and
// may be absent on old rows.
struct PurchaseItcReportRow {
    std::optional<QString> supplierName{};
    std::optional<QString> supplierGstin{};
    std::optional<QString> invoiceNumber{};
    std::optional<QString> purchaseDate{};
    std::optional<QString> hsnCode{};
    double taxableValue = 0;
    double gstRate = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    // The stored eligibility text; absent counts as eligible.
    std::optional<QString> itcEligibility{};
    // The claimable credit per head: the line's stored credit (else its tax) when eligible, else 0.
    double eligibleCgst = 0;
    double eligibleSgst = 0;
    double eligibleIgst = 0;
    double eligibleCess = 0;
    // The four heads added in this order and rounded to two decimals.
    double totalEligibleItc = 0;
};

#pragma once

#include "core/enums/supply_type.h"

#include <QString>

#include <optional>

class RowMap;

// One row of `sales`: a GST invoice or bill of supply.
struct Sale {
    std::optional<QString> id{};
    QString invoiceNumber{};
    QString saleDate{};
    std::optional<QString> gstRegistrationId{};
    SupplyType supplyType{};
    std::optional<QString> placeOfSupplyStateCode{};
    std::optional<QString> placeOfSupplyStateName{};
    std::optional<QString> customerGstin{};
    std::optional<QString> customerNameSnapshot{};
    std::optional<QString> customerStateCode{};
    std::optional<QString> customerStateName{};
    // 1 = reverse charge applies.
    qint64 reverseCharge = 0;
    // taxable_amount, else the older base_amount.
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double roundOff = 0;
    // The bill's discount, the sum of its lines' shares.
    double discountAmount = 0;
    double totalAmount = 0;
    std::optional<QString> currencySymbol{};
    double taxAmount = 0;
    QString paymentMethod = QStringLiteral("cash");
    // What was paid at the till; a row without it paid all but its due.
    double paidAmount = 0;
    // What the bill left to be paid later (a part-payment's rest).
    double dueAmount = 0;

    // Throws RowTypeError when a column holds the wrong storage class.
    static Sale fromMap(const RowMap& row);
};

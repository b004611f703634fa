#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `sales_returns`: a credit note.
struct SalesReturn {
    std::optional<QString> id{};
    QString returnNumber{};
    QString returnDate{};
    std::optional<QString> condition{};
    double totalAmount = 0;
    // base_amount, else taxable_amount (the opposite preference of sales).
    double baseAmount = 0;
    double taxAmount = 0;
    QString status = QStringLiteral("pending");
    std::optional<QString> remarks{};

    // Throws RowTypeError when a column holds the wrong storage class.
    static SalesReturn fromMap(const RowMap& row);
};

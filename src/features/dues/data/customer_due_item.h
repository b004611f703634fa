#pragma once

#include <QString>

#include <optional>

class RowMap;

// One open sale invoice as the dues screen lists it.
struct CustomerDueItem {
    QString sale_id{};
    QString invoice_number{};
    QString sale_date{};
    QString customer_name = QStringLiteral("Walk-in Customer");
    std::optional<QString> customer_phone{};
    double total_amount = 0;
    double paid_amount = 0;
    double due_amount = 0;
    QString payment_status = QStringLiteral("unpaid");

    // From a row of the customer dues query; NULLs take the defaults above. Any stored value is read
    // in its text form for the texts, and an integer amount as a real.
    static CustomerDueItem fromMap(const RowMap& row);
};

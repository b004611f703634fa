#pragma once

#include <QString>

#include <optional>

class RowMap;

// One open purchase bill as the dues screen lists it.
struct SupplierDueItem {
    QString purchase_id{};
    QString invoice_number{};
    QString purchase_date{};
    QString supplier_name = QStringLiteral("Unknown Supplier");
    std::optional<QString> supplier_phone{};
    double total_amount = 0;
    double paid_amount = 0;
    double due_amount = 0;
    QString payment_status = QStringLiteral("unpaid");

    // From a row of the supplier dues query, read the way CustomerDueItem::fromMap reads its row.
    static SupplierDueItem fromMap(const RowMap& row);
};

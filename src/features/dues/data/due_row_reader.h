#pragma once

#include "core/database/row_map.h"

#include <QString>

#include <optional>

// Lenient reads of a dues query row: a text column takes the text form of whatever the cell holds
// and an amount any number, so a row the cloud sent with another storage class still lists.
class DueRowReader {
public:
    explicit DueRowReader(const RowMap& row) : _row(row) {}

    std::optional<QString> text(const QString& column) const;
    QString textOr(const QString& column, const QString& fallback) const;
    double amount(const QString& column) const;

    // The amounts and the payment status that a customer's and a supplier's due both end with; a NULL
    // status keeps the item's default.
    template <typename Item> void readAmounts(Item& item) const {
        item.total_amount = amount(QStringLiteral("total_amount"));
        item.paid_amount = amount(QStringLiteral("paid_amount"));
        item.due_amount = amount(QStringLiteral("due_amount"));
        item.payment_status = textOr(QStringLiteral("payment_status"), item.payment_status);
    }

private:
    const RowMap& _row;
};

#pragma once

#include "features/purchase/data/purchase_draft_item.h"

#include <QList>
#include <QString>

#include <optional>

// What the entry form hands over to record one bill. There is no due amount to give: the due is
// always what the paid amount leaves of the total, so a bill's paid and due can never disagree.
struct NewPurchase {
    QString supplierId;
    QList<PurchaseDraftItem> items;
    // "cash", "bank" or "credit"; a credit bill is wholly due.
    QString paymentMethod;
    QString currencySymbol;
    // None, negative or above the total means the whole total was paid.
    std::optional<double> paidAmount;
    // The supplier's bill number; when none or blank, the day's next "PUR-" number.
    std::optional<QString> invoiceNumber;
};

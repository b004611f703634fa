#pragma once

#include "core/models/purchase.h"
#include "features/purchase/data/purchase_item_with_product.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One listed bill: its header, the supplier's name as the bill shows it, and its live lines in the
// order they were written, each with its product's name and batch number.
struct PurchaseWithDetails {
    Purchase purchase;
    QString supplierName;
    QList<PurchaseItemWithProduct> items;
};

Q_DECLARE_METATYPE(PurchaseWithDetails)

#pragma once

#include "core/models/sale.h"
#include "features/sales/data/sale_item_with_product.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One listed sale invoice: its header, the customer's name as the invoice shows it and its live lines
// whose product still exists.
struct SaleWithDetails {
    Sale sale;
    QString customerName;
    QList<SaleItemWithProduct> items;
};

Q_DECLARE_METATYPE(SaleWithDetails)

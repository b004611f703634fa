#pragma once

#include "core/models/sale.h"
#include "features/sales/data/sale_item_with_product.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One opened sale invoice: its record, the customer's name as the invoice shows it and its live lines
// whose product still exists.
struct SaleWithDetails {
    Sale sale;
    QString customerName;
    // The customer's name as the customers list holds it now ("" without a customer), which the
    // search looks into besides the name stored with the sale.
    QString currentCustomerName;
    QList<SaleItemWithProduct> items;
};

Q_DECLARE_METATYPE(SaleWithDetails)

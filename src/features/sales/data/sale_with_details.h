#pragma once

#include "core/models/sale.h"
#include "features/sales/data/sale_item_with_product.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One listed sale invoice: its header, the customer's name as the invoice shows it and the number of
// its live lines whose product still exists. The lines themselves are read when the invoice is opened.
struct SaleWithDetails {
    Sale sale;
    QString customerName;
    // The customer's name as the customers list holds it now ("" without a customer), which the
    // search looks into besides the name stored with the sale.
    QString currentCustomerName;
    int itemCount = 0;
    // Filled for an opened invoice only: a year's lines held with the list would cost more memory
    // and reading time than the rest of it.
    QList<SaleItemWithProduct> items;
};

Q_DECLARE_METATYPE(SaleWithDetails)

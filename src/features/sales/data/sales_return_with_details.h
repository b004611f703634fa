#pragma once

#include "core/models/sales_return.h"
#include "features/sales/data/sales_return_item_with_product.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One listed credit note: its header, the invoice it credits ("INV-N/A" when neither the note nor the
// sale names one), the customer's name and its live lines.
struct SalesReturnWithDetails {
    SalesReturn salesReturn;
    QString resolvedOriginalInvoice;
    QString customerName;
    QList<SalesReturnItemWithProduct> items;
};

Q_DECLARE_METATYPE(SalesReturnWithDetails)

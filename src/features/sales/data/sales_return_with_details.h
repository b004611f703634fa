#pragma once

#include "core/models/sales_return.h"
#include "features/sales/data/sales_return_item_with_product.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One listed credit note: its header, the invoice it credits ("INV-N/A" when neither the note nor the
// sale names one), the customer's name and its live lines.
struct SalesReturnWithDetails {
    SalesReturn salesReturn;
    QString resolvedOriginalInvoice;
    QString customerName;
    // The texts the search looks into, those present: both numbers of the note, the invoice numbers
    // of the note and of its sale, and the customer's current and stored names.
    QStringList searchTexts;
    QList<SalesReturnItemWithProduct> items;
};

Q_DECLARE_METATYPE(SalesReturnWithDetails)

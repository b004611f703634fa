#pragma once

#include "core/models/sale_item.h"

#include <QString>

// One line to take back from a sale: the sold line, how many units and in what state. Its amounts
// are the sold line's scaled by the returned share of its quantity, each rounded on its own, so a
// line returned in parts adds up to what was sold (33.33 + 66.67 = 100.00).
struct SalesReturnDraftItem {
    SaleItem saleItem;
    double quantity = 0;
    // "good" restocks; "damaged" or "defective" (any case, any blanks around) does not.
    QString condition = QStringLiteral("good");

    // The returned share of the sold quantity; 0 when the sold line has no quantity.
    double ratio() const;
    // Without a sold quantity to share by, the unit price times the returned units.
    double taxableValue() const;
    double cgstAmount() const;
    double sgstAmount() const;
    double igstAmount() const;
    double cessAmount() const;
    // The sum of the four rounded taxes.
    double taxAmount() const;
};

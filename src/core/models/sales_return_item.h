#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `sales_return_items`: a returned line.
struct SalesReturnItem {
    double quantity = 0;
    double unitPrice = 0;
    double subtotal = 0;
    QString condition = QStringLiteral("good");

    // Throws RowTypeError when a column holds the wrong storage class.
    static SalesReturnItem fromMap(const RowMap& row);
};

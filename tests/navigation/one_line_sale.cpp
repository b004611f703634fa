/*
 * Fills a sale and its single line by hand, leaving unassigned fields, such as any totals, as
 * constructed.
 */
#include "navigation/one_line_sale.h"

SaleWithDetails oneLineSale() {
    SaleWithDetails sale;
    sale.sale.id = QStringLiteral("S1");
    sale.sale.invoiceNumber = QStringLiteral("INV-1");
    SaleItemWithProduct line;
    line.item.id = QStringLiteral("L1");
    line.item.productId = QStringLiteral("P1");
    line.item.quantity = 3;
    line.item.unitPrice = 50;
    // Written out, not computed: 3 × 50 = 150, so change it with quantity or price.
    line.item.subtotal = 150;
    line.productName = QStringLiteral("Green Tea 100g");
    sale.items = {line};
    return sale;
}

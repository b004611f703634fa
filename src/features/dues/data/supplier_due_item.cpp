/*
 * Turns a supplier dues row into an item through DueRowReader. The supplier's name falls back to
 * the item's own default, a NULL phone stays unset, and the amounts and status go through the
 * shared readAmounts.
 */
#include "features/dues/data/supplier_due_item.h"

#include "features/dues/data/due_row_reader.h"

SupplierDueItem SupplierDueItem::fromMap(const RowMap& row) {
    const DueRowReader r(row);
    SupplierDueItem item;
    item.purchase_id = r.textOr(QStringLiteral("purchase_id"), QString());
    item.invoice_number = r.textOr(QStringLiteral("invoice_number"), QString());
    item.purchase_date = r.textOr(QStringLiteral("purchase_date"), QString());
    item.supplier_name = r.textOr(QStringLiteral("supplier_name"), item.supplier_name);
    item.supplier_phone = r.text(QStringLiteral("supplier_phone"));
    r.readAmounts(item);
    return item;
}

/*
 * Turns a dues query row into an item through DueRowReader. The name passes the item's own default
 * as the fallback, and the phone stays unset when NULL, unlike the other texts, which become
 * empty.
 */
#include "features/dues/data/customer_due_item.h"

#include "features/dues/data/due_row_reader.h"

CustomerDueItem CustomerDueItem::fromMap(const RowMap& row) {
    const DueRowReader r(row);
    CustomerDueItem item;
    item.sale_id = r.textOr(QStringLiteral("sale_id"), QString());
    item.invoice_number = r.textOr(QStringLiteral("invoice_number"), QString());
    item.sale_date = r.textOr(QStringLiteral("sale_date"), QString());
    item.customer_name = r.textOr(QStringLiteral("customer_name"), item.customer_name);
    item.customer_phone = r.text(QStringLiteral("customer_phone"));
    r.readAmounts(item);
    return item;
}

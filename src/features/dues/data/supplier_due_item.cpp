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
    item.total_amount = r.amount(QStringLiteral("total_amount"));
    item.paid_amount = r.amount(QStringLiteral("paid_amount"));
    item.due_amount = r.amount(QStringLiteral("due_amount"));
    item.payment_status = r.textOr(QStringLiteral("payment_status"), item.payment_status);
    return item;
}

#pragma once

#include "core/widgets/data_table.h"

class RowActionsDelegate;
class SalesInvoiceTableModel;

// The invoices as a table: number, date, customer, items, taxable, tax, total, mode and the view and
// return actions (a fixed 90 pixels). A click elsewhere on a row, or Enter, views it.
class SalesInvoicesDesktopTable : public DataTable {
    Q_OBJECT
public:
    static const QString viewKey;
    static const QString returnKey;

    explicit SalesInvoicesDesktopTable(SalesInvoiceTableModel* invoices, QWidget* parent = nullptr);

    RowActionsDelegate* actions() const { return _actions; }

signals:
    void viewRequested(const QString& saleId);
    void returnRequested(const QString& saleId);

private:
    RowActionsDelegate* _actions;
};

#pragma once

#include "core/widgets/data_table.h"

class SalesReturnTableModel;

// The credit notes as a table: number, date, the invoice in the accent colour, customer, the line
// count, the refund and the status. Rows do not react to clicks; the lines show on the cards only.
class SalesReturnsDesktopTable : public DataTable {
    Q_OBJECT
public:
    explicit SalesReturnsDesktopTable(SalesReturnTableModel* returns, QWidget* parent = nullptr);
};

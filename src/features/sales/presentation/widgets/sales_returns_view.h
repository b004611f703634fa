#pragma once

#include "features/sales/presentation/widgets/sales_history_view.h"

class SalesReturnsDesktopTable;
class SalesReturnsKpiSummary;

// The returns tab: title and refresh, the figures, the search the invoices tab shares, and the credit
// notes as a table from 900 pixels of width or as expandable cards (with their lines) below.
class SalesReturnsView : public SalesHistoryView {
    Q_OBJECT
public:
    explicit SalesReturnsView(SalesProvider& sales, QWidget* parent = nullptr);

    SalesReturnsKpiSummary* kpis() const { return _kpis; }
    SalesReturnsDesktopTable* table() const { return _table; }

    void follow(const QString& symbol);

private:
    SalesReturnsView(SalesProvider& sales, SalesReturnsKpiSummary* kpis, SalesReturnsDesktopTable* table,
                     QWidget* parent);

    SalesReturnsKpiSummary* _kpis;
    SalesReturnsDesktopTable* _table;
};

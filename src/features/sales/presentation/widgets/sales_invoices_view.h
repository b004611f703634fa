#pragma once

#include "features/sales/presentation/widgets/sales_history_view.h"

class ChipRow;
class SalesInvoicesDesktopTable;
class SalesKpiSummary;

// The invoices tab: title and refresh, the figures, the search, the payment chips and the invoices as
// a table from 900 pixels of width or as expandable cards below. Viewing and returning are asked of
// the owner by signal, with the sale's id.
class SalesInvoicesView : public SalesHistoryView {
    Q_OBJECT
public:
    explicit SalesInvoicesView(SalesProvider& sales, QWidget* parent = nullptr);

    SalesKpiSummary* kpis() const { return _kpis; }
    ChipRow* chips() const { return _chips; }
    SalesInvoicesDesktopTable* table() const { return _table; }

    // Shows the holder's state; the figures in `symbol`, the setting's currency.
    void follow(const QString& symbol);

signals:
    void viewRequested(const QString& saleId);
    void returnRequested(const QString& saleId);

private:
    SalesInvoicesView(SalesProvider& sales, SalesKpiSummary* kpis, SalesInvoicesDesktopTable* table,
                      QWidget* parent);

    SalesKpiSummary* _kpis;
    SalesInvoicesDesktopTable* _table;
    ChipRow* _chips;
};

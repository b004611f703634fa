#pragma once

#include <QWidget>

class CardListView;
class ChipRow;
class ListPageFrame;
class QToolButton;
class SalesInvoicesDesktopTable;
class SalesKpiSummary;
class SalesProvider;
class SearchField;

// The invoices tab: title and refresh, the figures, the search, the payment chips and the invoices as
// a table from 900 pixels of width or as expandable cards below. Viewing and returning are asked of
// the owner by signal, with the sale's id.
class SalesInvoicesView : public QWidget {
    Q_OBJECT
public:
    explicit SalesInvoicesView(SalesProvider& sales, QWidget* parent = nullptr);

    ListPageFrame* frame() const { return _frame; }
    SalesKpiSummary* kpis() const { return _kpis; }
    SearchField* searchField() const { return _search; }
    ChipRow* chips() const { return _chips; }
    QToolButton* refreshButton() const { return _refresh; }
    SalesInvoicesDesktopTable* table() const { return _table; }
    CardListView* cards() const { return _cards; }

    // Shows the holder's state; the figures in `symbol`, the setting's currency.
    void follow(const QString& symbol);

signals:
    void viewRequested(const QString& saleId);
    void returnRequested(const QString& saleId);

private:
    SalesProvider& _sales;
    ListPageFrame* _frame;
    SalesKpiSummary* _kpis;
    SearchField* _search;
    ChipRow* _chips;
    QToolButton* _refresh;
    SalesInvoicesDesktopTable* _table;
    CardListView* _cards;
};

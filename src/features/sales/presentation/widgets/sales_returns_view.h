#pragma once

#include <QWidget>

class CardListView;
class ListPageFrame;
class QToolButton;
class SalesProvider;
class SalesReturnsDesktopTable;
class SalesReturnsKpiSummary;
class SearchField;

// The returns tab: title and refresh, the figures, the search the invoices tab shares, and the credit
// notes as a table from 900 pixels of width or as expandable cards (with their lines) below.
class SalesReturnsView : public QWidget {
    Q_OBJECT
public:
    explicit SalesReturnsView(SalesProvider& sales, QWidget* parent = nullptr);

    ListPageFrame* frame() const { return _frame; }
    SalesReturnsKpiSummary* kpis() const { return _kpis; }
    SearchField* searchField() const { return _search; }
    QToolButton* refreshButton() const { return _refresh; }
    SalesReturnsDesktopTable* table() const { return _table; }
    CardListView* cards() const { return _cards; }

    void follow(const QString& symbol);

private:
    SalesProvider& _sales;
    ListPageFrame* _frame;
    SalesReturnsKpiSummary* _kpis;
    SearchField* _search;
    QToolButton* _refresh;
    SalesReturnsDesktopTable* _table;
    CardListView* _cards;
};

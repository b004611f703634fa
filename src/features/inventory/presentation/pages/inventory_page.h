#pragma once

#include <QWidget>

class CardListView;
class InventoryDesktopTable;
class InventoryHeader;
class InventoryKpiSummary;
class InventoryProvider;
class ListPageFrame;
class StockAdjustmentDialog;

// "/inventory": the stock movement log with its four figures, the search, "Adjust Stock" and the
// type chips, and the movements as a table from 900 pixels of width or as cards below. The page keeps
// no state: it follows the state holder (loading, its error text, the empty view or the list), whose
// figures keep the last list while a load runs.
class InventoryPage : public QWidget {
    Q_OBJECT
public:
    explicit InventoryPage(QWidget* parent = nullptr);

    ListPageFrame* frame() const { return _frame; }
    InventoryKpiSummary* kpis() const { return _kpis; }
    InventoryHeader* header() const { return _header; }
    InventoryDesktopTable* table() const { return _table; }
    CardListView* cards() const { return _cards; }

    // Opens the adjustment dialog over the page; answers it for a caller that drives it.
    StockAdjustmentDialog* showAdjustmentDialog();

private:
    void follow();

    InventoryProvider& _inventory;
    ListPageFrame* _frame;
    InventoryKpiSummary* _kpis;
    InventoryHeader* _header;
    InventoryDesktopTable* _table;
    CardListView* _cards;
};

#pragma once

#include <QWidget>

class CardListView;
class DataTable;
class DuesProvider;
class KpiCard;
class ListPageFrame;
class QStackedWidget;
class QToolButton;
class SearchField;
class SettingsProvider;
class TabBarWithCounts;
struct DueRow;

// "/dues": what customers owe and what the shop owes suppliers, with the net of the two, and the open
// bills of each side on two tabs (a table from 900 pixels of width, cards below) with their "Collect"
// and "Pay Due" actions. Built once; every figure and list is set in place when DuesProvider changes.
// Each time the page is shown it reloads the dues after its first frame, so a bill written elsewhere
// is never missing. A settlement's success message is shown through the page, which outlives the
// reload.
class DuesPage : public QWidget {
    Q_OBJECT
public:
    explicit DuesPage(QWidget* parent = nullptr);

    ListPageFrame* frame() const { return _frame; }
    KpiCard* receivablesCard() const { return _receivables; }
    KpiCard* payablesCard() const { return _payables; }
    KpiCard* netCard() const { return _net; }
    SearchField* searchField() const { return _search; }
    TabBarWithCounts* tabBar() const { return _tabs; }
    QToolButton* refreshButton() const { return _refresh; }
    // The table and the cards of a tab (0: customers, 1: suppliers).
    DataTable* table(int tab) const;
    CardListView* cards(int tab) const;

    // The net card's value: the amount with its sign as the card's title reads it, the payable in
    // parentheses ("₹ 150.00" or "(₹ 150.00)").
    static QString netText(const QString& symbol, double receivables, double payables);

private:
    void render();
    void renderFigures();
    void settle(bool customer, const QString& billId);

    DuesProvider& _dues;
    SettingsProvider& _settings;
    ListPageFrame* _frame;
    KpiCard* _receivables;
    KpiCard* _payables;
    KpiCard* _net;
    SearchField* _search;
    TabBarWithCounts* _tabs;
    QToolButton* _refresh;
    QStackedWidget* _wide;
    QStackedWidget* _narrow;
    QList<DataTable*> _tables;
    QList<CardListView*> _cardLists;
};

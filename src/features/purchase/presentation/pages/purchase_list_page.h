#pragma once

#include <QWidget>

class CardListView;
class ChipRow;
class DataTable;
class KpiCard;
class ListPageFrame;
class PurchaseFormDialog;
class PurchaseItemsDialog;
class PurchaseProvider;
class QBoxLayout;
class QPushButton;
class QToolButton;
class SearchField;
class SettingsProvider;

// "/purchases": the figures of the listed bills, the search, "Record Purchase Bill", the status chips
// and the bills themselves on PurchaseProvider's model: a table from 900 pixels of width, where a row
// opens its lines, and expandable cards below. Built once and set in place. Each time it is shown it
// reloads the bills after its first frame.
class PurchaseListPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchRowWidth = 650;

    explicit PurchaseListPage(QWidget* parent = nullptr);

    ListPageFrame* frame() const { return _frame; }
    KpiCard* totalCard() const { return _total; }
    KpiCard* billsCard() const { return _bills; }
    KpiCard* completedCard() const { return _completed; }
    KpiCard* pendingCard() const { return _pending; }
    SearchField* searchField() const { return _search; }
    QPushButton* recordButton() const { return _record; }
    QToolButton* refreshButton() const { return _refresh; }
    ChipRow* statusChips() const { return _chips; }
    DataTable* table() const { return _table; }
    CardListView* cards() const { return _cards; }
    // True while the search field and the button share one row.
    bool searchRowIsOneLine() const;

    // Opens the entry form for a new bill.
    PurchaseFormDialog* showPurchaseDialog();
    // Opens the lines of the listed bill with this id.
    PurchaseItemsDialog* showItemsDialog(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void renderFigures();
    void arrangeSearchRow(int width);

    PurchaseProvider& _purchases;
    SettingsProvider& _settings;
    ListPageFrame* _frame;
    KpiCard* _total;
    KpiCard* _bills;
    KpiCard* _completed;
    KpiCard* _pending;
    QWidget* _top;
    QBoxLayout* _searchRow;
    SearchField* _search;
    QPushButton* _record;
    QToolButton* _refresh;
    ChipRow* _chips;
    DataTable* _table;
    CardListView* _cards;
};

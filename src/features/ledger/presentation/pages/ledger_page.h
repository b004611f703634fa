#pragma once

#include <QWidget>

class CardListView;
class ChipRow;
class DataTable;
class KpiCard;
class LedgerProvider;
class ListPageFrame;
class QPushButton;
class SearchField;
class SettingsProvider;

// "/ledger": the totals of the listed lines, the search, "Post Voucher", one chip per account and
// the lines themselves (a table from 900 pixels of width, cards below) on LedgerProvider's model, so
// a ledger of any length scrolls without a widget per line. Built once and set in place. Each time
// the page is shown it reloads the ledger after its first frame, so lines that purchases,
// settlements and returns wrote since are never missing.
class LedgerPage : public QWidget {
    Q_OBJECT
public:
    explicit LedgerPage(QWidget* parent = nullptr);

    ListPageFrame* frame() const { return _frame; }
    KpiCard* debitsCard() const { return _debits; }
    KpiCard* creditsCard() const { return _credits; }
    KpiCard* netCard() const { return _net; }
    SearchField* searchField() const { return _search; }
    QPushButton* postVoucherButton() const { return _postVoucher; }
    ChipRow* accountChips() const { return _chips; }
    DataTable* table() const { return _table; }
    CardListView* cards() const { return _cards; }

private:
    void render();
    void renderTotals();
    void openVoucher();

    LedgerProvider& _ledger;
    SettingsProvider& _settings;
    ListPageFrame* _frame;
    KpiCard* _debits;
    KpiCard* _credits;
    KpiCard* _net;
    SearchField* _search;
    QPushButton* _postVoucher;
    ChipRow* _chips;
    DataTable* _table;
    CardListView* _cards;
};

#pragma once

#include <QString>
#include <QWidget>

class CardListView;
class ListPageFrame;
class QToolButton;
class SalesProvider;
class SearchField;

// The frame the invoices and returns tabs share: a ListPageFrame with the tab's title and refresh,
// its figures over the search both tabs share, and its records as a table from 900 pixels of width or
// as expandable cards below. Refresh and "Retry" load the sales again.
class SalesHistoryView : public QWidget {
    Q_OBJECT
public:
    ListPageFrame* frame() const { return _frame; }
    SearchField* searchField() const { return _search; }
    QToolButton* refreshButton() const { return _refresh; }
    CardListView* cards() const { return _cards; }

protected:
    struct Texts {
        QString title;
        QString line;
        QString refreshTip;
        QString searchHint;
        QString emptyIcon;
        QString emptyTitle;
        QString emptySubtitle;
        QString loading;
    };

    // The view takes ownership of the figures, the table and the cards.
    SalesHistoryView(SalesProvider& sales, const Texts& texts, QWidget* kpis, QWidget* table,
                     CardListView* cards, QWidget* parent);

    // Shows the loading state while the holder loads, and answers whether it does (the figures wait).
    bool followLoading();
    // The error, the empty state when the tab has no records, or the records.
    void followOutcome(bool empty);

    SalesProvider& _sales;

private:
    ListPageFrame* _frame;
    SearchField* _search;
    QToolButton* _refresh;
    CardListView* _cards;
};

/*
 * Puts the returns tab together on the history view: the figures, a desktop table and a card list,
 * the last two over the provider's returnModel(). Unlike the invoices tab it offers no row actions
 * and has no signals of its own. follow() brings the provider's totals into the figures and tells
 * the base class whether there is anything to show.
 */
#include "features/sales/presentation/widgets/sales_returns_view.h"

#include "core/widgets/card_list_view.h"
#include "core/widgets/search_field.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/sales/presentation/widgets/sales_return_card_delegate.h"
#include "features/sales/presentation/widgets/sales_returns_desktop_table.h"
#include "features/sales/presentation/widgets/sales_returns_kpi_summary.h"

SalesReturnsView::SalesReturnsView(SalesProvider& sales, QWidget* parent)
    : SalesReturnsView(sales, new SalesReturnsKpiSummary, new SalesReturnsDesktopTable(sales.returnModel()),
                       parent) {}

// Takes the figures and the table ready-made, because the base constructor needs them before _kpis
// and _table can be set.
SalesReturnsView::SalesReturnsView(SalesProvider& sales, SalesReturnsKpiSummary* kpis,
                                   SalesReturnsDesktopTable* table, QWidget* parent)
    : SalesHistoryView(sales,
                       {QStringLiteral("Sales Returns & Refunds"),
                        QStringLiteral("View returned items, restocked batches, and refund audit details"),
                        QStringLiteral("Refresh Sales Returns"),
                        // Remarks are not searched, so the hint does not offer them.
                        QStringLiteral("Search returns by return number, invoice, customer..."),
                        QStringLiteral("assignment_return"), QStringLiteral("No sales return records found"),
                        QStringLiteral("Customer returns processed from sales invoices will appear here."),
                        QStringLiteral("Loading sales returns...")},
                       kpis, table, new CardListView(SalesReturnCardDelegate::cardLayout()), parent),
      _kpis(kpis), _table(table) {
    setObjectName(QStringLiteral("sales_returns_view"));
    searchField()->setObjectName(QStringLiteral("sales_returns_search"));
    // Without this-> the name would mean the variable being declared, not the function.
    CardListView* cards = this->cards();
    cards->setObjectName(QStringLiteral("sales_return_cards"));
    cards->setCardDelegate(new SalesReturnCardDelegate(cards));
    cards->setModel(sales.returnModel());
}

void SalesReturnsView::follow(const QString& symbol) {
    // While the base class reports loading, the figures and the outcome are left as they are.
    // Afterwards a count of zero is what tells followOutcome() that the list is empty.
    if (followLoading())
        return;
    _kpis->setFigures(symbol, _sales.totalSalesReturnsAmount(), _sales.totalSalesReturnsCount(),
                      _sales.totalRestockedItemsCount(), _sales.totalDamagedItemsCount());
    followOutcome(_sales.totalSalesReturnsCount() == 0);
}

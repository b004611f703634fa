#include "features/sales/presentation/widgets/sales_returns_view.h"

#include "core/widgets/app_empty_state.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/search_field.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/sales/presentation/widgets/sales_page_header.h"
#include "features/sales/presentation/widgets/sales_return_card_delegate.h"
#include "features/sales/presentation/widgets/sales_returns_desktop_table.h"
#include "features/sales/presentation/widgets/sales_returns_kpi_summary.h"

#include <QToolButton>
#include <QVBoxLayout>

SalesReturnsView::SalesReturnsView(SalesProvider& sales, QWidget* parent)
    : QWidget(parent), _sales(sales), _frame(new ListPageFrame(this)), _kpis(new SalesReturnsKpiSummary),
      // Remarks are not searched, so the hint does not offer them.
      _search(new SearchField(QStringLiteral("Search returns by return number, invoice, customer..."))),
      _table(new SalesReturnsDesktopTable(sales.returnModel())),
      _cards(new CardListView(SalesReturnCardDelegate::cardLayout())) {
    setObjectName(QStringLiteral("sales_returns_view"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto* header = new SalesPageHeader(
        QStringLiteral("Sales Returns & Refunds"),
        QStringLiteral("View returned items, restocked batches, and refund audit details"),
        QStringLiteral("Refresh Sales Returns"));
    _refresh = header->refreshButton();
    connect(_refresh, &QToolButton::clicked, this, [this] { _sales.loadSales(); });
    _frame->setHeader(header);

    auto* top = new QWidget;
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(_kpis);
    _search->setObjectName(QStringLiteral("sales_returns_search"));
    _search->bind(sales, SearchField::OnShow::showHolderQuery);
    column->addWidget(_search);
    _frame->setKpiArea(top);

    _cards->setObjectName(QStringLiteral("sales_return_cards"));
    _cards->setCardDelegate(new SalesReturnCardDelegate(_cards));
    _cards->setExpandable(true);
    _cards->setModel(sales.returnModel());
    _frame->setViews(_table, _cards);
    _frame->emptyState()->setIcon(QStringLiteral("assignment_return"));
    _frame->setEmptyTexts(QStringLiteral("No sales return records found"),
                          QStringLiteral("Customer returns processed from sales invoices will appear here."));
    _frame->setLoadingText(QStringLiteral("Loading sales returns..."));
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _sales.loadSales(); });
    setFocusProxy(_search);
}

void SalesReturnsView::follow(const QString& symbol) {
    if (_sales.isLoading()) {
        _frame->setState(ListPageFrame::State::loading);
        return;
    }
    _kpis->setFigures(symbol, _sales.totalSalesReturnsAmount(), _sales.totalSalesReturnsCount(),
                      _sales.totalRestockedItemsCount(), _sales.totalDamagedItemsCount());
    if (_sales.error())
        _frame->showError(*_sales.error());
    else if (_sales.totalSalesReturnsCount() == 0)
        _frame->setState(ListPageFrame::State::empty);
    else
        _frame->setState(ListPageFrame::State::content);
}

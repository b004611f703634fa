/*
 * Builds the common page of a history tab and switches it between loading, error, empty and
 * content. Buttons merely start a load; the page changes when the derived view calls
 * followLoading() and, once that answers false, followOutcome().
 */
#include "features/sales/presentation/widgets/sales_history_view.h"

#include "core/widgets/app_empty_state.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/page_header.h"
#include "core/widgets/search_field.h"
#include "features/sales/presentation/providers/sales_provider.h"

#include <QToolButton>
#include <QVBoxLayout>

SalesHistoryView::SalesHistoryView(SalesProvider& sales, const Texts& texts, QWidget* kpis, QWidget* table,
                                   CardListView* cards, QWidget* parent)
    : QWidget(parent), _sales(sales), _frame(new ListPageFrame(this)),
      _search(new SearchField(texts.searchHint)), _cards(cards) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto* header = new PageHeader(texts.title, texts.line, texts.refreshTip);
    _refresh = header->refreshButton();
    // Sets no state itself, since the loading display comes from followLoading().
    connect(_refresh, &QToolButton::clicked, this, [this] { _sales.loadSales(); });
    _frame->setHeader(header);

    QVBoxLayout* column = _frame->kpiColumn();
    // Added before the search field, so the figures stand above it.
    column->addWidget(kpis);
    // Both tabs share the search text; the field shows it, so no filter is ever invisible.
    _search->bind(sales, SearchField::OnShow::showHolderQuery);
    column->addWidget(_search);

    _cards->setExpandable(true);
    _frame->setViews(table, _cards);
    _frame->emptyState()->setIcon(texts.emptyIcon);
    _frame->setEmptyTexts(texts.emptyTitle, texts.emptySubtitle);
    _frame->setLoadingText(texts.loading);
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _sales.loadSales(); });
    // Focus given to the view goes to the search field, so typing can start at once.
    setFocusProxy(_search);
}

bool SalesHistoryView::followLoading() {
    if (_sales.isLoading())
        _frame->setState(ListPageFrame::State::loading);
    return _sales.isLoading();
}

void SalesHistoryView::followOutcome(bool empty) {
    // The error is tested first, so a failed load is reported even when records from an earlier
    // one are still held.
    if (_sales.error())
        _frame->showError(*_sales.error());
    else if (empty)
        _frame->setState(ListPageFrame::State::empty);
    else
        _frame->setState(ListPageFrame::State::content);
}

#include "features/sales/presentation/widgets/sales_invoices_view.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/search_field.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/sales/presentation/widgets/sale_invoice_card_delegate.h"
#include "features/sales/presentation/widgets/sales_invoices_desktop_table.h"
#include "features/sales/presentation/widgets/sales_kpi_summary.h"
#include "features/sales/presentation/widgets/sales_page_header.h"

#include <QToolButton>
#include <QVBoxLayout>

SalesInvoicesView::SalesInvoicesView(SalesProvider& sales, QWidget* parent)
    : QWidget(parent), _sales(sales), _frame(new ListPageFrame(this)), _kpis(new SalesKpiSummary),
      _search(new SearchField(QStringLiteral("Search sales history by invoice number, customer..."))),
      // The modes the till writes.
      _chips(new ChipRow({{QStringLiteral("All Sales"), QStringLiteral("all")},
                          {QStringLiteral("Cash"), QStringLiteral("cash")},
                          {QStringLiteral("UPI"), QStringLiteral("upi")},
                          {QStringLiteral("Card"), QStringLiteral("card")},
                          {QStringLiteral("Bank"), QStringLiteral("bank")},
                          {QStringLiteral("Credit"), QStringLiteral("credit")}})),
      _table(new SalesInvoicesDesktopTable(sales.invoiceModel())),
      _cards(new CardListView(SaleInvoiceCardDelegate::cardLayout())) {
    setObjectName(QStringLiteral("sales_invoices_view"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    SalesPageHeader* header =
        new SalesPageHeader(QStringLiteral("Sales History & Invoices"),
                            QStringLiteral("View and manage all POS & credit transactions"),
                            QStringLiteral("Refresh Sales History"));
    _refresh = header->refreshButton();
    connect(_refresh, &QToolButton::clicked, this, [this] { _sales.loadSales(); });
    _frame->setHeader(header);

    auto* top = new QWidget;
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(_kpis);
    _search->setObjectName(QStringLiteral("sales_search"));
    // Both tabs share the search text; the field shows it, so no filter is ever invisible.
    _search->bind(sales, SearchField::OnShow::showHolderQuery);
    column->addWidget(_search);
    column->addWidget(_chips);
    connect(_chips, &ChipRow::chipPressed, this,
            [this](const QString& value) { _sales.setPaymentMethodFilter(value); });
    _frame->setKpiArea(top);

    _cards->setObjectName(QStringLiteral("sales_invoice_cards"));
    _cards->setCardDelegate(new SaleInvoiceCardDelegate(_cards));
    _cards->setExpandable(true);
    _cards->setActions({{SalesInvoicesDesktopTable::viewKey, QStringLiteral("visibility"),
                         QStringLiteral("View Invoice"), CellTone::primary},
                        {SalesInvoicesDesktopTable::returnKey, QStringLiteral("undo"),
                         QStringLiteral("Process Return"), CellTone::warning}});
    _cards->setModel(sales.invoiceModel());
    connect(_cards, &CardListView::actionTriggered, this, [this](const QString& key, const QString& id) {
        if (key == SalesInvoicesDesktopTable::returnKey)
            emit returnRequested(id);
        else
            emit viewRequested(id);
    });
    connect(_cards, &CardListView::rowActivated, this, &SalesInvoicesView::viewRequested);
    connect(_table, &SalesInvoicesDesktopTable::viewRequested, this, &SalesInvoicesView::viewRequested);
    connect(_table, &SalesInvoicesDesktopTable::returnRequested, this, &SalesInvoicesView::returnRequested);
    _frame->setViews(_table, _cards);
    _frame->emptyState()->setIcon(QStringLiteral("receipt_long"));
    _frame->setEmptyTexts(QStringLiteral("No sales invoices found"),
                          QStringLiteral("Processed sales from POS will show up here."));
    _frame->setLoadingText(QStringLiteral("Loading sales invoices..."));
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _sales.loadSales(); });
    setFocusProxy(_search);
}

void SalesInvoicesView::follow(const QString& symbol) {
    _chips->setSelectedValue(_sales.paymentMethodFilter());
    if (_sales.isLoading()) {
        _frame->setState(ListPageFrame::State::loading);
        return;
    }
    _kpis->setFigures(symbol, _sales.totalSalesRevenue(), _sales.totalInvoicesCount(),
                      _sales.totalCashRevenue(), _sales.totalOtherRevenue());
    if (_sales.error())
        _frame->showError(*_sales.error());
    else if (_sales.totalInvoicesCount() == 0)
        _frame->setState(ListPageFrame::State::empty);
    else
        _frame->setState(ListPageFrame::State::content);
}

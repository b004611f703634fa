/*
 * Builds the invoices tab on top of the history view and binds it to the provider. The desktop
 * table and the cards both take the provider's invoiceModel(), and what either of them asks for
 * leaves the tab as viewRequested or returnRequested. A pressed chip only sets the provider's
 * filter; follow() then brings the provider's state back into the chips, the figures and the list
 * state.
 */
#include "features/sales/presentation/widgets/sales_invoices_view.h"

#include "core/widgets/card_list_view.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/search_field.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/sales/presentation/widgets/sale_invoice_card_delegate.h"
#include "features/sales/presentation/widgets/sales_invoices_desktop_table.h"
#include "features/sales/presentation/widgets/sales_kpi_summary.h"

#include <QVBoxLayout>

namespace {
// The modes the till writes.
const QList<ChipRow::Choice>& paymentChoices() {
    // Each pair is the label shown and the value behind it: the chip labelled UPI stands for "upi"
    // in the provider's filter. The constructor walks the same list for the Tab order, so a mode
    // added here is covered there.
    static const QList<ChipRow::Choice> choices = {{QStringLiteral("All Sales"), QStringLiteral("all")},
                                                   {QStringLiteral("Cash"), QStringLiteral("cash")},
                                                   {QStringLiteral("UPI"), QStringLiteral("upi")},
                                                   {QStringLiteral("Card"), QStringLiteral("card")},
                                                   {QStringLiteral("Bank"), QStringLiteral("bank")},
                                                   {QStringLiteral("Credit"), QStringLiteral("credit")}};
    return choices;
}
} // namespace

SalesInvoicesView::SalesInvoicesView(SalesProvider& sales, QWidget* parent)
    : SalesInvoicesView(sales, new SalesKpiSummary, new SalesInvoicesDesktopTable(sales.invoiceModel()),
                        parent) {}

// The base class is constructed before the members, so the figures and the table must exist before
// its initializer runs. The public constructor makes them and passes them here, where the same
// pointers go to the base and into _kpis and _table.
SalesInvoicesView::SalesInvoicesView(SalesProvider& sales, SalesKpiSummary* kpis,
                                     SalesInvoicesDesktopTable* table, QWidget* parent)
    : SalesHistoryView(sales,
                       {QStringLiteral("Sales History & Invoices"),
                        QStringLiteral("View and manage all POS & credit transactions"),
                        QStringLiteral("Refresh Sales History"),
                        QStringLiteral("Search sales history by invoice number, customer..."),
                        QStringLiteral("receipt_long"), QStringLiteral("No sales invoices found"),
                        QStringLiteral("Processed sales from POS will show up here."),
                        QStringLiteral("Loading sales invoices...")},
                       kpis, table, new CardListView(SaleInvoiceCardDelegate::cardLayout()), parent),
      _kpis(kpis), _table(table), _chips(new ChipRow(paymentChoices())) {
    setObjectName(QStringLiteral("sales_invoices_view"));
    searchField()->setObjectName(QStringLiteral("sales_search"));
    frame()->kpiColumn()->addWidget(_chips);
    // Made after the list, the chips would come after its row actions on Tab; they are read before it.
    QWidget* before = searchField();
    // Chains the search field, All Sales, Cash and so on to Credit. setTabOrder() needs both
    // widgets in the same window, so this comes after the row was put into the frame.
    for (const ChipRow::Choice& choice : paymentChoices()) {
        Chip* chip = _chips->chip(choice.second);
        QWidget::setTabOrder(before, chip);
        before = chip;
    }
    connect(_chips, &ChipRow::chipPressed, this,
            [this](const QString& value) { _sales.setPaymentMethodFilter(value); });

    CardListView* cards = this->cards();
    cards->setObjectName(QStringLiteral("sales_invoice_cards"));
    cards->setCardDelegate(new SaleInvoiceCardDelegate(cards));
    cards->setActions({{SalesInvoicesDesktopTable::viewKey, QStringLiteral("visibility"),
                        QStringLiteral("View Invoice"), CellTone::primary},
                       {SalesInvoicesDesktopTable::returnKey, QStringLiteral("undo"),
                        QStringLiteral("Process Return"), CellTone::warning}});
    cards->setModel(sales.invoiceModel());
    // Any key but returnKey counts as a view request, so a third action would need a branch of its
    // own.
    connect(cards, &CardListView::actionTriggered, this, [this](const QString& key, const QString& id) {
        if (key == SalesInvoicesDesktopTable::returnKey)
            emit returnRequested(id);
        else
            emit viewRequested(id);
    });
    connect(cards, &CardListView::rowActivated, this, &SalesInvoicesView::viewRequested);
    connect(_table, &SalesInvoicesDesktopTable::viewRequested, this, &SalesInvoicesView::viewRequested);
    connect(_table, &SalesInvoicesDesktopTable::returnRequested, this, &SalesInvoicesView::returnRequested);
}

void SalesInvoicesView::follow(const QString& symbol) {
    // Done before the loading check, so the chips match the provider's filter even while a load
    // runs and the figures keep their last values.
    _chips->setSelectedValue(_sales.paymentMethodFilter());
    if (followLoading())
        return;
    _kpis->setFigures(symbol, _sales.totalSalesRevenue(), _sales.totalInvoicesCount(),
                      _sales.totalCashRevenue(), _sales.totalOtherRevenue());
    followOutcome(_sales.totalInvoicesCount() == 0);
}

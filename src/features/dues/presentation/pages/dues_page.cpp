/*
 * Builds the dues screen once and afterwards sets figures, counts, texts and the visible state in
 * place. The constructor takes the dues and settings holders from the registry, puts a table and a
 * card list per tab on the provider's two models, and wires their actions to settle().
 * DuesProvider::changed runs render(); a tab change first switches both stacks and then runs it
 * too, while a settings change refreshes only the currency symbol and the figures. A settlement
 * goes from a row's bill id through a copied DueRow and the dialog to the provider, and the
 * outcome returns to the dialog as nothing or a reason.
 */
#include "features/dues/presentation/pages/dues_page.h"

#include "core/providers/business_data_hub.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/badge_delegate.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/emphasis_cell_delegate.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/kpi_grid.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/page_header.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "core/widgets/two_line_cell_delegate.h"
#include "core/widgets/weighted_header_view.h"
#include "features/dues/presentation/dialogs/settle_due_dialog.h"
#include "features/dues/presentation/models/dues_table_model.h"
#include "features/dues/presentation/providers/dues_provider.h"

#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Green stands for the customer side and orange for the supplier side, on the cards and the tab
// icons alike; blue and red tell the sign of the net.
const QColor kGreen(0xFF16A34A);
const QColor kOrange(0xFFEA580C);
const QColor kBlue(0xFF2563EB);
const QColor kRed(0xFFDC2626);

// Has the same form as DuesTableModel::money(), so the cards above and the rows below write
// amounts alike.
QString money(const QString& symbol, double amount) {
    return symbol + QLatin1Char(' ') + NumberFormat::money(amount);
}

// Both actions carry the id "settle"; the handlers tell the sides apart by the flag they captured,
// not by the id. The labels and tones repeat those the model gives its action column, so change
// them together. The statics live until the program ends, which keeps the returned reference
// valid.
const RowAction& settleAction(bool customer) {
    static const RowAction collect{QStringLiteral("settle"), QStringLiteral("payments"),
                                   QStringLiteral("Collect"), CellTone::success};
    static const RowAction pay{QStringLiteral("settle"), QStringLiteral("outbox"), QStringLiteral("Pay Due"),
                               CellTone::warning};
    return customer ? collect : pay;
}
} // namespace

// The two holders are kept as references and not owned, so they must outlive the page.
DuesPage::DuesPage(QWidget* parent)
    : QWidget(parent), _dues(StateHolderRegistry::current().get<DuesProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()), _frame(new ListPageFrame(this)) {
    setObjectName(QStringLiteral("dues_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto* header = new PageHeader(
        QStringLiteral("Dues & Credit Management"),
        QStringLiteral("Track customer receivables and supplier payables with partial settlements"),
        QStringLiteral("Refresh Dues"));
    _refresh = header->refreshButton();
    connect(_refresh, &QToolButton::clicked, this, [this] { _dues.loadDues(); });
    _frame->setHeader(header);

    // Figures, search and tabs.
    QVBoxLayout* topColumn = _frame->kpiColumn();
    QWidget* top = _frame->kpiArea();
    auto* grid = new KpiGrid(KpiGrid::threeInARow(), top);
    _receivables = new KpiCard(KpiCard::Layout::badge, QStringLiteral("Customer Receivables"), QString(),
                               QStringLiteral("call_received"), kGreen, QStringLiteral("0 open invoices"));
    _payables = new KpiCard(KpiCard::Layout::badge, QStringLiteral("Supplier Payables"), QString(),
                            QStringLiteral("call_made"), kOrange, QStringLiteral("0 open purchase bills"));
    _net = new KpiCard(KpiCard::Layout::badge, QStringLiteral("Net Receivable / (Payable)"), QString(),
                       QStringLiteral("trending_up"), kBlue, QStringLiteral("Net Positive Position"));
    grid->addCard(_receivables);
    grid->addCard(_payables);
    grid->addCard(_net);
    topColumn->addWidget(grid);
    _search = new SearchField(QStringLiteral("Search by invoice number, party name, or phone..."), top);
    // The field shows the search the lists are filtered by, so no filter is ever invisible.
    _search->bind(_dues, SearchField::OnShow::showHolderQuery);
    topColumn->addWidget(_search);
    _tabs = new TabBarWithCounts(top);
    // The order of the tabs is fixed: customers at 0 and suppliers at 1. The icons below, the
    // pages of both stacks and the test in render() rely on these positions, while the counts are
    // set by key.
    _tabs->addKeyedTab(QStringLiteral("customers"), QStringLiteral("Customer Dues"));
    _tabs->addKeyedTab(QStringLiteral("suppliers"), QStringLiteral("Supplier Dues"));
    _tabs->setTabIcon(0, AppIcons::icon(QStringLiteral("call_received"), kGreen));
    _tabs->setTabIcon(1, AppIcons::icon(QStringLiteral("call_made"), kOrange));
    topColumn->addWidget(_tabs);
    // Focus given to the page lands in the search field.
    setFocusProxy(_search);

    // One table and one card list per tab, on the tab's model.
    _wide = new QStackedWidget;
    _narrow = new QStackedWidget;
    // Customers come first, so the position in both stacks, in _tables and in _cardLists equals
    // the tab's index; table() and cards() depend on that.
    for (const bool customer : {true, false}) {
        DuesTableModel* model = customer ? _dues.customerModel() : _dues.supplierModel();
        auto* table = new DataTable(_wide);
        table->setModel(model);
        // Seven weights for invoice to status, with the party column taking 3 of the 15 parts. The
        // action column gets a fixed width below and partyLine is hidden.
        table->setColumnWeights({2, 2, 3, 2, 2, 2, 2});
        table->setWholeColumns({DuesTableModel::invoice, DuesTableModel::date, DuesTableModel::total,
                                DuesTableModel::paid, DuesTableModel::due, DuesTableModel::status});
        table->hideColumn(DuesTableModel::partyLine);
        // A Qt view does not take ownership of a delegate set this way, so the table is also
        // passed as its parent.
        table->setItemDelegateForColumn(
            DuesTableModel::party,
            new TwoLineCellDelegate(DuesTableModel::PhoneRole, {.boldFirstLine = true}, table));
        for (const int column : {int(DuesTableModel::invoice), int(DuesTableModel::due)})
            table->setItemDelegateForColumn(
                column, new EmphasisCellDelegate(EmphasisCellDelegate::Emphasis::bold, table));
        table->setItemDelegateForColumn(DuesTableModel::status, new BadgeDelegate(table));
        auto* actions = new RowActionsDelegate({settleAction(customer)});
        table->setActionsColumn(DuesTableModel::action, actions);
        // Room for the column's heading.
        table->weightedHeader()->setFixedColumnWidth(DuesTableModel::action, 84);
        // The side is captured by value, because the loop variable is gone by the time a signal
        // arrives. The action's own id is ignored, as there is just one action; activating the row
        // leads to the same settle().
        connect(actions, &RowActionsDelegate::triggered, this,
                [this, customer](const QString&, const QString& id) { settle(customer, id); });
        connect(table, &DataTable::rowActivated, this,
                [this, customer](const QString& id) { settle(customer, id); });
        _wide->addWidget(table);
        _tables.append(table);

        CardLayout card;
        card.title = DuesTableModel::invoice;
        card.badge = DuesTableModel::status;
        // This is the column the table hides: the model joins name and phone into one text for the
        // card's single subtitle.
        card.subtitle = DuesTableModel::partyLine;
        card.trailing = DuesTableModel::due;
        card.lines = {DuesTableModel::total, DuesTableModel::paid};
        auto* cards = new CardListView(card, _narrow);
        cards->setModel(model);
        cards->setActions({settleAction(customer)});
        connect(cards, &CardListView::actionTriggered, this,
                [this, customer](const QString&, const QString& id) { settle(customer, id); });
        connect(cards, &CardListView::rowActivated, this,
                [this, customer](const QString& id) { settle(customer, id); });
        _narrow->addWidget(cards);
        _cardLists.append(cards);
    }
    _frame->setViews(_wide, _narrow);
    _frame->emptyState()->setIcon(QStringLiteral("check_circle"));
    _frame->setLoadingText(QStringLiteral("Loading dues & credit records..."));
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _dues.loadDues(); });
    // Both stacks move, not just the one on view, so the tab stays the same when the frame swaps
    // between table and cards. render() follows because the state belongs to the tab: customers
    // may have rows while suppliers have none.
    connect(_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        _wide->setCurrentIndex(tab);
        _narrow->setCurrentIndex(tab);
        render();
    });

    connect(&_dues, &DuesProvider::changed, this, &DuesPage::render);
    // Reloaded each time the page is shown, after its first frame: writes made elsewhere come in with it.
    BusinessDataHub::instance().showsHolder(this, &_dues, BusinessDataHub::OnShow::always);
    // The symbol is part of the row texts and of the card values, so both are refreshed here. The
    // amounts themselves did not change, so no reload is needed.
    connect(&_settings, &SettingsProvider::changed, this, [this] {
        _dues.customerModel()->setCurrencySymbol(_settings.currencySymbol());
        _dues.supplierModel()->setCurrencySymbol(_settings.currencySymbol());
        renderFigures();
    });
    // The models belong to the provider and start with their own default symbol, so the current
    // one is set before the first render instead of waiting for a settings change.
    _dues.customerModel()->setCurrencySymbol(_settings.currencySymbol());
    _dues.supplierModel()->setCurrencySymbol(_settings.currencySymbol());
    render();
}

// QList::value() answers an index outside the list with a default value, so a tab other than 0 or
// 1 gives a null pointer.
DataTable* DuesPage::table(int tab) const {
    return _tables.value(tab);
}

CardListView* DuesPage::cards(int tab) const {
    return _cardLists.value(tab);
}

// The sign is taken off before formatting and shown by the parentheses instead: receivables of 100
// and payables of 250 give -150, written as 150 in parentheses. Equal sums give zero without them.
QString DuesPage::netText(const QString& symbol, double receivables, double payables) {
    const double net = receivables - payables;
    const QString amount = money(symbol, std::abs(net));
    return net >= 0 ? amount : QLatin1Char('(') + amount + QLatin1Char(')');
}

// The summary is loaded without the search term, so these totals and counts cover all open dues,
// whereas the tab counts set in render() are the sizes of the lists the search has filtered.
void DuesPage::renderFigures() {
    const DuesKpiSummary& figures = _dues.kpiSummary();
    const QString symbol = _settings.currencySymbol();
    _receivables->setValue(money(symbol, figures.totalReceivables));
    _receivables->setSubtitle(QString::number(figures.receivableCount) + QStringLiteral(" open invoices"));
    _payables->setValue(money(symbol, figures.totalPayables));
    _payables->setSubtitle(QString::number(figures.payableCount) + QStringLiteral(" open purchase bills"));
    // The same test as in netText(), so value, subtitle and accent agree: 100 against 250 gives
    // parentheses, "Net Payable Position" and the red accent, and a net of zero counts as
    // positive.
    const bool positive = figures.totalReceivables - figures.totalPayables >= 0;
    _net->setValue(netText(symbol, figures.totalReceivables, figures.totalPayables));
    _net->setSubtitle(positive ? QStringLiteral("Net Positive Position")
                               : QStringLiteral("Net Payable Position"));
    _net->setAccent(positive ? QStringLiteral("trending_up") : QStringLiteral("trending_down"),
                    positive ? kBlue : kRed);
}

void DuesPage::render() {
    // The figures and the tab numbers keep the last load's values while a load runs.
    if (!_dues.isLoading()) {
        renderFigures();
        _tabs->setCount(QStringLiteral("customers"), int(_dues.customerDues().size()));
        _tabs->setCount(QStringLiteral("suppliers"), int(_dues.supplierDues().size()));
    }
    // Everything but tab 1 counts as the customer side, including the -1 a QTabBar reports when it
    // has no current tab.
    const bool customer = _tabs->currentIndex() != 1;
    if (customer)
        _frame->setEmptyTexts(QStringLiteral("No Outstanding Customer Dues"),
                              QStringLiteral("All customer sales and bills are fully settled."));
    else
        _frame->setEmptyTexts(QStringLiteral("No Outstanding Supplier Dues"),
                              QStringLiteral("All vendor purchase orders and inventory bills are settled."));

    // The order matters. Loading comes first because the lists still hold the previous result
    // while a read runs, and the error comes before the emptiness test because a failed first load
    // leaves empty lists, which would otherwise be shown as nothing owed.
    if (_dues.isLoading())
        _frame->setState(ListPageFrame::State::loading);
    else if (_dues.error())
        _frame->showError(*_dues.error());
    else if ((customer ? _dues.customerDues().isEmpty() : _dues.supplierDues().isEmpty()))
        _frame->setState(ListPageFrame::State::empty);
    else
        _frame->setState(ListPageFrame::State::content);
}

void DuesPage::settle(bool customer, const QString& billId) {
    DuesTableModel* model = customer ? _dues.customerModel() : _dues.supplierModel();
    // The id is looked up afresh, as a reload may have moved or removed the row; if the bill is no
    // longer listed, no dialog opens.
    const int row = model->rowOfId(billId);
    if (row < 0)
        return;
    // A copy, because a reload may replace the model's rows while the dialog is open. The callback
    // keeps its own copy too, and still needs the bill's id and number after the settlement.
    const DueRow due = model->rowAt(row);
    auto* dialog = new SettleDueDialog(customer, due, _settings.currencySymbol(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The callback runs after this method has returned, so it captures by value and reaches the
    // page through a QPointer, which turns null once the page is destroyed.
    QPointer<DuesPage> self(this);
    dialog->setSettle([self, customer,
                       due](const SettleDueDialog::Settlement& settlement) -> std::optional<QString> {
        if (!self)
            return QStringLiteral("The dues screen was closed.");
        DuesProvider& dues = self->_dues;
        // billId holds a sale's id on the customer side and a purchase's id on the supplier side,
        // so the flag must match the model the row came from.
        const bool done = customer ? dues.collectCustomerPayment(due.billId, settlement.amount,
                                                                 settlement.paymentMethod, settlement.note)
                                   : dues.paySupplierDue(due.billId, settlement.amount,
                                                         settlement.paymentMethod, settlement.note);
        // An empty optional would mean success to the dialog, so a failure without a stored text
        // still returns a string, though an empty one.
        if (!done)
            return dues.error().value_or(QString());
        // Through the page, which the reload leaves in place.
        SnackBar::show(self,
                       customer ? QStringLiteral("Collected payment for ") + due.invoiceNumber +
                                      QStringLiteral(" successfully")
                                : QStringLiteral("Payment of ") + due.invoiceNumber +
                                      QStringLiteral(" recorded successfully"),
                       SnackBar::Kind::success);
        // Nothing returned means the settlement was recorded, and the dialog closes.
        return std::nullopt;
    });
    // open() returns at once instead of waiting for the user, which is why the dialog lives on the
    // heap and deletes itself on closing. The callback has to be set before this point.
    dialog->open();
}

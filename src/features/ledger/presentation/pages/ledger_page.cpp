/*
 * Lays out the ledger screen and keeps it in step with LedgerProvider. Chips, search, retry and
 * posting act on the provider; its changed signal then leads back to render(), which refreshes the
 * chips, the totals and the state of the frame. Table and cards show the same lines model, which
 * belongs to the provider's side and also formats the totals. Currency changes arrive separately
 * from the settings and touch only the model's symbol and the three cards.
 */
#include "features/ledger/presentation/pages/ledger_page.h"

#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/providers/business_data_hub.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/data_table.h"
#include "core/widgets/emphasis_cell_delegate.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/kpi_grid.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/search_field.h"
#include "features/ledger/presentation/dialogs/journal_entry_dialog.h"
#include "features/ledger/presentation/models/ledger_lines_model.h"
#include "features/ledger/presentation/providers/ledger_provider.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kGreen(0xFF16A34A);
const QColor kRed(0xFFDC2626);
const QColor kBlue(0xFF2563EB);
// The chip value for no account filter; the repository reads "all" as every account, so the two
// must stay the same.
const QString kAll = QStringLiteral("all");
} // namespace

LedgerPage::LedgerPage(QWidget* parent)
    : QWidget(parent), _ledger(StateHolderRegistry::current().get<LedgerProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()), _frame(new ListPageFrame(this)) {
    setObjectName(QStringLiteral("ledger_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* totals = new KpiGrid(KpiGrid::threeInARow(), header);
    // The three cards start without a value; renderTotals() fills them once a load is not under
    // way.
    _debits = new KpiCard(KpiCard::Layout::badge, QStringLiteral("Total Debits (+)"), QString(),
                          QStringLiteral("arrow_downward"), kGreen);
    _credits = new KpiCard(KpiCard::Layout::badge, QStringLiteral("Total Credits (-)"), QString(),
                           QStringLiteral("arrow_upward"), kRed);
    _net = new KpiCard(KpiCard::Layout::badge, QStringLiteral("Net Balance"), QString(),
                       QStringLiteral("account_balance_wallet"), kBlue);
    totals->addCard(_debits);
    totals->addCard(_credits);
    totals->addCard(_net);
    column->addWidget(totals);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(12);
    _search = new SearchField(QStringLiteral("Search ledger by reference, account, description..."), header);
    // The field shows the search the lines are filtered by, so no filter is ever invisible.
    _search->bind(_ledger, SearchField::OnShow::showHolderQuery);
    searchRow->addWidget(_search, 1);
    _postVoucher = new QPushButton(QStringLiteral("Post Voucher"), header);
    _postVoucher->setIcon(AppIcons::icon(QStringLiteral("edit_note"), Qt::white, 20));
    _postVoucher->setAutoDefault(false);
    connect(_postVoucher, &QPushButton::clicked, this, &LedgerPage::openVoucher);
    searchRow->addWidget(_postVoucher);
    column->addLayout(searchRow);
    // Only the fixed chip exists at first. render() replaces the list with this chip followed by
    // one for each account.
    _chips = new ChipRow({{QStringLiteral("All Accounts"), kAll}}, header);
    connect(_chips, &ChipRow::chipPressed, this,
            [this](const QString& account) { _ledger.setAccountFilter(account); });
    column->addWidget(_chips);
    _frame->setHeader(header);
    // Giving the page the focus puts the cursor in the search field.
    setFocusProxy(_search);

    // One model serves both views, so a filter or a reload reaches the table and the cards at
    // once.
    LedgerLinesModel* model = _ledger.linesModel();
    _table = new DataTable;
    _table->setModel(model);
    // Seven weights for the seven columns from date to net; the two card columns after them are
    // hidden below.
    _table->setColumnWeights({2, 2, 3, 4, 2, 2, 2});
    _table->setWholeColumns({LedgerLinesModel::date, LedgerLinesModel::reference, LedgerLinesModel::debit,
                             LedgerLinesModel::credit, LedgerLinesModel::net});
    // A Qt view does not take ownership of its delegate, so the table is passed as its parent to
    // have it deleted along with the table.
    _table->setItemDelegateForColumn(
        LedgerLinesModel::reference,
        new EmphasisCellDelegate(EmphasisCellDelegate::Emphasis::fixedPitch, _table));
    _table->hideColumn(LedgerLinesModel::cardAmount);
    _table->hideColumn(LedgerLinesModel::cardLine);
    // The card picks its parts from the model's columns, including the two the table hides.
    // Removing those from the model would empty the card's amount and second line.
    CardLayout card;
    card.title = LedgerLinesModel::account;
    card.trailing = LedgerLinesModel::cardAmount;
    card.subtitle = LedgerLinesModel::cardLine;
    card.lines = {LedgerLinesModel::net};
    _cards = new CardListView(card);
    _cards->setModel(model);
    _frame->setViews(_table, _cards);
    _frame->emptyState()->setIcon(QStringLiteral("account_balance"));
    _frame->setEmptyTexts(
        QStringLiteral("No financial ledger transactions found"),
        QStringLiteral("Transactions from sales, returns, and journal entries will appear here."));
    _frame->setLoadingText(QStringLiteral("Loading financial ledgers..."));
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _ledger.loadLedgerData(); });

    connect(&_ledger, &LedgerProvider::changed, this, &LedgerPage::render);
    // Reloaded each time the page is shown, after its first frame: writes made elsewhere come in with it.
    BusinessDataHub::instance().showsHolder(this, &_ledger, BusinessDataHub::OnShow::always);
    // The model gets the new symbol before the totals are drawn, because renderTotals() formats
    // through the model and would otherwise repeat the old one.
    connect(&_settings, &SettingsProvider::changed, this, [this] {
        _ledger.linesModel()->setCurrencySymbol(_settings.currencySymbol());
        renderTotals();
    });
    // The symbol is set before the first render for the same reason, and render() is called
    // directly because no changed signal may have come yet.
    model->setCurrencySymbol(_settings.currencySymbol());
    render();
}

// Using the model's money() gives the totals the same symbol and number form as the lines below
// them.
void LedgerPage::renderTotals() {
    const LedgerLinesModel* model = _ledger.linesModel();
    _debits->setValue(model->money(_ledger.totalDebits()));
    _credits->setValue(model->money(_ledger.totalCredits()));
    _net->setValue(model->money(_ledger.netBalance()));
}

void LedgerPage::render() {
    // The account names do not depend on the active filter, so the other accounts stay available
    // while one is selected.
    QList<ChipRow::Choice> choices{{QStringLiteral("All Accounts"), kAll}};
    for (const AccountSummary& summary : _ledger.accountSummaries())
        choices.append({summary.account, summary.account});
    _chips->setChoices(choices);
    // Applied after the choices, so that the selection refers to the new chips.
    _chips->setSelectedValue(_ledger.selectedAccount());
    // Returns before the totals, so the cards keep their earlier figures during a load.
    if (_ledger.isLoading()) {
        _frame->setState(ListPageFrame::State::loading);
        return;
    }
    renderTotals();
    // The error is tested before the row count: a failed load with no lines shows its reason and
    // not the text for an empty ledger.
    if (_ledger.errorMessage())
        _frame->showError(*_ledger.errorMessage());
    else if (_ledger.linesModel()->rowCount() == 0)
        _frame->setState(ListPageFrame::State::empty);
    else
        _frame->setState(ListPageFrame::State::content);
}

void LedgerPage::openVoucher() {
    // Read once and used for both the amount label and the posting, so a currency change while the
    // dialog is open cannot make the posted symbol differ from the one shown.
    const QString symbol = _settings.currencySymbol();
    auto* dialog =
        new JournalEntryDialog(_ledger.suggestVoucherReference(), Platform::clock().today(), symbol, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The callback runs later, from the dialog. QPointer becomes null if the page is destroyed
    // first, and the callback then answers with a reason instead of using a dead page.
    QPointer<LedgerPage> self(this);
    dialog->setPost([self, symbol](const JournalVoucher& voucher) -> std::optional<QString> {
        if (!self)
            return QStringLiteral("The ledger screen was closed.");
        if (self->_ledger.postJournalEntry(voucher, symbol))
            return std::nullopt;
        // Even an empty text is a value here and so counts as a failure, which keeps the dialog
        // open. Answering nothing would close it as if the voucher had been posted.
        return self->_ledger.errorMessage().value_or(QString());
    });
    // open() returns at once, so the dialog has to live on the heap and deletes itself on closing.
    dialog->open();
}

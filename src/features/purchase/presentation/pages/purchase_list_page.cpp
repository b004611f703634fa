/*
 * Builds the purchases screen once and then keeps it in step with two state holders. Refreshing,
 * filtering and recording a bill go to PurchaseProvider, and its changed signal brings control
 * back to render(), which picks the loading, error, empty or content state. The table and the
 * cards share the provider's model, so the page copies no rows into a view. A settings change
 * takes a shorter path through the symbol and the figures. The symbol has to reach the model
 * before the figures are rendered, because money() reads it there.
 */
#include "features/purchase/presentation/pages/purchase_list_page.h"

#include "core/providers/business_data_hub.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/badge_delegate.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/data_table.h"
#include "core/widgets/emphasis_cell_delegate.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/kpi_grid.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/page_header.h"
#include "core/widgets/search_field.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/purchase/data/new_purchase.h"
#include "features/purchase/presentation/dialogs/purchase_form_dialog.h"
#include "features/purchase/presentation/dialogs/purchase_items_dialog.h"
#include "features/purchase/presentation/models/purchase_table_model.h"
#include "features/purchase/presentation/providers/purchase_provider.h"
#include "features/purchase/presentation/widgets/purchase_card_delegate.h"
#include "features/supplier/presentation/providers/supplier_provider.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
using Column = PurchaseTableModel::Column;

// QColor ignores the alpha byte of a QRgb value, so these are opaque whatever the leading byte
// says.
const QColor kBlue(0xFF2563EB);
const QColor kPurple(0xFF7C3AED);
const QColor kGreen(0xFF16A34A);
const QColor kOrange(0xFFEA580C);
const QString kWideHint = QStringLiteral("Search purchases by invoice number, supplier...");
const QString kNarrowHint = QStringLiteral("Search invoice number or supplier...");

} // namespace

// Both holders are kept as references, so they must outlive the page.
PurchaseListPage::PurchaseListPage(QWidget* parent)
    : QWidget(parent), _purchases(StateHolderRegistry::current().get<PurchaseProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()), _frame(new ListPageFrame(this)) {
    setObjectName(QStringLiteral("purchase_list_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto* header = new PageHeader(QStringLiteral("Purchases & Supplier Bills"),
                                  QStringLiteral("Manage vendor purchase orders and inventory bills"),
                                  QStringLiteral("Refresh Purchases"));
    _refresh = header->refreshButton();
    connect(_refresh, &QToolButton::clicked, this, [this] { _purchases.loadPurchases(); });
    _frame->setHeader(header);

    // Figures, search with the add button, and the status chips.
    QVBoxLayout* topColumn = _frame->kpiColumn();
    _top = _frame->kpiArea();
    auto* grid = new KpiGrid(KpiGrid::compact(), _top);
    // The cards start with an empty value; renderFigures() fills them in.
    _total = new KpiCard(QStringLiteral("Total Purchase Expenses"), QString(), QStringLiteral("shopping_bag"),
                         kBlue);
    _bills =
        new KpiCard(QStringLiteral("Total Purchase Bills"), QString(), QStringLiteral("receipt"), kPurple);
    _completed =
        new KpiCard(QStringLiteral("Completed Bills"), QString(), QStringLiteral("check_circle"), kGreen);
    _pending =
        new KpiCard(QStringLiteral("Pending Bills"), QString(), QStringLiteral("hourglass_empty"), kOrange);
    for (KpiCard* card : {_total, _bills, _completed, _pending})
        grid->addCard(card);
    topColumn->addWidget(grid);

    _searchRow = new QBoxLayout(QBoxLayout::LeftToRight);
    _searchRow->setSpacing(12);
    _search = new SearchField(kWideHint, _top);
    // The field shows the search the bills are filtered by, so no filter is ever invisible.
    _search->bind(_purchases, SearchField::OnShow::showHolderQuery);
    _searchRow->addWidget(_search, 1);
    _record = new QPushButton(QStringLiteral("Record Purchase Bill"), _top);
    _record->setObjectName(QStringLiteral("purchase_record"));
    _record->setIcon(AppIcons::icon(QStringLiteral("add"), Qt::white, 20));
    _record->setAutoDefault(false);
    connect(_record, &QPushButton::clicked, this, [this] { showPurchaseDialog(); });
    _searchRow->addWidget(_record);
    topColumn->addLayout(_searchRow);
    _chips = new ChipRow({{QStringLiteral("All Purchases"), QStringLiteral("all")},
                          {QStringLiteral("Completed"), QStringLiteral("completed")},
                          {QStringLiteral("Pending"), QStringLiteral("pending")}},
                         _top);
    // The page does not set the selection here: render() takes it from the provider's filter, so
    // the chip and the list agree.
    connect(_chips, &ChipRow::chipPressed, this,
            [this](const QString& status) { _purchases.setStatusFilter(status); });
    topColumn->addWidget(_chips);
    // The top area is watched rather than the page, since its own width decides how the search row
    // is laid out.
    _top->installEventFilter(this);
    setFocusProxy(_search);

    PurchaseTableModel* model = _purchases.tableModel();
    _table = new DataTable;
    _table->setModel(model);
    // Nine weights for the nine visible columns, invoice to mode. Supplier has the largest weight
    // and is the one visible column not listed as whole below.
    _table->setColumnWeights({3, 2, 4, 2, 2, 2, 3, 3, 2});
    _table->setWholeColumns({Column::invoice, Column::date, Column::items, Column::taxable, Column::tax,
                             Column::total, Column::status, Column::mode});
    // Hidden after setModel(), because a header has no columns to hide until it has a model.
    _table->hideColumn(Column::cardLine);
    for (const int column : {int(Column::cardItems), int(Column::itemCount), int(Column::cardIcon)})
        _table->hideColumn(column);
    // A view does not take ownership of a column delegate, so the table is passed as parent to
    // free it.
    for (const int column : {int(Column::invoice), int(Column::total)})
        _table->setItemDelegateForColumn(
            column, new EmphasisCellDelegate(EmphasisCellDelegate::Emphasis::bold, _table));
    for (const int column : {int(Column::items), int(Column::status)})
        _table->setItemDelegateForColumn(column, new BadgeDelegate(_table));
    // A click and an activation both hand over the bill's id instead of a row number;
    // showItemsDialog() looks up the row it has at that moment.
    connect(_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        showItemsDialog(index.data(TableModelBase::IdRole).toString());
    });
    connect(_table, &DataTable::rowActivated, this, [this](const QString& id) { showItemsDialog(id); });

    // The layout comes from a static method, so the view can be given it before its delegate
    // exists.
    _cards = new CardListView(PurchaseCardDelegate::cardLayout());
    _cards->setCardDelegate(new PurchaseCardDelegate(_cards));
    _cards->setModel(model);
    _cards->setExpandable(true);
    _frame->setViews(_table, _cards);
    _frame->emptyState()->setIcon(QStringLiteral("receipt_long"));
    _frame->setEmptyTexts(QStringLiteral("No purchase records found"),
                          QStringLiteral("Purchases from suppliers will be logged and tracked here."));
    _frame->setLoadingText(QStringLiteral("Loading purchases..."));
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _purchases.loadPurchases(); });

    connect(&_purchases, &PurchaseProvider::changed, this, &PurchaseListPage::render);
    // Reloaded each time the page is shown, after its first frame, so the list is fresh on every visit.
    BusinessDataHub::instance().showsHolder(this, &_purchases, BusinessDataHub::OnShow::always);
    // The model announces its changed cells itself, so the figures are what is left to redraw. The
    // frame's state does not depend on the symbol, which is why render() is not needed.
    connect(&_settings, &SettingsProvider::changed, this, [this] {
        _purchases.tableModel()->setCurrencySymbol(_settings.currencySymbol());
        renderFigures();
    });
    // Comes before render(), or the first figures would carry the model's default symbol.
    model->setCurrencySymbol(_settings.currencySymbol());
    render();
}

// Passes the event on instead of returning true, so the top area still handles its own resize.
bool PurchaseListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _top && event->type() == QEvent::Resize)
        arrangeSearchRow(_top->width());
    return QWidget::eventFilter(watched, event);
}

// At 650 pixels the field and the button share a row; at 649 the button moves below the field and
// the shorter hint is used.
void PurchaseListPage::arrangeSearchRow(int width) {
    const bool oneLine = width >= searchRowWidth;
    _searchRow->setDirection(oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _search->setPlaceholderText(oneLine ? kWideHint : kNarrowHint);
}

// Asks the layout itself, which is created as one row, so there is an answer before the first
// resize too.
bool PurchaseListPage::searchRowIsOneLine() const {
    return _searchRow->direction() == QBoxLayout::LeftToRight;
}

// Amounts go through the model's money() so that they carry the same symbol as the rows. A bill
// that is neither completed nor pending still counts in the first two cards: five bills, three
// completed and one pending, show 5, 3 and 1.
void PurchaseListPage::renderFigures() {
    const PurchaseTableModel* model = _purchases.tableModel();
    _total->setValue(model->money(_purchases.totalPurchasesAmount()));
    _bills->setValue(QString::number(_purchases.purchases().size()));
    _completed->setValue(QString::number(_purchases.completedPurchasesCount()));
    _pending->setValue(QString::number(_purchases.pendingPurchasesCount()));
}

// The order of the checks matters. The chip is set first, so it follows the filter even while
// loading. The early return leaves the previous figures in place until the load ends. An error is
// tested before emptiness, so a failed load with no bills is not presented as having no purchases.
void PurchaseListPage::render() {
    _chips->setSelectedValue(_purchases.statusFilter());
    if (_purchases.isLoading()) {
        _frame->setState(ListPageFrame::State::loading);
        return;
    }
    renderFigures();
    if (_purchases.error())
        _frame->showError(*_purchases.error());
    else if (_purchases.purchases().isEmpty())
        _frame->setState(ListPageFrame::State::empty);
    else
        _frame->setState(ListPageFrame::State::content);
}

// open() does not wait for the form, so the caller gets the dialog while it is still up. It is
// deleted on closing, so the pointer must not be used after that.
PurchaseFormDialog* PurchaseListPage::showPurchaseDialog() {
    auto& registry = StateHolderRegistry::current();
    // The bill is recorded under the symbol of the setting at the moment the form opens.
    auto* dialog = new PurchaseFormDialog(registry.get<SupplierProvider>(), registry.get<ProductProvider>(),
                                          _settings.currencySymbol(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<PurchaseListPage> self(this);
    // No value means the bill was recorded; a text is the reason it was not. The guarded pointer
    // turns null when the page is destroyed, so a late call answers with a text instead of
    // reaching into a dead page.
    dialog->setPost([self](const NewPurchase& bill) -> std::optional<QString> {
        if (!self)
            return QStringLiteral("The purchases screen was closed.");
        if (self->_purchases.addPurchase(bill))
            return std::nullopt;
        return self->_purchases.error().value_or(QString());
    });
    dialog->open();
    return dialog;
}

PurchaseItemsDialog* PurchaseListPage::showItemsDialog(const QString& id) {
    const PurchaseTableModel* model = _purchases.tableModel();
    const int row = model->rowOfId(id);
    // A bill that is no longer listed, for instance after a reload under another filter, has no
    // row, and the caller gets null instead of a dialog.
    if (row < 0)
        return nullptr;
    auto* dialog = new PurchaseItemsDialog(model->rowAt(row), *model, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

/*
 * Builds the products screen and connects its parts to the shared product provider. The table and
 * the cards read one model, so a load or a write reaches both without copying rows here. User
 * actions come in as an action key and a product id, are looked up in the model and open a form or
 * a question. The forms write through the provider, and its changed signal leads back to follow,
 * which picks what the frame shows.
 */
#include "features/product/presentation/pages/product_list_page.h"

#include "core/providers/business_data_hub.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/search_field.h"
#include "features/category/presentation/providers/category_provider.h"
#include "features/product/presentation/dialogs/batch_form_dialog.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"
#include "features/product/presentation/models/product_table_model.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/product/presentation/widgets/product_card_delegate.h"
#include "features/product/presentation/widgets/product_header.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {
using Model = ProductTableModel;

// These keys tie the action list built in the constructor to the branches of onAction; a new
// action needs a key in both places.
const QString editKey = QStringLiteral("edit");
const QString batchKey = QStringLiteral("batch");
const QString deactivateKey = QStringLiteral("deactivate");

// The table's columns and their shares of the width; the actions column takes what it needs.
const QList<QPair<int, int>>& tableColumns() {
    // The shares add up to 18, so the name asks for 4/18, about 22%, and each other weighted
    // column for 2/18, about 11%. A model column not listed here stays hidden in the table.
    static const QList<QPair<int, int>> columns{
        {Model::SkuColumn, 2},   {Model::NameColumn, 4},       {Model::CategoryColumn, 2},
        {Model::HsnColumn, 2},   {Model::GstRateColumn, 2},    {Model::StockColumn, 2},
        {Model::PriceColumn, 2}, {Model::BatchCountColumn, 2}, {Model::ActionsColumn, 0},
    };
    return columns;
}

// Maps each slot of a card to the model column that fills it. The view and its delegate are each
// given a layout from here, so the two agree.
CardLayout cardLayout() {
    CardLayout layout;
    layout.title = Model::NameColumn;
    layout.subtitle = Model::CardTagsColumn;
    layout.trailing = Model::CardPriceColumn;
    layout.badge = Model::CardCostColumn;
    layout.lines = {Model::CardSummaryColumn};
    layout.leading = Model::CardInitialColumn;
    layout.leadingIsText = true;
    return layout;
}
} // namespace

// The header is built from the provider references, so those members must stay declared before it.
ProductListPage::ProductListPage(QWidget* parent)
    : QWidget(parent), _products(StateHolderRegistry::current().get<ProductProvider>()),
      _categories(StateHolderRegistry::current().get<CategoryProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()),
      _header(new ProductHeader(_products, _categories)), _frame(new ListPageFrame), _table(new DataTable),
      _cards(new CardListView(cardLayout())) {
    _cards->setCardDelegate(new ProductCardDelegate(cardLayout(), _cards));
    setObjectName(QStringLiteral("product_list_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    const QList<RowAction> actions{
        {editKey, QStringLiteral("edit"), QStringLiteral("Edit Product"), CellTone::primary},
        {batchKey, QStringLiteral("add_box"), QStringLiteral("Add Batch"), CellTone::success},
        {deactivateKey, QStringLiteral("delete"), QStringLiteral("Deactivate"), CellTone::error},
    };
    // The model belongs to the provider and is shared with other views, so what this page hides or
    // reorders is set on its own table and not on the model.
    ProductTableModel* products = _products.tableModel();
    _table->setModel(products);
    QList<int> weights(Model::ColumnCount, 0);
    // Everything is hidden first and the listed columns are shown again, which keeps the columns
    // meant for the till and the cards out of the table. The model has to be set before this,
    // since the columns come from it.
    for (int column = 0; column < Model::ColumnCount; ++column)
        _table->setColumnHidden(column, true);
    for (const auto& [column, weight] : tableColumns()) {
        _table->setColumnHidden(column, false);
        // Indexed by model column, not by place in the list; hidden columns and the actions column
        // keep weight 0.
        weights[column] = weight;
    }
    _table->setColumnWeights(weights);
    _table->setWholeColumns({Model::SkuColumn, Model::HsnColumn, Model::GstRateColumn, Model::StockColumn,
                             Model::PriceColumn, Model::BatchCountColumn});
    // The SKU leads the line, then the name.
    _table->horizontalHeader()->moveSection(_table->horizontalHeader()->visualIndex(Model::SkuColumn),
                                            _table->horizontalHeader()->visualIndex(Model::NameColumn));
    auto* rowActions = new RowActionsDelegate(actions, _table);
    _table->setActionsColumn(Model::ActionsColumn, rowActions);
    connect(rowActions, &RowActionsDelegate::triggered, this, &ProductListPage::onAction);
    connect(_table, &DataTable::rowActivated, this, [this](const QString& id) { showProductForm(id); });
    connect(_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // A click on the actions column belongs to its delegate; without this test, pressing
        // "Deactivate" would open the product form as well. The index carries the model's column,
        // so moving the SKU in front of the name does not affect the test.
        if (index.column() != Model::ActionsColumn)
            showProductForm(index.data(TableModelBase::IdRole).toString());
    });

    _cards->setModel(products);
    _cards->setExpandable(true);
    // The cards get the same actions as the table, so one handler serves both.
    _cards->setActions(actions);
    connect(_cards, &CardListView::actionTriggered, this, &ProductListPage::onAction);

    _frame->setHeader(_header);
    _frame->setViews(_table, _cards);
    _frame->setEmptyTexts(QStringLiteral("No products found"),
                          QStringLiteral("Add a new product to get started."));
    _frame->emptyState()->setIcon(QStringLiteral("inventory_2"));
    _frame->setLoadingText(QStringLiteral("Loading products..."));
    // Reloads through the provider; the outcome comes back by its changed signal.
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _products.loadProducts(); });
    connect(_header, &ProductHeader::addRequested, this, [this] { showProductForm(std::nullopt); });
    connect(&_products, &ListStateHolder::changed, this, &ProductListPage::follow);
    connect(&_settings, &SettingsProvider::changed, this,
            [this] { model()->setCurrencySymbol(_settings.currencySymbol()); });
    // The signal reports later changes, so the current symbol is set once by hand.
    model()->setCurrencySymbol(_settings.currencySymbol());
    setFocusProxy(_header->searchField());
    // Each showing shows what is held at once, then the catalogue read afresh after the first frame.
    BusinessDataHub::instance().showsHolder(this, &_products, BusinessDataHub::OnShow::always);
    // The provider starts loading in its own constructor and may have finished before this page
    // connected, so the first state is read directly.
    follow();
}

ProductTableModel* ProductListPage::model() const {
    return _products.tableModel();
}

// The order of the tests matters: a running load hides an earlier error, and an error hides the
// rows still held. The empty view also appears when the search or category leaves no product.
void ProductListPage::follow() {
    if (_products.isLoading())
        _frame->setState(ListPageFrame::State::loading);
    else if (_products.error())
        _frame->showError(*_products.error());
    else if (model()->rowCount() == 0)
        _frame->setState(ListPageFrame::State::empty);
    else
        _frame->setState(ListPageFrame::State::content);
}

void ProductListPage::onAction(const QString& key, const QString& id) {
    if (key == editKey)
        showProductForm(id);
    else if (key == batchKey)
        showBatchForm(id);
    else if (key == deactivateKey)
        confirmDeactivate(id);
}

// The id is looked up in the list as it is now. A product that a reload or a filter has taken out
// gives row -1, and then no form opens.
void ProductListPage::showProductForm(const std::optional<QString>& id) {
    std::optional<Product> product;
    if (id) {
        const int row = model()->rowOfId(*id);
        if (row < 0)
            return;
        // A copy, so the form keeps the values it opened with even if the model is reset
        // meanwhile.
        product = model()->productAt(row);
    }
    auto* dialog = new ProductFormDialog(product, this);
    // The dialog is opened without waiting for it, so it outlives this function and deletes itself
    // on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setSave([this, dialog](const NewProduct& values) -> std::optional<QString> {
        // The form hands over the same values in both modes; when editing, they are first turned
        // into an edit, which leaves stock, batch number and expiry alone.
        const bool saved = dialog->isEditing() ? _products.updateProduct(dialog->editOf(values))
                                               : _products.addProduct(values).has_value();
        if (saved)
            return std::nullopt;
        // Returning a text, even an empty one, counts as a refusal; just the empty optional means
        // saved.
        return _products.error().value_or(QString());
    });
    dialog->open();
}

// Works like the product form: the row is looked up by id first, and a refused save returns the
// provider's error to the dialog.
void ProductListPage::showBatchForm(const QString& id) {
    const int row = model()->rowOfId(id);
    if (row < 0)
        return;
    auto* dialog = new BatchFormDialog(model()->productAt(row), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setSave([this](const NewBatch& values) -> std::optional<QString> {
        if (_products.addBatch(values))
            return std::nullopt;
        return _products.error().value_or(QString());
    });
    dialog->open();
}

void ProductListPage::confirmDeactivate(const QString& id) {
    // The row serves to find the name for the question and to stop when the product is no longer
    // listed.
    const int row = model()->rowOfId(id);
    if (row < 0)
        return;
    const QString message = QStringLiteral("Are you sure you want to deactivate product \"") +
                            model()->productAt(row).name + QStringLiteral("\"?");
    const QColor red = AppTheme::current().color(AppTheme::ColorRole::error);
    // The answer comes later, when rows may have moved, so the id is captured by value and not the
    // row.
    AppConfirmDialog::show(this, QStringLiteral("Deactivate Product"), message, QStringLiteral("Deactivate"),
                           red, AppConfirmDialog::now([this, id] { _products.deactivateProduct(id); }));
}

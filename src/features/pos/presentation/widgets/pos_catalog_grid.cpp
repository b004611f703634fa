#include "features/pos/presentation/widgets/pos_catalog_grid.h"

#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/search_field.h"
#include "features/pos/presentation/dialogs/pos_batch_selector_dialog.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_catalog_shelf.h"
#include "features/pos/presentation/widgets/pos_product_card_delegate.h"
#include "features/product/presentation/models/product_table_model.h"
#include "features/product/presentation/providers/product_provider.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kMaxTileWidth = 220;
constexpr qreal kAspectRatio = 0.88;
constexpr int kSpacing = 10;
} // namespace

PosCatalogGrid::PosCatalogGrid(ProductProvider& products, PosProvider& pos, QWidget* parent)
    : QWidget(parent), _products(products), _pos(pos) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    _search = new SearchField(QStringLiteral("Search product by name or SKU..."), this);
    _search->setObjectName(QStringLiteral("pos_grid_search"));
    _search->bind(products, SearchField::OnShow::showHolderQuery);
    column->addWidget(_search);

    CardLayout layout;
    layout.title = ProductTableModel::NameColumn;
    _grid = new CardListView(layout, this);
    _grid->setObjectName(QStringLiteral("pos_catalog_grid"));
    _grid->setModel(products.tableModel());
    _grid->setTileGrid(kMaxTileWidth, kAspectRatio, kSpacing);
    auto* cards = new PosProductCardDelegate([this] { return _pos.isSubmitting(); }, _grid);
    _grid->setItemDelegate(cards);
    connect(cards, &PosProductCardDelegate::pressed, this, &PosCatalogGrid::addRow);
    auto* shelf = new PosCatalogShelf(products, _grid, QStringLiteral("No products available"),
                                      QStringLiteral("Add products in Inventory to start selling."), this);
    column->addWidget(shelf->title());
    column->addWidget(shelf, 1);

    // A running checkout turns the buttons off and on again.
    connect(&pos, &PosProvider::changed, _grid->viewport(), qOverload<>(&QWidget::update));
}

void PosCatalogGrid::addRow(int row) {
    ProductTableModel* model = _products.tableModel();
    if (row < 0 || row >= model->rowCount() || _pos.isSubmitting())
        return;
    const Product product = model->productAt(row);
    const std::optional<ProductBatch> batch = product.saleBatch();
    if (!PosProductCardDelegate::canAdd(product))
        return;
    if (product.batches.size() > 1) {
        auto* dialog = new PosBatchSelectorDialog(product, _pos, model->currencySymbol(), 1, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        return;
    }
    _pos.addToCart(product, *batch);
}

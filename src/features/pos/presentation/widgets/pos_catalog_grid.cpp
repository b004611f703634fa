#include "features/pos/presentation/widgets/pos_catalog_grid.h"

#include "core/widgets/card_button_walk.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/held_keys.h"
#include "core/widgets/row_action_buttons.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "features/pos/presentation/dialogs/pos_batch_selector_dialog.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_catalog_desktop_table.h"
#include "features/pos/presentation/widgets/pos_catalog_shelf.h"
#include "features/pos/presentation/widgets/pos_product_card_delegate.h"
#include "features/product/presentation/models/product_table_model.h"
#include "features/product/presentation/providers/product_provider.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kMaxTileWidth = 220;
constexpr qreal kAspectRatio = 0.88;
constexpr int kSpacing = 10;

bool isEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}
} // namespace

PosCatalogGrid::PosCatalogGrid(ProductProvider& products, PosProvider& pos, QWidget* parent)
    : QWidget(parent), _products(products), _pos(pos) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    _search = new SearchField(QStringLiteral("Search product by name or SKU..."), this);
    _search->setObjectName(QStringLiteral("pos_grid_search"));
    // A typed count reads as on the wide screen.
    PosCatalogDesktopTable::bindCountedSearch(_search, products, SearchField::OnShow::showHolderQuery);
    _search->installEventFilter(this);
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
    // The current tile's button for the keyboard, ringed over the painted one; a dead button has none.
    new RowActionButtons(
        _grid, 0,
        [this](const QModelIndex& index) {
            if (!isLive(index.row()))
                return QList<RowAction>();
            const QString label =
                PosProductCardDelegate::buttonLabel(_products.tableModel()->productAt(index.row()));
            return QList<RowAction>{
                {QStringLiteral("add"), QString(), label, CellTone::primary, RowAction::Face::filled}};
        },
        [](const QRect& cell, const QModelIndex&) {
            return QList<QRect>{PosProductCardDelegate::buttonRect(cell)};
        },
        [this](const QString&, const QModelIndex& index) { addRow(index.row()); });
    // Tabbed into, the grid hands the keyboard to the first tile's live button, or the last one's when
    // Shift+Tab comes back into it; Tab walks on tile by tile.
    auto* walk = new CardButtonWalk(_grid, [this](int row) { return isLive(row); });
    connect(walk, &CardButtonWalk::tabbedPast, this, &PosCatalogGrid::tabbedPast);
    auto* shelf = new PosCatalogShelf(products, _grid, QStringLiteral("No products available"),
                                      QStringLiteral("Add products in Inventory to start selling."), this);
    column->addWidget(shelf->title());
    column->addWidget(shelf, 1);

    // A running checkout turns the buttons off and on again.
    connect(&pos, &PosProvider::changed, _grid->viewport(), qOverload<>(&QWidget::update));
}

bool PosCatalogGrid::isLive(int row) const {
    ProductTableModel* model = _products.tableModel();
    return row >= 0 && row < model->rowCount() && !_pos.isSubmitting() &&
           PosProductCardDelegate::canAdd(model->productAt(row));
}

void PosCatalogGrid::addRow(int row) {
    add(row, 1);
}

PosBatchSelectorDialog* PosCatalogGrid::add(int row, int quantity) {
    ProductTableModel* model = _products.tableModel();
    if (!isLive(row))
        return nullptr;
    const Product product = model->productAt(row);
    if (product.batches.size() > 1) {
        auto* dialog = new PosBatchSelectorDialog(product, _pos, model->currencySymbol(), quantity, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        return dialog;
    }
    _pos.addToCart(product, *product.saleBatch(), quantity);
    return nullptr;
}

void PosCatalogGrid::onSearchSubmitted() {
    const PosCatalogDesktopTable::TypedSearch typed = PosCatalogDesktopTable::splitCount(_search->text());
    if (typed.count && *typed.count < 1) {
        SnackBar::show(this, PosCatalogDesktopTable::countTooSmallMessage, SnackBar::Kind::failure, 3000);
        return;
    }
    const QModelIndex current = _grid->currentIndex();
    const bool chosen = current.isValid() && _grid->selectionModel()->isSelected(current);
    const bool named = !typed.query.trimmed().isEmpty();
    // "12*" alone: the count is the current line's.
    if (typed.count && !named && !chosen) {
        _search->clear();
        emit lineQuantityTyped(*typed.count);
        return;
    }
    // A typo or an unknown code stays to be mended, selected so the next product typed or scanned
    // replaces it.
    if (_products.tableModel()->rowCount() == 0) {
        focusSearch();
        return;
    }
    // A typed name adds the first product it lists; with nothing typed, the tile chosen in the grid.
    if (!named && !chosen) {
        SnackBar::show(this, PosCatalogShelf::nothingToAddMessage, SnackBar::Kind::info, 2000);
        return;
    }
    // The count is used once: the next Enter adds one unit again.
    if (typed.count)
        _search->setText(typed.query);
    if (PosBatchSelectorDialog* chooser = add(named ? 0 : current.row(), typed.count.value_or(1)))
        connect(chooser, &QDialog::finished, this, &PosCatalogGrid::focusSearch);
    else
        focusSearch();
}

void PosCatalogGrid::focusSearch() {
    _search->setFocus(Qt::OtherFocusReason);
    // Selected, the last search gives way to the next product typed or scanned.
    _search->selectAll();
}

bool PosCatalogGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _search && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        // A held Enter adds once; a scanner sends each code's Enter fresh.
        if (!HeldKeys::isRepeat(static_cast<QKeyEvent*>(event)))
            onSearchSubmitted();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

/*
 * Shows the product catalogue of the sale screen as a table under a search field and puts the
 * chosen product into the bill. Typed text is split into an optional count and a query: the query
 * filters the shared product model, the count waits until Enter. Enter, a row click and the add
 * button all end in handleSelectProduct, which adds the product directly or first asks for the
 * batch. The highlight is the table's own selection, so the search field's key filter, the table
 * and the submit step read one state. Changes to the current cart line leave as signals, and the
 * focus returns to the search after an add.
 */
#include "features/pos/presentation/widgets/pos_catalog_desktop_table.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/data_table.h"
#include "core/widgets/held_keys.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/weighted_header_view.h"
#include "features/pos/presentation/dialogs/pos_batch_selector_dialog.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_catalog_row_delegate.h"
#include "features/pos/presentation/widgets/pos_catalog_shelf.h"
#include "features/product/presentation/models/product_table_model.h"
#include "features/product/presentation/providers/product_provider.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 40;
// Wide enough for "Batches (12)" in full.
constexpr int kActionWidth = 112;
} // namespace

// Builds the widgets once and wires them. Both providers are kept as references, so they must
// outlive this widget.
PosCatalogDesktopTable::PosCatalogDesktopTable(ProductProvider& products, PosProvider& pos, QWidget* parent)
    : QWidget(parent), _products(products), _pos(pos) {
    const AppTheme theme = AppTheme::of(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto* searchRow = new QHBoxLayout;
    _search = new SearchField(QStringLiteral("Search product by name or SKU... (Press Enter to add)"), this);
    _search->setObjectName(QStringLiteral("pos_search"));
    bindCountedSearch(_search, products, SearchField::OnShow::resetHolderQuery);
    _search->setToolTip(QStringLiteral(
        "Enter adds the highlighted product • 12*rice adds 12 • 12* alone sets "
        "the current cart line to 12 • + / − (empty field) change the "
        "current line • Tab: the catalogue, the customer, then the cart lines (+, −, Delete)"));
    _search->installEventFilter(this);
    searchRow->addWidget(_search, 1);
    auto* plate = new QFrame(this);
    // Its frame is the kit style sheet's, so it follows a change of theme.
    plate->setObjectName(QStringLiteral("pos_enter_hint"));
    auto* plateRow = new QHBoxLayout(plate);
    plateRow->setContentsMargins(8, 4, 8, 4);
    plateRow->addWidget(AppIcons::label(QStringLiteral("keyboard_return"), 16,
                                        theme.color(AppTheme::ColorRole::hint), plate));
    auto* plateText = new QLabel(QStringLiteral("Enter: Add"), plate);
    plateText->setTextFormat(Qt::PlainText);
    plateRow->addWidget(plateText);
    searchRow->addWidget(plate);
    column->addLayout(searchRow);

    _table = new DataTable(this);
    _table->setObjectName(QStringLiteral("pos_catalog_table"));
    _table->setModel(products.tableModel());
    // Everything is hidden first and the sale columns are then shown by name, so a column added to
    // the model stays out of this table until it is listed here.
    for (int c = 0; c < ProductTableModel::ColumnCount; ++c)
        _table->setColumnHidden(c, true);
    for (const int c : {ProductTableModel::ProductSkuColumn, ProductTableModel::SaleBatchColumn,
                        ProductTableModel::StockColumn, ProductTableModel::GstRateColumn,
                        ProductTableModel::SalePriceColumn, ProductTableModel::SaleActionColumn})
        _table->setColumnHidden(c, false);
    // Hidden columns keep weight 0, and so does the action column, which gets a fixed width below.
    // The product column weighs twice as much as each of the other four.
    QList<int> weights(ProductTableModel::ColumnCount, 0);
    weights[ProductTableModel::ProductSkuColumn] = 4;
    weights[ProductTableModel::SaleBatchColumn] = 2;
    weights[ProductTableModel::StockColumn] = 2;
    weights[ProductTableModel::GstRateColumn] = 2;
    weights[ProductTableModel::SalePriceColumn] = 2;
    _table->setColumnWeights(weights);
    _table->setWholeColumns({ProductTableModel::SaleBatchColumn, ProductTableModel::StockColumn,
                             ProductTableModel::GstRateColumn, ProductTableModel::SalePriceColumn});
    _table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The delegates get a function instead of a value, so each call reads the checkout state of
    // that moment.
    auto* names = new PosCatalogRowDelegate(
        PosCatalogRowDelegate::Part::name, [this] { return _pos.isSubmitting(); }, _table);
    auto* actions = new PosCatalogRowDelegate(
        PosCatalogRowDelegate::Part::action, [this] { return _pos.isSubmitting(); }, _table);
    // A view does not take ownership of its delegates; these two live as long as the table because
    // it is their parent.
    _table->setItemDelegateForColumn(ProductTableModel::ProductSkuColumn, names);
    _table->setItemDelegateForColumn(ProductTableModel::SaleActionColumn, actions);
    _table->weightedHeader()->setFixedColumnWidth(ProductTableModel::SaleActionColumn, kActionWidth);
    // Product first, the tax just before the price it is charged on, the action last, whatever the
    // model's column order.
    QHeaderView* header = _table->horizontalHeader();
    header->moveSection(header->visualIndex(ProductTableModel::ProductSkuColumn), 0);
    // Taking a section out shifts those after it. With the tax at 3 and the price at 5, the tax
    // moves to 4 and the price stays at 5, directly behind it. This counts on the tax standing
    // left of the price beforehand.
    header->moveSection(header->visualIndex(ProductTableModel::GstRateColumn),
                        header->visualIndex(ProductTableModel::SalePriceColumn) - 1);
    header->moveSection(header->visualIndex(ProductTableModel::SaleActionColumn), header->count() - 1);
    // "+ Add" adds without moving the highlight; a click anywhere else highlights the row and adds.
    connect(actions, &PosCatalogRowDelegate::actionClicked, this,
            [this](int row) { handleSelectProduct(row); });
    // Tabbed into, the table takes ↑/↓ itself and Enter adds its current row.
    _table->installEventFilter(this);
    // The action column is left out because actionClicked already handles it; otherwise one click
    // there would add the product twice.
    connect(_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() != ProductTableModel::SaleActionColumn)
            handleSelectProduct(index.row());
    });
    auto* shelf = new PosCatalogShelf(products, _table, PosCatalogShelf::noMatchTitle,
                                      PosCatalogShelf::noMatchHint, this);
    _title = shelf->title();

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(_title, 1);
    auto* keys = new QLabel(QStringLiteral("↑/↓ to Navigate • Enter to select"), this);
    keys->setTextFormat(Qt::PlainText);
    keys->setFont(theme.textStyle(AppTheme::TextRole::bodySmall).font());
    keys->setStyleSheet(QStringLiteral("color: %1;").arg(theme.color(AppTheme::ColorRole::hint).name()));
    titleRow->addWidget(keys);
    column->addLayout(titleRow);
    column->addWidget(shelf, 1);

    // Any real query highlights the first row, so Enter can add it at once. "12*" has an empty
    // query and drops the highlight, which is what lets Enter apply the 12 to the current cart
    // line.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        setHighlightedRow(splitCount(text).query.trimmed().isEmpty() ? -1 : 0);
    });
    // Clearing a field that is already empty sends no textChanged, so a highlight set with the
    // arrow keys is dropped here.
    connect(_search->clearAction(), &QAction::triggered, this, [this] { setHighlightedRow(-1); });
    setFocusProxy(_search);
}

// Returns -1 unless the current row is also selected, since a view can have a current index
// without any selection.
int PosCatalogDesktopTable::highlightedRow() const {
    const QModelIndex current = _table->currentIndex();
    return current.isValid() && _table->selectionModel()->isRowSelected(current.row()) ? current.row() : -1;
}

void PosCatalogDesktopTable::setHighlightedRow(int row) {
    const int count = _products.tableModel()->rowCount();
    if (row < 0 || row >= count) {
        // Clears the current index as well as the selection, so highlightedRow gives -1
        // afterwards. Any row outside the model ends here, including row 0 of an empty list.
        _table->selectionModel()->clear();
        return;
    }
    const QModelIndex index = _products.tableModel()->index(row, ProductTableModel::ProductSkuColumn);
    _table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    _table->scrollTo(index);
}

// "12*rice" gives 12 and "rice", "12*" gives 12 and an empty query, and "rice" gives no count and
// the text unchanged. A count of 0 is passed on for the caller to refuse.
PosCatalogDesktopTable::TypedSearch PosCatalogDesktopTable::splitCount(const QString& text) {
    // At most six digits keep the count within an int. With seven digits before the star nothing
    // matches, and the whole text is the query.
    static const QRegularExpression counted(QStringLiteral("^\\s*(\\d{1,6})\\s*\\*\\s*(.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = counted.match(text);
    if (!match.hasMatch())
        return {std::nullopt, text};
    return {match.captured(1).toInt(), match.captured(2)};
}

// Binds the field so that the provider only sees the query: typing "12*rice" filters by "rice",
// while the field keeps the full text.
void PosCatalogDesktopTable::bindCountedSearch(SearchField* search, ProductProvider& products,
                                               SearchField::OnShow onShow) {
    // The field keeps these functions, so they hold a guarded pointer: once the provider is gone,
    // reading gives an empty text and writing does nothing.
    QPointer<ProductProvider> holder(&products);
    search->bind([holder] { return holder ? holder->searchQuery() : QString(); },
                 [holder](const QString& text) {
                     if (holder)
                         holder->setSearchQuery(splitCount(text).query);
                 },
                 onShow);
}

// Every way of adding ends here, so the checks stand here once. An invalid row such as -1, a
// product without stock or sale batch, or a running checkout ends the call silently.
void PosCatalogDesktopTable::handleSelectProduct(int row, int quantity) {
    ProductTableModel* model = _products.tableModel();
    if (row < 0 || row >= model->rowCount())
        return;
    const Product product = model->productAt(row);
    const std::optional<ProductBatch> batch = product.saleBatch();
    if (product.totalStock() <= 0 || !batch || _pos.isSubmitting())
        return;
    // With two or more batches the cashier chooses; the typed quantity goes along to the dialog.
    if (product.batches.size() < 2) {
        _pos.addToCart(product, *batch, quantity);
        focusSearch();
        return;
    }
    auto* dialog = new PosBatchSelectorDialog(product, _pos, model->currencySymbol(), quantity, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the focus can only go back when the dialog finishes, whether a
    // batch was chosen or not.
    connect(dialog, &QDialog::finished, this, &PosCatalogDesktopTable::focusSearch);
    dialog->open();
}

void PosCatalogDesktopTable::onSearchSubmitted() {
    const TypedSearch typed = splitCount(_search->text());
    // Read before the text is changed below: setText runs the textChanged handler, which moves the
    // highlight to the first row or drops it.
    const int highlighted = highlightedRow();
    // "0*rice" is refused with a message and stays in the field to be corrected.
    if (typed.count && *typed.count < 1) {
        SnackBar::show(this, countTooSmallMessage, SnackBar::Kind::failure, 3000);
        return;
    }
    // "12*" alone: the count is the current line's.
    if (typed.count && typed.query.trimmed().isEmpty() && highlighted < 0) {
        _search->clear();
        emit lineQuantityTyped(*typed.count);
        return;
    }
    const int count = _products.tableModel()->rowCount();
    // A typo or an unknown code stays to be mended, selected so the next product typed or scanned
    // replaces it.
    if (count == 0) {
        focusSearch();
        return;
    }
    if (!typed.query.trimmed().isEmpty() || highlighted >= 0) {
        // A highlighted row wins over the first match. With "12*" typed and then a row chosen with
        // the arrows, 12 of that row are added.
        const int row = highlighted >= 0 ? std::clamp(highlighted, 0, count - 1) : 0;
        // The count is used once: the next Enter adds one unit again.
        if (typed.count)
            _search->setText(typed.query);
        handleSelectProduct(row, typed.count.value_or(1));
        return;
    }
    // Reached when products are listed but nothing is typed and no row is highlighted.
    SnackBar::show(this, PosCatalogShelf::nothingToAddMessage, SnackBar::Kind::info, 2000);
}

bool PosCatalogDesktopTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            // Without a highlight this passes -1, which handleSelectProduct ignores; the key is
            // still consumed, so the table does not act on it too.
            handleSelectProduct(highlightedRow());
            return true;
        }
    }
    if (watched == _search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int count = _products.tableModel()->rowCount();
        const int highlighted = highlightedRow();
        switch (key->key()) {
        case Qt::Key_Down:
            // Wraps around: with 3 rows, row 2 goes to (2 + 1) % 3 = 0. Up goes from row 0, or
            // from no highlight, to row 2.
            if (count > 0)
                setHighlightedRow(highlighted < 0 ? 0 : (highlighted + 1) % count);
            return true;
        case Qt::Key_Up:
            if (count > 0)
                setHighlightedRow(highlighted <= 0 ? count - 1 : highlighted - 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With Control or Meta the key is the checkout's, which the screen takes first.
            if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
                return false;
            // A held Enter adds once; a scanner sends each code's Enter fresh.
            if (!HeldKeys::isRepeat(key))
                onSearchSubmitted();
            return true;
        case Qt::Key_Plus:
        case Qt::Key_Minus:
            // Nothing is being searched: the keys are the current cart line's.
            if (!_search->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                break;
            emit lineStepRequested(key->key() == Qt::Key_Plus ? 1 : -1);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PosCatalogDesktopTable::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    focusSearch();
    // Again once the first frame is drawn: the shell places the focus while it shows the page.
    QTimer::singleShot(0, this, [self = QPointer<PosCatalogDesktopTable>(this)] {
        // The page may have been hidden again before the timer fires.
        if (self && self->isVisible())
            self->focusSearch();
    });
}

void PosCatalogDesktopTable::focusSearch() {
    // A batch dialog may finish after the page was left; a hidden page must not ask for the focus.
    if (!isVisible())
        return;
    _search->setFocus(Qt::OtherFocusReason);
    // Selected, the last search gives way to the next product typed or scanned.
    _search->selectAll();
}

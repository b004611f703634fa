/*
 * Switches a stack between the product view and an empty state, following the provider's changed
 * signal. Each refresh takes the title's number and the page from one row count, so the two agree.
 */
#include "features/pos/presentation/widgets/pos_catalog_shelf.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_empty_state.h"
#include "features/product/presentation/models/product_table_model.h"
#include "features/product/presentation/providers/product_provider.h"

#include <QLabel>

PosCatalogShelf::PosCatalogShelf(ProductProvider& products, QWidget* view, const QString& emptyTitle,
                                 const QString& emptyHint, QWidget* parent)
    : QStackedWidget(parent), _products(products), _emptyTitle(emptyTitle), _emptyHint(emptyHint),
      _title(new QLabel(parent)),
      _empty(new AppEmptyState(QStringLiteral("inventory_2"), emptyTitle, emptyHint, this)), _view(view) {
    _title->setTextFormat(Qt::PlainText);
    QFont titleFont = AppTheme::of(parent).textStyle(AppTheme::TextRole::titleMedium).font();
    titleFont.setBold(true);
    _title->setFont(titleFont);
    addWidget(_empty);
    addWidget(_view);
    connect(&products, &ProductProvider::changed, this, &PosCatalogShelf::refresh);
    // The signal reports later changes only; without this first call the title would be blank and
    // the empty state, added first, would stay current even with products listed.
    refresh();
}

void PosCatalogShelf::refresh() {
    const int count = _products.tableModel()->rowCount();
    _title->setText(QStringLiteral("Product Catalog (%1)").arg(count));
    if (_products.hasAnyProduct())
        _empty->setTexts(noMatchTitle, noMatchHint);
    else
        _empty->setTexts(_emptyTitle, _emptyHint);
    // The empty state's texts are set before it can be shown.
    setCurrentWidget(count > 0 ? _view : _empty);
}

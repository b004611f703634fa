#pragma once

#include <QStackedWidget>

class AppEmptyState;
class ProductProvider;
class QLabel;

// What the POS catalogue shows under its search, wide or narrow: the title "Product Catalog (N)" and
// the listed products' view, or an empty state while none is listed. It follows the product list.
class PosCatalogShelf : public QStackedWidget {
    Q_OBJECT

public:
    // What Enter in the catalogue's search says when nothing is typed or chosen.
    static inline const QString nothingToAddMessage =
        QStringLiteral("Please select or search a product to add to the bill.");

    // The shelf takes `view` (made and set up by the catalogue); the title is a child of `parent`,
    // which places it above the shelf.
    PosCatalogShelf(ProductProvider& products, QWidget* view, const QString& emptyTitle,
                    const QString& emptyHint, QWidget* parent);

    QLabel* title() const { return _title; }

private:
    void refresh();

    ProductProvider& _products;
    QLabel* _title;
    AppEmptyState* _empty;
    QWidget* _view;
};

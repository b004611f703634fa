#pragma once

#include <QStackedWidget>

class AppEmptyState;
class ProductProvider;
class QLabel;

// What the POS catalogue shows under its search, wide or narrow: the title "Product Catalog (N)" and
// the listed products' view, or an empty state while none is listed: the catalogue's own words for a
// shop without products, else that the search found none. It follows the product list.
class PosCatalogShelf : public QStackedWidget {
    Q_OBJECT

public:
    // What Enter in the catalogue's search says when nothing is typed or chosen.
    static inline const QString nothingToAddMessage =
        QStringLiteral("Please select or search a product to add to the bill.");
    // What the empty state says when the shop has products but the search or the category lists none.
    static inline const QString noMatchTitle = QStringLiteral("No products found");
    static inline const QString noMatchHint = QStringLiteral("Try a different search query or add products.");

    // The shelf takes `view` (made and set up by the catalogue); the title is a child of `parent`,
    // which places it above the shelf.
    PosCatalogShelf(ProductProvider& products, QWidget* view, const QString& emptyTitle,
                    const QString& emptyHint, QWidget* parent);

    QLabel* title() const { return _title; }
    AppEmptyState* emptyState() const { return _empty; }

private:
    void refresh();

    ProductProvider& _products;
    QString _emptyTitle;
    QString _emptyHint;
    QLabel* _title;
    AppEmptyState* _empty;
    QWidget* _view;
};

#pragma once

#include <QWidget>

class CardListView;
class PosProvider;
class ProductProvider;
class SearchField;

// The catalogue of the narrow POS screen: a search field and a grid of product tiles (at most 220
// pixels wide, 10 apart, 0.88 as wide as high). A tile's button adds the product's batch, or opens
// the batch chooser for a product with more than one.
class PosCatalogGrid : public QWidget {
    Q_OBJECT

public:
    PosCatalogGrid(ProductProvider& products, PosProvider& pos, QWidget* parent = nullptr);

    SearchField* searchField() const { return _search; }
    CardListView* grid() const { return _grid; }
    // What a tile's button does for the product of `row`.
    void addRow(int row);

private:
    ProductProvider& _products;
    PosProvider& _pos;
    SearchField* _search;
    CardListView* _grid;
};

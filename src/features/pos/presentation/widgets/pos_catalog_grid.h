#pragma once

#include <QWidget>

class CardListView;
class PosBatchSelectorDialog;
class PosProvider;
class ProductProvider;
class SearchField;

// The catalogue of the narrow POS screen: a search field and a grid of product tiles (at most 220
// pixels wide, 10 apart, 0.88 as wide as high). A tile's button adds the product's batch, or opens
// the batch chooser for a product with more than one. Enter in the search adds the first product the
// typed name lists, as the wide catalogue does (the chosen tile when nothing is typed), a count typed
// before a "*" included ("12*rice" adds twelve, "12*" alone sets the current cart line). Tab goes from
// the search over the tiles' live buttons in reading order, where Enter or Space presses one, and on.
class PosCatalogGrid : public QWidget {
    Q_OBJECT

public:
    PosCatalogGrid(ProductProvider& products, PosProvider& pos, QWidget* parent = nullptr);

    SearchField* searchField() const { return _search; }
    CardListView* grid() const { return _grid; }
    // What a tile's button does for the product of `row`.
    void addRow(int row);
    // Enter in the search.
    void onSearchSubmitted();

signals:
    // Tab went past the last live tile's button (Shift+Tab before the first): the screen moves on.
    void tabbedPast(bool forward);
    // "12*" and Enter: the current cart line is to hold this quantity.
    void lineQuantityTyped(int quantity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds `quantity` units of the product of `row`; answers the batch chooser when one opened for it.
    PosBatchSelectorDialog* add(int row, int quantity);
    bool isLive(int row) const;
    void focusSearch();

    ProductProvider& _products;
    PosProvider& _pos;
    SearchField* _search;
    CardListView* _grid;
};

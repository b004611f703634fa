#pragma once

#include "core/widgets/search_field.h"

#include <QWidget>

#include <optional>

class DataTable;
class PosProvider;
class ProductProvider;
class QLabel;

// The catalogue of the wide POS screen: a search field that keeps the keyboard focus, the product
// table and the keyboard road of the cashier: typing narrows the list at once, ↑/↓ move the
// highlighted row (wrapping round), Enter adds the highlighted row (the first one while nothing is
// highlighted and text is typed). A count before a "*" ("12*rice") adds that many units at once, and a
// count alone ("12*") sets the current cart line's quantity; + and − in the empty field change that
// line. A product with two or more batches opens the batch chooser; the focus then comes back to the
// search.
class PosCatalogDesktopTable : public QWidget {
    Q_OBJECT

public:
    static inline const QString countTooSmallMessage =
        QStringLiteral("Type a quantity of 1 or more before the \"*\".");

    // The search text split at a count typed before a "*": "12*rice" is 12 of "rice".
    struct TypedSearch {
        std::optional<int> count;
        QString query;
    };
    static TypedSearch splitCount(const QString& text);
    // Binds `search` to the products' query, narrowed by the text after a typed count, so "12*rice"
    // lists the rice.
    static void bindCountedSearch(SearchField* search, ProductProvider& products, SearchField::OnShow onShow);

    PosCatalogDesktopTable(ProductProvider& products, PosProvider& pos, QWidget* parent = nullptr);

    SearchField* searchField() const { return _search; }
    DataTable* table() const { return _table; }
    QLabel* titleLabel() const { return _title; }
    // The highlighted row of the listed products, -1 for none.
    int highlightedRow() const;
    void setHighlightedRow(int row);

    // Adds `quantity` units of the product of `row` (through the batch chooser when it has two or more
    // batches); nothing without stock, without a batch or while a checkout runs.
    void handleSelectProduct(int row, int quantity = 1);
    // Enter in the search: the highlighted row, else the first one when text is typed, else a hint; a
    // count alone goes to the current cart line.
    void onSearchSubmitted();

signals:
    // "12*" and Enter: the current cart line is to hold this quantity.
    void lineQuantityTyped(int quantity);
    // + or − in the empty search: the current cart line is to change by `delta`.
    void lineStepRequested(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void focusSearch();

    ProductProvider& _products;
    PosProvider& _pos;
    SearchField* _search;
    DataTable* _table;
    QLabel* _title;
};

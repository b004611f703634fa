#pragma once

#include "core/models/product.h"
#include "core/models/table_model_base.h"

#include <QList>
#include <QString>

// The catalogue as rows for the views of every screen that lists products (the POS catalogue table
// and grid, the products screen): one row per product of ProductProvider's filtered list, in its
// order. Each view shows the columns it needs. Owned and kept current by ProductProvider.
class ProductTableModel : public RowTableModel<Product> {
    Q_OBJECT

public:
    enum Column {
        NameColumn,
        SkuColumn,
        CategoryColumn,
        HsnColumn,
        GstRateColumn,
        // The batch the till sells from (Product::saleBatch) and its price.
        SaleBatchColumn,
        StockColumn,
        SalePriceColumn,
        // The primary batch's price, as the products screen shows it.
        PriceColumn,
        BatchCountColumn,
        // Left empty: the view's delegate draws the row's actions.
        ActionsColumn,
        // The POS catalogue's: the name (its delegate adds the SKU) and the add button's label,
        // "+ Add" or "Batches (n)".
        ProductSkuColumn,
        SaleActionColumn,
        // The products screen's cards: the labels under the name (category, HSN, GST), the line
        // "SKU: … | Unit: … | Total Stock: …", the primary batch's price and "Cost: " + its cost
        // (both empty without a batch).
        CardTagsColumn,
        CardSummaryColumn,
        CardPriceColumn,
        CardCostColumn,
        // The first letter of the name in upper case, "P" when it has none: the card's avatar.
        CardInitialColumn,
        ColumnCount
    };
    enum Role {
        // Every column of the row: true when the product has no stock to sell.
        OutOfStockRole = StateRole + 1,
    };

    explicit ProductTableModel(QObject* parent = nullptr);

    // A model reset; views keep their current row by id.
    void setProducts(const QList<Product>& products) { setRows(products); }
    // The same products with new values in `rows` (a sale's stock): one dataChanged per row, no reset.
    void updateRows(const QList<int>& rows, const QList<Product>& products) { replaceRows(rows, products); }
    // Shown before every price ("₹"); a change repaints the price columns.
    void setCurrencySymbol(const QString& symbol);
    const QString& currencySymbol() const { return _currencySymbol; }

    const QList<Product>& products() const { return rows(); }
    const Product& productAt(int row) const { return rowAt(row); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A taxable product's GST rate ("5%", "0.25%"); a product that carries no GST is named by its kind
    // ("Nil-rated", "Exempt"), so the list shows what the till bills.
    static QString taxText(const Product& product);
    // The same with "GST " before a rate: for a card, where no column heading says what it is.
    static QString taxTag(const Product& product);

protected:
    QVariant display(const Product& product, int column) const override;
    QVariant sortValue(const Product& product, int column) const override;
    CellTone tone(const Product& product, int column) const override;

private:
    QString price(double value) const;

    QString _currencySymbol = QStringLiteral("₹");
};

#pragma once

#include "core/models/product.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The catalogue as rows for the views of every screen that lists products (the POS catalogue table
// and grid, the products screen): one row per product of ProductProvider's filtered list, in its
// order. Each view shows the columns it needs. Owned and kept current by ProductProvider.
class ProductTableModel : public QAbstractTableModel {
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
        ColumnCount
    };
    enum Role {
        // The product id as text.
        IdRole = Qt::UserRole + 1,
        // The raw value a column sorts by.
        SortRole,
        // StockColumn (and every column of the row): true when the product has no stock to sell.
        OutOfStockRole,
    };

    explicit ProductTableModel(QObject* parent = nullptr);

    // A model reset; callers keep their current row by id (rowOfId).
    void setProducts(const QList<Product>& products);
    // The same list with new values in `rows` (a sale's stock): one dataChanged per row, no reset.
    void updateRows(const QList<Product>& products, const QList<int>& rows);
    // Shown before every price ("₹"); a change repaints the price columns.
    void setCurrencySymbol(const QString& symbol);
    const QString& currencySymbol() const { return _currencySymbol; }

    const QList<Product>& products() const { return _products; }
    const Product& productAt(int row) const { return _products.at(row); }
    // -1 when the product is not listed.
    int rowOfId(const QString& productId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString price(double value) const;
    QVariant display(const Product& product, int column) const;
    QVariant sortValue(const Product& product, int column) const;

    QList<Product> _products;
    QString _currencySymbol = QStringLiteral("₹");
};

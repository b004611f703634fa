#pragma once

#include "core/models/product.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// The batches of one product as the batch chooser lists them: every live batch, with or without
// stock, earliest expiry first (Product::fefoOrder); the FEFO batch is marked.
class PosBatchListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        BatchIdRole = Qt::UserRole + 1,
        // "Batch: " + the batch number.
        TitleRole,
        // "Stock: 12 units • Exp: 2027-01-31".
        StockLineRole,
        // Currency symbol, a blank and two decimals.
        PriceTextRole,
        // True for the batch Product::fefoBatch picks.
        IsFefoRole,
        InStockRole,
    };

    PosBatchListModel(const Product& product, const QString& currencySymbol, QObject* parent = nullptr);

    const Product& product() const { return _product; }
    const ProductBatch& batchAt(int row) const { return _batches.at(row); }
    // The row of the FEFO batch, -1 without batches.
    int fefoRow() const { return _fefoRow; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Product _product;
    QList<ProductBatch> _batches;
    QString _currencySymbol;
    int _fefoRow = -1;
};

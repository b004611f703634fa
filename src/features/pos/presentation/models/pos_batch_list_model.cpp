/*
 * Copies a product's batches once, at construction, in the order Product::fefoOrder gives, and
 * answers a view's role queries from that copy. The rows do not change afterwards, so the FEFO
 * batch's row is looked up once and later compared by its number.
 */
#include "features/pos/presentation/models/pos_batch_list_model.h"

#include "core/utils/number_format.h"

PosBatchListModel::PosBatchListModel(const Product& product, const QString& currencySymbol, QObject* parent)
    : QAbstractListModel(parent), _product(product), _batches(Product::fefoOrder(product.batches)),
      _currencySymbol(currencySymbol) {
    const std::optional<ProductBatch> fefo = product.fefoBatch();
    // Sorting has moved the batches, so the FEFO batch is found again by its id. Without one the
    // loop does not run and _fefoRow stays -1, which equals no row.
    for (int row = 0; fefo && row < _batches.size(); ++row)
        if (_batches.at(row).id == fefo->id) {
            _fefoRow = row;
            break;
        }
}

int PosBatchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_batches.size());
}

QVariant PosBatchListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _batches.size())
        return {};
    const ProductBatch& batch = _batches.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return QStringLiteral("Batch: ") + batch.batchNumber;
    case BatchIdRole:
        // A batch without an id gives an empty string.
        return batch.id.value_or(QString());
    case StockLineRole: {
        QString line =
            QStringLiteral("Stock: ") + NumberFormat::fixed(batch.currentStock, 0) + QStringLiteral(" units");
        if (batch.expiryDate)
            line += QStringLiteral(" • Exp: ") + *batch.expiryDate;
        return line;
    }
    case PriceTextRole:
        return _currencySymbol + QLatin1Char(' ') + NumberFormat::money(batch.sellingPrice);
    case IsFefoRole:
        return index.row() == _fefoRow;
    case InStockRole:
        return batch.currentStock > 0;
    default:
        return {};
    }
}

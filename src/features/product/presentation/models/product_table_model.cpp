#include "features/product/presentation/models/product_table_model.h"

#include "core/utils/number_format.h"

ProductTableModel::ProductTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ProductTableModel::setProducts(const QList<Product>& products) {
    beginResetModel();
    _products = products;
    endResetModel();
}

void ProductTableModel::updateRows(const QList<Product>& products, const QList<int>& rows) {
    if (products.size() != _products.size()) {
        setProducts(products);
        return;
    }
    _products = products;
    for (const int row : rows)
        if (row >= 0 && row < _products.size())
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void ProductTableModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _currencySymbol)
        return;
    _currencySymbol = symbol;
    if (!_products.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole});
}

int ProductTableModel::rowOfId(const QString& productId) const {
    for (int row = 0; row < _products.size(); ++row)
        if (_products.at(row).id.value_or(QString()) == productId)
            return row;
    return -1;
}

int ProductTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_products.size());
}

int ProductTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ProductTableModel::price(double value) const {
    return _currencySymbol + QLatin1Char(' ') + NumberFormat::money(value);
}

QVariant ProductTableModel::display(const Product& product, int column) const {
    switch (column) {
    case NameColumn:
        return product.name;
    case SkuColumn:
        return product.sku;
    case CategoryColumn:
        return product.category.value_or(QStringLiteral("General"));
    case HsnColumn:
        return product.hsnCode && !product.hsnCode->isEmpty() ? *product.hsnCode : QStringLiteral("-");
    case GstRateColumn:
        return NumberFormat::fixed(product.gstRate, 0) + QLatin1Char('%');
    case SaleBatchColumn: {
        const auto batch = product.saleBatch();
        return batch ? batch->batchNumber : QStringLiteral("-");
    }
    case StockColumn:
        return NumberFormat::fixed(product.totalStock(), 0);
    case SalePriceColumn: {
        const auto batch = product.saleBatch();
        return price(batch ? batch->sellingPrice : 0);
    }
    case PriceColumn: {
        const auto batch = product.primaryBatch();
        return price(batch ? batch->sellingPrice : 0);
    }
    case BatchCountColumn:
        return QString::number(product.batches.size());
    default:
        return QString();
    }
}

QVariant ProductTableModel::sortValue(const Product& product, int column) const {
    switch (column) {
    case GstRateColumn:
        return product.gstRate;
    case StockColumn:
        return product.totalStock();
    case SalePriceColumn: {
        const auto batch = product.saleBatch();
        return batch ? batch->sellingPrice : 0.0;
    }
    case PriceColumn: {
        const auto batch = product.primaryBatch();
        return batch ? batch->sellingPrice : 0.0;
    }
    case BatchCountColumn:
        return int(product.batches.size());
    default:
        return display(product, column);
    }
}

QVariant ProductTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _products.size() || index.column() >= ColumnCount)
        return {};
    const Product& product = _products.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return display(product, index.column());
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case GstRateColumn:
        case StockColumn:
        case SalePriceColumn:
        case PriceColumn:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case BatchCountColumn:
        case ActionsColumn:
            return int(Qt::AlignCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case IdRole:
        return product.id.value_or(QString());
    case SortRole:
        return sortValue(product, index.column());
    case OutOfStockRole:
        return product.totalStock() <= 0;
    default:
        return {};
    }
}

QVariant ProductTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return QStringLiteral("Product Name");
    case SkuColumn:
        return QStringLiteral("SKU");
    case CategoryColumn:
        return QStringLiteral("Category");
    case HsnColumn:
        return QStringLiteral("HSN");
    case GstRateColumn:
        return QStringLiteral("GST Rate");
    case SaleBatchColumn:
        return QStringLiteral("Batch");
    case StockColumn:
        return QStringLiteral("Stock");
    case SalePriceColumn:
    case PriceColumn:
        return QStringLiteral("Price");
    case BatchCountColumn:
        return QStringLiteral("Batches");
    case ActionsColumn:
        return QStringLiteral("Actions");
    default:
        return {};
    }
}

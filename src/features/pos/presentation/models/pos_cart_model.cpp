#include "features/pos/presentation/models/pos_cart_model.h"

#include "core/utils/number_format.h"

PosCartModel::PosCartModel(QObject* parent) : QAbstractListModel(parent) {}

int PosCartModel::rowOf(const QString& productId, const QString& batchId) const {
    for (int row = 0; row < _items.size(); ++row)
        if (_items.at(row).productId() == productId && _items.at(row).batchId() == batchId)
            return row;
    return -1;
}

void PosCartModel::append(const PosCartItem& item) {
    insert(int(_items.size()), item);
}

void PosCartModel::insert(int row, const PosCartItem& item) {
    row = std::clamp(row, 0, int(_items.size()));
    beginInsertRows({}, row, row);
    _items.insert(row, item);
    endInsertRows();
}

void PosCartModel::setQuantity(int row, int quantity) {
    if (row < 0 || row >= _items.size() || _items.at(row).quantity == quantity)
        return;
    _items[row].quantity = quantity;
    emit dataChanged(index(row), index(row), {QuantityRole, LineTotalTextRole, Qt::DisplayRole});
}

void PosCartModel::remove(int row) {
    if (row < 0 || row >= _items.size())
        return;
    beginRemoveRows({}, row, row);
    _items.removeAt(row);
    endRemoveRows();
}

void PosCartModel::setItems(const QList<PosCartItem>& items) {
    beginResetModel();
    _items = items;
    endResetModel();
}

void PosCartModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _currencySymbol)
        return;
    _currencySymbol = symbol;
    if (!_items.isEmpty())
        emit dataChanged(index(0), index(int(_items.size()) - 1), {UnitPriceTextRole, LineTotalTextRole});
}

QString PosCartModel::money(double value) const {
    return _currencySymbol + QLatin1Char(' ') + NumberFormat::money(value);
}

int PosCartModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant PosCartModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _items.size())
        return {};
    const PosCartItem& item = _items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case ProductNameRole:
        return item.product.name;
    case ProductIdRole:
        return item.productId();
    case BatchIdRole:
        return item.batchId();
    case BatchNumberRole:
        return item.batch.batchNumber;
    case QuantityRole:
        return item.quantity;
    case UnitPriceTextRole:
        return money(item.batch.sellingPrice);
    case LineTotalTextRole:
        return money(item.itemTotal());
    case BatchCountRole:
        return int(item.product.batches.size());
    default:
        return {};
    }
}

QHash<int, QByteArray> PosCartModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(ProductIdRole, "productId");
    names.insert(BatchIdRole, "batchId");
    names.insert(ProductNameRole, "productName");
    names.insert(BatchNumberRole, "batchNumber");
    names.insert(QuantityRole, "quantity");
    names.insert(UnitPriceTextRole, "unitPrice");
    names.insert(LineTotalTextRole, "lineTotal");
    names.insert(BatchCountRole, "batchCount");
    return names;
}

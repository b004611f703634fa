/*
 * Turns the lines of the bill into table columns and delegate roles, each line identified by its
 * product and batch together. A changed quantity goes through RowTableModel as a replaced row,
 * while a changed currency symbol is announced for the whole table, since it is part of the price
 * texts.
 */
#include "features/pos/presentation/models/pos_cart_model.h"

#include "core/utils/number_format.h"

PosCartModel::PosCartModel(QObject* parent)
    : RowTableModel<PosCartItem>(
          {{QStringLiteral("Product")},
           {QStringLiteral("Batch")},
           {QStringLiteral("Qty"), true},
           {QStringLiteral("Unit Price"), true},
           {QStringLiteral("Total"), true}},
          [](const PosCartItem& item) { return keyOf(item.productId(), item.batchId()); }, parent) {}

QString PosCartModel::keyOf(const QString& productId, const QString& batchId) {
    // The line feed keeps the two ids apart: "a1" with "b" and "a" with "1b" would otherwise both
    // become "a1b" and count as one line.
    return productId + QLatin1Char('\n') + batchId;
}

void PosCartModel::setQuantity(int row, int quantity) {
    // A row out of range or an unchanged quantity is ignored; limits on the quantity itself are
    // left to the caller.
    if (row < 0 || row >= rows().size() || rowAt(row).quantity == quantity)
        return;
    // The changed copy keeps its product and batch, so the line's key stays the same.
    PosCartItem item = rowAt(row);
    item.quantity = quantity;
    replaceRowAt(row, item);
}

void PosCartModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _currencySymbol)
        return;
    _currencySymbol = symbol;
    // An empty bill has no first or last cell to name, so nothing is announced for it.
    if (!rows().isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QString PosCartModel::money(double value) const {
    return _currencySymbol + QLatin1Char(' ') + NumberFormat::money(value);
}

QVariant PosCartModel::display(const PosCartItem& item, int column) const {
    switch (column) {
    case ProductColumn:
        return item.product.name;
    case BatchColumn:
        return item.batch.batchNumber;
    case QuantityColumn:
        return QString::number(item.quantity);
    case UnitPriceColumn:
        return money(item.batch.sellingPrice);
    case LineTotalColumn:
        return money(item.itemTotal());
    default:
        return {};
    }
}

QVariant PosCartModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PosCartItem& item = rowAt(index.row());
    switch (role) {
    case ProductNameRole:
        return item.product.name;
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
    case BatchStockTextRole:
        return NumberFormat::fixed(item.batch.currentStock, 0);
    default:
        // Roles not listed above, the display text of the columns among them, are left to the base
        // class.
        return RowTableModel<PosCartItem>::data(index, role);
    }
}

QHash<int, QByteArray> PosCartModel::roleNames() const {
    QHash<int, QByteArray> names = RowTableModel<PosCartItem>::roleNames();
    names.insert(ProductNameRole, "productName");
    names.insert(BatchNumberRole, "batchNumber");
    names.insert(QuantityRole, "quantity");
    names.insert(UnitPriceTextRole, "unitPrice");
    names.insert(LineTotalTextRole, "lineTotal");
    names.insert(BatchCountRole, "batchCount");
    names.insert(BatchStockTextRole, "batchStock");
    return names;
}

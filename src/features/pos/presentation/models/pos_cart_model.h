#pragma once

#include "features/pos/data/pos_cart_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// The lines of the bill being built, one row each in cart order. It holds the lines themselves:
// PosProvider changes them only through the calls below, which insert, change or remove single rows,
// so the view's current line stays current while the cashier works on the bill.
class PosCartModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        ProductIdRole = Qt::UserRole + 1,
        BatchIdRole,
        ProductNameRole,
        BatchNumberRole,
        QuantityRole,
        // Currency symbol, a blank and two decimals.
        UnitPriceTextRole,
        LineTotalTextRole,
        // How many batches the line's product has (a choice of batch from two on).
        BatchCountRole,
    };

    explicit PosCartModel(QObject* parent = nullptr);

    const QList<PosCartItem>& items() const { return _items; }
    const PosCartItem& itemAt(int row) const { return _items.at(row); }
    // -1 when no line sells that product from that batch.
    int rowOf(const QString& productId, const QString& batchId) const;

    void append(const PosCartItem& item);
    void insert(int row, const PosCartItem& item);
    void setQuantity(int row, int quantity);
    void remove(int row);
    // A new bill (cleared, resumed): one reset.
    void setItems(const QList<PosCartItem>& items);

    void setCurrencySymbol(const QString& symbol);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString money(double value) const;

    QList<PosCartItem> _items;
    QString _currencySymbol = QStringLiteral("₹");
};

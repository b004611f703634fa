#pragma once

#include "core/models/table_model_base.h"
#include "features/pos/data/pos_cart_item.h"

#include <QList>
#include <QString>

// The lines of the bill being built, one row each in cart order. It holds the lines themselves:
// PosProvider changes them only through the calls below, which insert, change or remove single rows,
// so the view's current line stays current while the cashier works on the bill. The cart panel's
// tile delegate reads the roles; the columns serve a table view.
class PosCartModel : public RowTableModel<PosCartItem> {
    Q_OBJECT

public:
    enum Column { ProductColumn, BatchColumn, QuantityColumn, UnitPriceColumn, LineTotalColumn, ColumnCount };
    enum Role {
        ProductNameRole = StateRole + 1,
        BatchNumberRole,
        QuantityRole,
        // Currency symbol, a blank and two decimals.
        UnitPriceTextRole,
        LineTotalTextRole,
        // How many batches the line's product has (a choice of batch from two on).
        BatchCountRole,
        // The line's batch's stock, whole.
        BatchStockTextRole,
    };

    explicit PosCartModel(QObject* parent = nullptr);

    const QList<PosCartItem>& items() const { return rows(); }
    const PosCartItem& itemAt(int row) const { return rowAt(row); }
    // -1 when no line sells that product from that batch.
    int rowOf(const QString& productId, const QString& batchId) const {
        return rowOfId(keyOf(productId, batchId));
    }

    void append(const PosCartItem& item) { insertRowAt(int(rows().size()), item); }
    void insert(int row, const PosCartItem& item) {
        insertRowAt(std::clamp(row, 0, int(rows().size())), item);
    }
    void setQuantity(int row, int quantity);
    void remove(int row) { removeRowAt(row); }
    // A new bill (cleared, resumed): one reset.
    void setItems(const QList<PosCartItem>& items) { setRows(items); }

    void setCurrencySymbol(const QString& symbol);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant display(const PosCartItem& item, int column) const override;

private:
    static QString keyOf(const QString& productId, const QString& batchId);
    QString money(double value) const;

    QString _currencySymbol = QStringLiteral("₹");
};

#pragma once

#include "core/models/table_model_base.h"
#include "features/inventory/data/inventory_movement_with_details.h"

#include <QList>
#include <QStringList>

// The stock movement log as the movements screen lists it, newest first: a table of six columns
// for the wide layout, and the texts of one card per movement for the narrow one. The type and the
// quantity are toned green for inward and orange or red for outward movements.
class InventoryMovementTableModel : public RowTableModel<InventoryMovementWithDetails> {
    Q_OBJECT
public:
    enum Column {
        DateColumn,
        TypeColumn,
        ProductColumn,
        BatchColumn,
        QuantityColumn,
        RemarksColumn,
        // Hidden in the table: the card's leading icon (its tone inward or outward) and its subtitle.
        DirectionIconColumn,
        SkuColumn,
        ColumnCount
    };
    enum Role {
        // The smaller line under a cell's text: the SKU, the condition, the remarks; "" for none.
        SecondLineRole = TableModelBase::StateRole + 1,
        // true for inward movements.
        InwardRole,
        // true when the movement names a condition that scraps the goods ("damaged", "defective").
        ScrappedRole,
        // The card's chips, in order.
        ChipsRole,
        // "Remarks: " + the remarks, or "".
        CardRemarksRole,
    };

    explicit InventoryMovementTableModel(QObject* parent = nullptr);

    void setMovements(const QList<InventoryMovementWithDetails>& movements) { setRows(movements); }
    const InventoryMovementWithDetails& movementAt(int row) const { return rowAt(row); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Inward: direction "in", or a purchase or a sales return (damaged returns too).
    static bool isInward(const InventoryMovement& movement);
    static bool isScrapped(const InventoryMovement& movement);
    // "+5.0" inward, "-2.5" outward.
    static QString quantityText(const InventoryMovement& movement);

protected:
    QVariant display(const InventoryMovementWithDetails& item, int column) const override;
    CellTone tone(const InventoryMovementWithDetails& item, int column) const override;

private:
    static QString secondLine(const InventoryMovementWithDetails& item, int column);
    static QStringList chips(const InventoryMovementWithDetails& item);
};

#pragma once

#include "features/inventory/data/inventory_movement_with_details.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The stock movement log as the movements screen lists it, newest first: a table of six columns
// for the wide layout, and the texts of one card per movement for the narrow one.
class InventoryMovementTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        DateColumn,
        TypeColumn,
        ProductColumn,
        BatchColumn,
        QuantityColumn,
        RemarksColumn,
        ColumnCount
    };
    enum Role {
        // The movement's id.
        IdRole = Qt::UserRole + 1,
        // The smaller line under a cell's text: the SKU, the condition, the remarks; "" for none.
        SecondLineRole,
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

    void setMovements(const QList<InventoryMovementWithDetails>& movements);
    const InventoryMovementWithDetails& movementAt(int row) const { return _movements.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Inward: direction "in", or a purchase or a sales return (damaged returns too).
    static bool isInward(const InventoryMovement& movement);
    static bool isScrapped(const InventoryMovement& movement);
    // "+5.0" inward, "-2.5" outward.
    static QString quantityText(const InventoryMovement& movement);

private:
    QVariant display(const InventoryMovementWithDetails& item, int column) const;
    QVariant secondLine(const InventoryMovementWithDetails& item, int column) const;
    static QStringList chips(const InventoryMovementWithDetails& item);

    QList<InventoryMovementWithDetails> _movements;
};

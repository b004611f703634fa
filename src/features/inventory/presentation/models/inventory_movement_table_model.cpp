#include "features/inventory/presentation/models/inventory_movement_table_model.h"

#include "core/utils/number_format.h"

namespace {
QString conditionOf(const InventoryMovement& movement) {
    return movement.condition.value_or(QString());
}
} // namespace

InventoryMovementTableModel::InventoryMovementTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void InventoryMovementTableModel::setMovements(const QList<InventoryMovementWithDetails>& movements) {
    beginResetModel();
    _movements = movements;
    endResetModel();
}

int InventoryMovementTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_movements.size());
}

int InventoryMovementTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

bool InventoryMovementTableModel::isInward(const InventoryMovement& movement) {
    return movement.adjustmentDirection == QStringLiteral("in") ||
           movement.type == QStringLiteral("purchase") || movement.type == QStringLiteral("sales_return");
}

bool InventoryMovementTableModel::isScrapped(const InventoryMovement& movement) {
    const QString condition = conditionOf(movement).toLower();
    return condition == QStringLiteral("damaged") || condition == QStringLiteral("defective");
}

QString InventoryMovementTableModel::quantityText(const InventoryMovement& movement) {
    return (isInward(movement) ? QStringLiteral("+") : QStringLiteral("-")) +
           NumberFormat::decimal(movement.quantity);
}

QVariant InventoryMovementTableModel::display(const InventoryMovementWithDetails& item, int column) const {
    const InventoryMovement& m = item.movement;
    switch (column) {
    case DateColumn:
        return m.date.left(10);
    case TypeColumn:
        return QString(m.type).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
    case ProductColumn:
        return item.productName;
    case BatchColumn:
        return item.batchNumber;
    case QuantityColumn:
        return quantityText(m);
    case RemarksColumn:
        if (m.referenceType)
            return QStringLiteral("Ref: ") + *m.referenceType + QStringLiteral(" #") +
                   m.referenceId.value_or(QString());
        return m.remarks.value_or(QString()).isEmpty() ? QStringLiteral("-") : *m.remarks;
    default:
        return {};
    }
}

QVariant InventoryMovementTableModel::secondLine(const InventoryMovementWithDetails& item, int column) const {
    const InventoryMovement& m = item.movement;
    switch (column) {
    case TypeColumn:
        return conditionOf(m).toUpper();
    case ProductColumn:
        return QStringLiteral("SKU: ") + item.productSku;
    case RemarksColumn:
        return m.referenceType ? m.remarks.value_or(QString()) : QString();
    default:
        return QString();
    }
}

QStringList InventoryMovementTableModel::chips(const InventoryMovementWithDetails& item) {
    const InventoryMovement& m = item.movement;
    QStringList chips{QStringLiteral("Batch: ") + item.batchNumber,
                      QStringLiteral("Type: ") + m.type.toUpper()};
    if (m.referenceType)
        chips.append(QStringLiteral("Ref: ") + *m.referenceType);
    if (!conditionOf(m).isEmpty())
        chips.append(QStringLiteral("Condition: ") + conditionOf(m).toUpper());
    chips.append(QStringLiteral("Date: ") + m.date);
    return chips;
}

QVariant InventoryMovementTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const InventoryMovementWithDetails& item = _movements.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return display(item, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(index.column() == QuantityColumn ? Qt::AlignRight | Qt::AlignVCenter
                                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    case IdRole:
        return item.movement.id.value_or(QString());
    case SecondLineRole:
        return secondLine(item, index.column());
    case InwardRole:
        return isInward(item.movement);
    case ScrappedRole:
        return isScrapped(item.movement);
    case ChipsRole:
        return chips(item);
    case CardRemarksRole: {
        const QString remarks = item.movement.remarks.value_or(QString());
        return remarks.isEmpty() ? QString() : QStringLiteral("Remarks: ") + remarks;
    }
    default:
        return {};
    }
}

QVariant InventoryMovementTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == QuantityColumn ? Qt::AlignRight | Qt::AlignVCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList titles{QStringLiteral("DATE"),          QStringLiteral("MOVEMENT TYPE"),
                                    QStringLiteral("PRODUCT / SKU"), QStringLiteral("BATCH"),
                                    QStringLiteral("QTY CHANGE"),    QStringLiteral("REMARKS / REFERENCE")};
    return titles.value(section);
}

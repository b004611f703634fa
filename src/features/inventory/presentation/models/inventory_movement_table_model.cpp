#include "features/inventory/presentation/models/inventory_movement_table_model.h"

#include "core/utils/number_format.h"

#include <QHash>

namespace {
QString conditionOf(const InventoryMovement& movement) {
    return movement.condition.value_or(QString());
}

// "sales_return" as "SALES RETURN".
QString typeText(const InventoryMovement& movement) {
    return QString(movement.type).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

// What caused a movement, as the shop calls it: "Sale", "Sales return".
QString referenceKind(const QString& referenceType) {
    static const QHash<QString, QString> words = {
        {QStringLiteral("pos_sale"), QStringLiteral("Sale")},
        {QStringLiteral("sale"), QStringLiteral("Sale")},
        {QStringLiteral("purchase_invoice"), QStringLiteral("Purchase")},
        {QStringLiteral("purchase"), QStringLiteral("Purchase")},
        {QStringLiteral("sales_return"), QStringLiteral("Sales return")},
        {QStringLiteral("partner_transfer"), QStringLiteral("Partner transfer")},
        {QStringLiteral("manual_adjustment"), QStringLiteral("Manual adjustment")},
    };
    if (const auto found = words.constFind(referenceType); found != words.cend())
        return *found;
    QString text = QString(referenceType).replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The document behind a movement: "Sale INV-20260315-0001". A partner transfer is named by an
// internal id no one reads, so only its kind is shown.
QString referenceText(const InventoryMovement& movement) {
    QString text = QStringLiteral("Ref: ") + referenceKind(*movement.referenceType);
    const QString number = movement.referenceId.value_or(QString());
    if (!number.isEmpty() && *movement.referenceType != QLatin1String("partner_transfer"))
        text += QLatin1Char(' ') + number;
    return text;
}

QList<TableModelBase::Column> columns() {
    return {{QStringLiteral("DATE")},
            {QStringLiteral("MOVEMENT TYPE")},
            {QStringLiteral("PRODUCT / SKU")},
            {QStringLiteral("BATCH")},
            {QStringLiteral("QTY CHANGE"), true},
            {QStringLiteral("REMARKS / REFERENCE")},
            {QString()},
            {QString()}};
}
} // namespace

InventoryMovementTableModel::InventoryMovementTableModel(QObject* parent)
    : RowTableModel(
          columns(), [](const InventoryMovementWithDetails& item) { return item.rowid; }, parent) {}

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
        return typeText(m);
    case ProductColumn:
        return item.productName;
    case BatchColumn:
        return item.batchNumber;
    case QuantityColumn:
        return quantityText(m);
    case RemarksColumn:
        if (m.referenceType)
            return referenceText(m);
        return m.remarks.value_or(QString()).isEmpty() ? QStringLiteral("-") : *m.remarks;
    case DirectionIconColumn:
        return isInward(m) ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward");
    case SkuColumn:
        return QStringLiteral("SKU: ") + item.productSku;
    default:
        return {};
    }
}

CellTone InventoryMovementTableModel::tone(const InventoryMovementWithDetails& item, int column) const {
    const bool inward = isInward(item.movement);
    switch (column) {
    case TypeColumn:
        return inward ? CellTone::success : CellTone::warning;
    case QuantityColumn:
    case DirectionIconColumn:
        return inward ? CellTone::success : CellTone::error;
    case SkuColumn:
        return CellTone::muted;
    default:
        return CellTone::plain;
    }
}

QString InventoryMovementTableModel::secondLine(const InventoryMovementWithDetails& item, int column) {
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
    QStringList chips{QStringLiteral("Batch: ") + item.batchNumber, QStringLiteral("Type: ") + typeText(m)};
    if (m.referenceType)
        chips.append(QStringLiteral("Ref: ") + referenceKind(*m.referenceType));
    if (!conditionOf(m).isEmpty())
        chips.append(QStringLiteral("Condition: ") + conditionOf(m).toUpper());
    chips.append(QStringLiteral("Date: ") + m.date);
    return chips;
}

QVariant InventoryMovementTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InventoryMovementWithDetails& item = rowAt(index.row());
    switch (role) {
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
        return RowTableModel::data(index, role);
    }
}

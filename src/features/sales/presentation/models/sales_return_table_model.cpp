/*
 * Presents credit notes as table cells and as the texts of a card. display() holds the text of
 * each column, including the hidden ones that data() hands out again under custom roles, and
 * lineTexts() builds the per-line lists. One currency symbol, set from outside, is shared by every
 * amount and by the refund header, so changing it has to refresh both. The lines come from the
 * note itself, so drawing a card needs no further read.
 */
#include "features/sales/presentation/models/sales_return_table_model.h"

#include "core/utils/count_text.h"
#include "core/utils/number_format.h"

namespace {
QList<TableModelBase::Column> columns() {
    // Titles follow the Column enum from its start. The plain "Refund" title is replaced by
    // headerData(), which adds the currency symbol.
    QList<TableModelBase::Column> all{{QStringLiteral("Return / Credit Note #")},
                                      {QStringLiteral("Return Date")},
                                      {QStringLiteral("Orig. Invoice #")},
                                      {QStringLiteral("Customer")},
                                      {QStringLiteral("Items")},
                                      {QStringLiteral("Refund"), true},
                                      {QStringLiteral("Status")}};
    // Pads the seven titled columns with untitled ones up to ColumnCount, so a hidden column added
    // to the enum needs no entry here.
    while (all.size() < SalesReturnTableModel::ColumnCount)
        all.append({QString()});
    return all;
}

QVariant alignment(int column) {
    switch (column) {
    case SalesReturnTableModel::RefundColumn:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case SalesReturnTableModel::ItemsColumn:
    case SalesReturnTableModel::StatusColumn:
        return QVariant::fromValue(Qt::AlignCenter);
    default:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
}
} // namespace

// Rows are identified by the credit note's id. A note without one gets the empty string, so
// several such notes would share the same key.
SalesReturnTableModel::SalesReturnTableModel(QObject* parent)
    : RowTableModel(
          columns(),
          [](const SalesReturnWithDetails& note) { return note.salesReturn.id.value_or(QString()); },
          parent) {}

void SalesReturnTableModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _currencySymbol)
        return;
    _currencySymbol = symbol;
    // The header shows the symbol even when the table is empty, so this signal comes before the
    // row check and does not depend on it.
    emit headerDataChanged(Qt::Horizontal, RefundColumn, RefundColumn);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QString SalesReturnTableModel::conditionBadge(const SalesReturn& note) {
    if (!note.condition)
        return QString();
    // The match is exact: every stored condition other than "good" reads as damaged, and only an
    // absent one gives no badge.
    return *note.condition == QStringLiteral("good") ? QStringLiteral("Good (Restocked)")
                                                     : QStringLiteral("Damaged (Scrap)");
}

QString SalesReturnTableModel::money(double amount) const {
    // The refund header names a single currency for the whole column, so the cells must be written
    // with that same symbol.
    return NumberFormat::currency(_currencySymbol, amount);
}

QVariant SalesReturnTableModel::display(const SalesReturnWithDetails& note, int column) const {
    const SalesReturn& r = note.salesReturn;
    switch (column) {
    case ReturnColumn:
        return r.returnNumber;
    case DateColumn:
        return r.returnDate;
    case InvoiceColumn:
        return note.resolvedOriginalInvoice;
    case CustomerColumn:
        return note.customerName;
    case ItemsColumn:
        return QString::number(note.items.size());
    case RefundColumn:
        return money(r.totalAmount);
    case StatusColumn:
        return r.status.toUpper();
    case IconColumn:
        return QStringLiteral("undo");
    case SubtitleColumn:
        return QStringLiteral("Invoice: ") + note.resolvedOriginalInvoice + QStringLiteral(" • Customer: ") +
               note.customerName;
    case RefundTextColumn:
        // The minus goes in front of the finished money text, symbol included. RefundColumn shows
        // the same total without it.
        return QStringLiteral("-") + money(r.totalAmount);
    case ItemCountColumn:
        return CountText::of(note.items.size(), QStringLiteral("item"));
    case ConditionBadgeColumn:
        return conditionBadge(r);
    default:
        return QString();
    }
}

CellTone SalesReturnTableModel::tone(const SalesReturnWithDetails& note, int column) const {
    switch (column) {
    case RefundColumn:
    case RefundTextColumn:
    case StatusColumn:
    case IconColumn:
        return CellTone::warning;
    case InvoiceColumn:
        return CellTone::primary;
    case ItemCountColumn:
        return CellTone::muted;
    case ConditionBadgeColumn:
        // The optional is compared directly, so an absent condition is unequal to "good" and takes
        // the error tone, although conditionBadge() gives it no text.
        return note.salesReturn.condition == QStringLiteral("good") ? CellTone::success : CellTone::error;
    default:
        return CellTone::plain;
    }
}

// Each role yields one text per line in the order of note.items, so entry i of the names,
// conditions, details and amounts describes the same line.
QStringList SalesReturnTableModel::lineTexts(const SalesReturnWithDetails& note, int role) const {
    QStringList texts;
    for (const SalesReturnItemWithProduct& line : note.items) {
        switch (role) {
        case LineNamesRole:
            texts.append(line.productName);
            break;
        case LineConditionsRole:
            texts.append(line.item.condition.toUpper());
            break;
        case LineDetailsRole:
            texts.append(QStringLiteral("SKU: ") + line.productSku + QStringLiteral(" • Batch: ") +
                         line.batchNum);
            break;
        // Stands for LineAmountsRole, the one remaining role data() passes on. A new line role
        // needs its own case above, or it would come out as amounts.
        default:
            texts.append(NumberFormat::decimal(line.item.quantity) + QStringLiteral(" × ") +
                         money(line.item.unitPrice) + QStringLiteral(" = ") + money(line.item.subtotal));
        }
    }
    return texts;
}

QVariant SalesReturnTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SalesReturnWithDetails& note = rowAt(index.row());
    const SalesReturn& r = note.salesReturn;
    switch (role) {
    case Qt::TextAlignmentRole:
        return alignment(index.column());
    case ConditionBadgeRole:
        return conditionBadge(r);
    case SubtitleRole:
        return display(note, SubtitleColumn);
    case DateLineRole:
        return QStringLiteral("Return Date: ") + r.returnDate;
    case RefundTextRole:
        return display(note, RefundTextColumn);
    case ItemCountRole:
        return display(note, ItemCountColumn);
    case RemarksRole: {
        // Absent and empty remarks are treated alike, so the "Remarks: " label is never returned
        // without text after it.
        const QString remarks = r.remarks.value_or(QString());
        return remarks.isEmpty() ? QString() : QStringLiteral("Remarks: ") + remarks;
    }
    case LineNamesRole:
    case LineConditionsRole:
    case LineDetailsRole:
    case LineAmountsRole:
        return lineTexts(note, role);
    case AmountLabelsRole:
        // These labels pair by position with the amounts of AmountTextsRole: base, tax, total.
        // Change both lists together.
        return QStringList{QStringLiteral("Base Refund:"), QStringLiteral("GST Refunded:"),
                           QStringLiteral("TOTAL REFUNDED:")};
    case AmountTextsRole:
        return QStringList{money(r.baseAmount), money(r.taxAmount), money(r.totalAmount)};
    default:
        return RowTableModel::data(index, role);
    }
}

QVariant SalesReturnTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers get nothing for any role, so the rows carry no numbers.
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    // Only the text of the refund title is made here; its other roles and the remaining sections
    // come from the base. With the symbol "₹" the title becomes "Refund (₹)".
    if (role != Qt::DisplayRole || section != RefundColumn)
        return RowTableModel::headerData(section, orientation, role);
    // The refund header names the currency its cells are in.
    return QStringLiteral("Refund (") + _currencySymbol + QLatin1Char(')');
}

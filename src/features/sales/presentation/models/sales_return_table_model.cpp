#include "features/sales/presentation/models/sales_return_table_model.h"

#include "core/utils/number_format.h"

namespace {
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

SalesReturnTableModel::SalesReturnTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SalesReturnTableModel::setReturns(const QList<SalesReturnWithDetails>& returns) {
    beginResetModel();
    _returns = returns;
    endResetModel();
}

void SalesReturnTableModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _currencySymbol)
        return;
    _currencySymbol = symbol;
    emit headerDataChanged(Qt::Horizontal, RefundColumn, RefundColumn);
    if (!_returns.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int SalesReturnTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_returns.size());
}

int SalesReturnTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString SalesReturnTableModel::money(double amount) const {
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
    default:
        return QString();
    }
}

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
        default:
            texts.append(NumberFormat::decimal(line.item.quantity) + QStringLiteral(" × ") +
                         money(line.item.unitPrice) + QStringLiteral(" = ") + money(line.item.subtotal));
        }
    }
    return texts;
}

QVariant SalesReturnTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SalesReturnWithDetails& note = _returns.at(index.row());
    const SalesReturn& r = note.salesReturn;
    switch (role) {
    case Qt::DisplayRole:
        return display(note, index.column());
    case Qt::TextAlignmentRole:
        return alignment(index.column());
    case IdRole:
        return r.id.value_or(QString());
    case ConditionBadgeRole:
        if (!r.condition)
            return QString();
        return *r.condition == QStringLiteral("good") ? QStringLiteral("Good (Restocked)")
                                                      : QStringLiteral("Damaged (Scrap)");
    case SubtitleRole:
        return QStringLiteral("Invoice: ") + note.resolvedOriginalInvoice + QStringLiteral(" • Customer: ") +
               note.customerName;
    case DateLineRole:
        return QStringLiteral("Return Date: ") + r.returnDate;
    case RefundTextRole:
        return QStringLiteral("-") + money(r.totalAmount);
    case ItemCountRole:
        return QString::number(note.items.size()) + QStringLiteral(" item(s)");
    case RemarksRole: {
        const QString remarks = r.remarks.value_or(QString());
        return remarks.isEmpty() ? QString() : QStringLiteral("Remarks: ") + remarks;
    }
    case LineNamesRole:
    case LineConditionsRole:
    case LineDetailsRole:
    case LineAmountsRole:
        return lineTexts(note, role);
    case AmountLabelsRole:
        return QStringList{QStringLiteral("Base Refund:"), QStringLiteral("GST Refunded:"),
                           QStringLiteral("TOTAL REFUNDED:")};
    case AmountTextsRole:
        return QStringList{money(r.baseAmount), money(r.taxAmount), money(r.totalAmount)};
    default:
        return {};
    }
}

QVariant SalesReturnTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    if (role != Qt::DisplayRole)
        return {};
    // The refund header names the currency its cells are in.
    const QStringList titles{QStringLiteral("Return / Credit Note #"),
                             QStringLiteral("Return Date"),
                             QStringLiteral("Orig. Invoice #"),
                             QStringLiteral("Customer"),
                             QStringLiteral("Items"),
                             QStringLiteral("Refund (") + _currencySymbol + QLatin1Char(')'),
                             QStringLiteral("Status")};
    return titles.value(section);
}

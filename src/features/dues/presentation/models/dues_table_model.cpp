#include "features/dues/presentation/models/dues_table_model.h"

#include "core/utils/number_format.h"

#include <utility>

DuesTableModel::DuesTableModel(Side side, QObject* parent) : QAbstractTableModel(parent), _side(side) {}

void DuesTableModel::setCustomerDues(const QList<CustomerDueItem>& items) {
    QList<Row> rows;
    rows.reserve(items.size());
    for (const CustomerDueItem& item : items)
        rows.append(Row{item.sale_id, item.invoice_number, item.sale_date, item.customer_name,
                        item.customer_phone, item.total_amount, item.paid_amount, item.due_amount,
                        item.payment_status.toLower()});
    replaceRows(std::move(rows));
}

void DuesTableModel::setSupplierDues(const QList<SupplierDueItem>& items) {
    QList<Row> rows;
    rows.reserve(items.size());
    for (const SupplierDueItem& item : items)
        rows.append(Row{item.purchase_id, item.invoice_number, item.purchase_date, item.supplier_name,
                        item.supplier_phone, item.total_amount, item.paid_amount, item.due_amount,
                        item.payment_status.toLower()});
    replaceRows(std::move(rows));
}

void DuesTableModel::replaceRows(QList<Row> rows) {
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
}

void DuesTableModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _symbol)
        return;
    _symbol = symbol;
    if (!_rows.isEmpty())
        emit dataChanged(index(0, total), index(int(_rows.size()) - 1, due), {Qt::DisplayRole});
}

int DuesTableModel::rowOf(const QString& billId) const {
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).billId == billId)
            return i;
    return -1;
}

QString DuesTableModel::statusLabel(const QString& status) {
    const QString lower = status.toLower();
    if (lower == QStringLiteral("paid"))
        return QStringLiteral("PAID");
    if (lower == QStringLiteral("partial"))
        return QStringLiteral("PARTIAL");
    return QStringLiteral("UNPAID");
}

QString DuesTableModel::money(double amount) const {
    return _symbol + QLatin1Char(' ') + NumberFormat::money(amount);
}

int DuesTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

int DuesTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant DuesTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = _rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case invoice:
            return row.invoiceNumber;
        case date:
            return row.date;
        case party:
            return row.partyName;
        case total:
            return money(row.total);
        case paid:
            return money(row.paid);
        case due:
            return money(row.due);
        case status:
            return statusLabel(row.status);
        case action:
            return _side == Side::customer ? QStringLiteral("Collect") : QStringLiteral("Pay Due");
        default:
            return {};
        }
    case SortRole:
        switch (column) {
        case total:
            return row.total;
        case paid:
            return row.paid;
        case due:
            return row.due;
        default:
            return data(index, Qt::DisplayRole);
        }
    case Qt::TextAlignmentRole:
        if (column == total || column == paid || column == due)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case IdRole:
        return row.billId;
    case StateRole:
        return column == status ? QVariant(statusLabel(row.status).toLower()) : QVariant();
    case SecondLineRole:
        if (column == party && row.partyPhone && !row.partyPhone->isEmpty())
            return *row.partyPhone;
        return {};
    default:
        return {};
    }
}

QVariant DuesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool customer = _side == Side::customer;
    switch (section) {
    case invoice:
        return customer ? QStringLiteral("Invoice #") : QStringLiteral("Purchase #");
    case date:
        return QStringLiteral("Date");
    case party:
        return customer ? QStringLiteral("Customer") : QStringLiteral("Supplier");
    case total:
        return QStringLiteral("Total");
    case paid:
        return QStringLiteral("Paid");
    case due:
        return customer ? QStringLiteral("Due Balance") : QStringLiteral("Due to Vendor");
    case status:
        return QStringLiteral("Status");
    case action:
        return QStringLiteral("Action");
    default:
        return {};
    }
}

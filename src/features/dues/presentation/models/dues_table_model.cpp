/*
 * Turns the open dues of customers or suppliers into one common row type and answers the views'
 * questions about them: text, sort key, tone and phone. The two setters copy their side's items
 * into DueRow and hand the whole list to the base's setRows(). After that data() serves PhoneRole
 * itself and leaves the other roles to the base class. The side given at construction picks the
 * wording and the tones; the setters do not compare it with the list they get, so the caller must
 * feed each model the items of its own side.
 */
#include "features/dues/presentation/models/dues_table_model.h"

#include "core/utils/number_format.h"

namespace {
// The nine entries stand in the order of DuesTableModel::Column, because display(), sortValue()
// and tone() switch on that enum; a new column has to go in at the same place in both. The last
// heading repeats the party's and belongs to partyLine.
QList<TableModelBase::Column> columnsFor(DuesTableModel::Side side) {
    const bool customer = side == DuesTableModel::Side::customer;
    return {
        {customer ? QStringLiteral("Invoice #") : QStringLiteral("Purchase #")},
        {QStringLiteral("Date")},
        {customer ? QStringLiteral("Customer") : QStringLiteral("Supplier")},
        {QStringLiteral("Total"), true},
        {QStringLiteral("Paid"), true},
        {customer ? QStringLiteral("Due Balance") : QStringLiteral("Due to Vendor"), true},
        {QStringLiteral("Status")},
        {QStringLiteral("Action")},
        {customer ? QStringLiteral("Customer") : QStringLiteral("Supplier")},
    };
}
} // namespace

// The bill id (a sale's or a purchase's) identifies a row. The headings are built from the
// parameter, since _side gets its value only after the base class is constructed.
DuesTableModel::DuesTableModel(Side side, QObject* parent)
    : RowTableModel<DueRow>(
          columnsFor(side), [](const DueRow& row) { return row.billId; }, parent),
      _side(side) {}

// DueRow is filled by position, so the values must follow the order of its fields: swapping two
// neighbours of the same type, such as total and paid, would still compile.
void DuesTableModel::setCustomerDues(const QList<CustomerDueItem>& items) {
    QList<DueRow> rows;
    rows.reserve(items.size());
    for (const CustomerDueItem& item : items)
        rows.append(DueRow{item.sale_id, item.invoice_number, item.sale_date, item.customer_name,
                           item.customer_phone, item.total_amount, item.paid_amount, item.due_amount,
                           item.payment_status});
    setRows(std::move(rows));
}

void DuesTableModel::setSupplierDues(const QList<SupplierDueItem>& items) {
    QList<DueRow> rows;
    rows.reserve(items.size());
    for (const SupplierDueItem& item : items)
        rows.append(DueRow{item.purchase_id, item.invoice_number, item.purchase_date, item.supplier_name,
                           item.supplier_phone, item.total_amount, item.paid_amount, item.due_amount,
                           item.payment_status});
    setRows(std::move(rows));
}

void DuesTableModel::setCurrencySymbol(const QString& symbol) {
    // An unchanged symbol ends here, which spares the views a repaint when some other setting
    // changed.
    if (symbol == _symbol)
        return;
    _symbol = symbol;
    // Rows hold bare numbers and the symbol is added on display, so a repaint is enough and no
    // reset is needed. total, paid and due are adjacent columns, so one range covers them. An
    // empty model has no last row to name.
    if (rowCount() > 0)
        emit dataChanged(index(0, total), index(rowCount() - 1, due), {Qt::DisplayRole});
}

std::optional<QString> DuesTableModel::phoneOf(const DueRow& row) {
    if (row.partyPhone && !row.partyPhone->isEmpty())
        return row.partyPhone;
    return std::nullopt;
}

// Letter case is ignored, so "Partial" gives "PARTIAL"; an empty or unknown status falls through
// to "UNPAID". tone() compares against these labels, so the two must change together.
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

QVariant DuesTableModel::data(const QModelIndex& index, int role) const {
    if (role == PhoneRole) {
        // The column test also turns away an invalid index, whose column is -1, and checkIndex()
        // guards the row before rowAt() uses it.
        if (index.column() != party || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        const auto phone = phoneOf(rowAt(index.row()));
        return phone ? QVariant(*phone) : QVariant();
    }
    return RowTableModel<DueRow>::data(index, role);
}

QVariant DuesTableModel::display(const DueRow& row, int column) const {
    const bool customer = _side == Side::customer;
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
        return customer ? QStringLiteral("Collect") : QStringLiteral("Pay Due");
    case partyLine: {
        QString line =
            (customer ? QStringLiteral("Customer: ") : QStringLiteral("Supplier: ")) + row.partyName;
        if (const auto phone = phoneOf(row))
            line += QStringLiteral(" • Phone: ") + *phone;
        return line;
    }
    default:
        return {};
    }
}

// Money sorts by its number: as text, "₹ 10.00" would come before "₹ 9.00". The other columns sort
// by the text they show.
QVariant DuesTableModel::sortValue(const DueRow& row, int column) const {
    switch (column) {
    case total:
        return row.total;
    case paid:
        return row.paid;
    case due:
        return row.due;
    default:
        return display(row, column);
    }
}

CellTone DuesTableModel::tone(const DueRow& row, int column) const {
    switch (column) {
    case date:
        return CellTone::muted;
    case due:
        return _side == Side::customer ? CellTone::error : CellTone::warning;
    case status: {
        // Going through the label keeps colour and text in step: an unknown status reads "UNPAID"
        // and gets the error tone.
        const QString label = statusLabel(row.status);
        if (label == QStringLiteral("PAID"))
            return CellTone::success;
        return label == QStringLiteral("PARTIAL") ? CellTone::warning : CellTone::error;
    }
    case action:
        return _side == Side::customer ? CellTone::success : CellTone::warning;
    default:
        return CellTone::plain;
    }
}

/*
 * Turns listed sales into what the two layouts draw: cell texts, tones and alignments for the wide
 * table, and lists of texts for a card through extra roles. Plain cell text goes through
 * display(), which data() also calls for the roles that repeat a hidden column; roles not handled
 * here fall through to RowTableModel. Money is written with the sale's own symbol first and the
 * setting's symbol as the fallback. Sale lines are not kept here: each request for a line role
 * calls the line reader again.
 */
#include "features/sales/presentation/models/sales_invoice_table_model.h"

#include "core/utils/count_text.h"
#include "core/utils/number_format.h"

namespace {
QList<TableModelBase::Column> columns() {
    // The order must match the Column enum, because display(), tone() and alignment() switch on
    // those values. The three untitled entries at the end stand for the card-only columns and
    // bring the list to ColumnCount.
    return {{QStringLiteral("Invoice #")},
            {QStringLiteral("Date")},
            {QStringLiteral("Customer")},
            {QStringLiteral("Items")},
            {QStringLiteral("Taxable"), true},
            {QStringLiteral("Tax (GST)"), true},
            {QStringLiteral("Total"), true},
            {QStringLiteral("Mode")},
            {QStringLiteral("Actions")},
            {QString()},
            {QString()},
            {QString()}};
}

QVariant alignment(int column) {
    // Cells and headers both take their alignment from here, so a title stays lined up with the
    // values below it.
    switch (column) {
    case SalesInvoiceTableModel::TaxableColumn:
    case SalesInvoiceTableModel::TaxColumn:
    case SalesInvoiceTableModel::TotalColumn:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case SalesInvoiceTableModel::ItemsColumn:
    case SalesInvoiceTableModel::ModeColumn:
    case SalesInvoiceTableModel::ActionsColumn:
        return QVariant::fromValue(Qt::AlignCenter);
    default:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
}
} // namespace

SalesInvoiceTableModel::SalesInvoiceTableModel(QObject* parent)
    : RowTableModel(
          columns(), [](const ListedSale& sale) { return sale.id; }, parent) {}

void SalesInvoiceTableModel::setCurrencySymbol(const QString& symbol) {
    // The page passes the symbol on at every provider change, so an unchanged one must not trigger
    // a repaint of all rows.
    if (symbol == _currencySymbol)
        return;
    _currencySymbol = symbol;
    // Without rows the bottom-right index would be built from row -1. With rows the whole range is
    // announced, since any sale may be one that falls back to this symbol.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QString SalesInvoiceTableModel::symbolOf(const std::optional<QString>& own, const QString& fallback) {
    // A symbol stored as an empty string counts as not stored, so both cases end in the fallback.
    return own && !own->isEmpty() ? *own : fallback;
}

QList<QPair<QString, QString>> SalesInvoiceTableModel::amountRows(const ListedSale& sale,
                                                                  const QString& symbol) {
    const auto money = [&](double amount) { return NumberFormat::currency(symbol, amount); };
    QList<QPair<QString, QString>> rows{{QStringLiteral("Taxable Amount:"), money(sale.taxableAmount)}};
    // CGST and SGST appear as a pair: with CGST 0 and SGST 9 both rows are added, the first
    // showing a zero amount.
    if (sale.cgstAmount > 0 || sale.sgstAmount > 0) {
        rows.append({QStringLiteral("CGST:"), money(sale.cgstAmount)});
        rows.append({QStringLiteral("SGST:"), money(sale.sgstAmount)});
    }
    if (sale.igstAmount > 0)
        rows.append({QStringLiteral("IGST:"), money(sale.igstAmount)});
    if (sale.cessAmount > 0)
        rows.append({QStringLiteral("Cess:"), money(sale.cessAmount)});
    // Only a positive round-off gets a sign here: 0.4 is prefixed with "+", while -0.4 goes to the
    // formatter as it is.
    if (sale.roundOff != 0)
        rows.append({QStringLiteral("Round Off:"),
                     (sale.roundOff > 0 ? QStringLiteral("+") : QString()) + money(sale.roundOff)});
    rows.append({QStringLiteral("NET TOTAL:"), money(sale.totalAmount)});
    return rows;
}

QString SalesInvoiceTableModel::lineAmount(const SaleItem& item, const QString& symbol) {
    // The subtotal is the stored one; it is not worked out from the quantity and the price shown
    // beside it.
    return NumberFormat::decimal(item.quantity) + QStringLiteral(" × ") +
           NumberFormat::currency(symbol, item.unitPrice) + QStringLiteral(" = ") +
           NumberFormat::currency(symbol, item.subtotal);
}

QString SalesInvoiceTableModel::money(const ListedSale& sale, double amount) const {
    return NumberFormat::currency(symbolOf(sale.currencySymbol, _currencySymbol), amount);
}

QVariant SalesInvoiceTableModel::display(const ListedSale& sale, int column) const {
    switch (column) {
    case InvoiceColumn:
        return sale.invoiceNumber;
    case DateColumn:
        return sale.saleDate;
    case CustomerColumn:
        return sale.customerName;
    case ItemsColumn:
        return QString::number(sale.itemCount);
    case TaxableColumn:
        return money(sale, sale.taxableAmount);
    case TaxColumn:
        return money(sale, sale.taxAmount);
    case TotalColumn:
        return money(sale, sale.totalAmount);
    case ModeColumn:
        return sale.paymentMethod.toUpper();
    case IconColumn:
        return QStringLiteral("receipt_long");
    case SubtitleColumn:
        return QStringLiteral("Customer: ") + sale.customerName + QStringLiteral(" • Date: ") + sale.saleDate;
    case ItemCountColumn:
        return CountText::of(sale.itemCount, QStringLiteral("item"));
    default:
        return QString();
    }
}

CellTone SalesInvoiceTableModel::tone(const ListedSale& sale, int column) const {
    Q_UNUSED(sale);
    switch (column) {
    case TotalColumn:
    case ModeColumn:
        return CellTone::primary;
    case IconColumn:
        return CellTone::success;
    case ItemCountColumn:
        return CellTone::muted;
    default:
        return CellTone::plain;
    }
}

QVariant SalesInvoiceTableModel::data(const QModelIndex& index, int role) const {
    // Rejects an invalid, foreign or out-of-range index, and one with a parent, before its row is
    // used to fetch the sale.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ListedSale& sale = rowAt(index.row());
    const QString symbol = symbolOf(sale.currencySymbol, _currencySymbol);
    switch (role) {
    case Qt::TextAlignmentRole:
        return alignment(index.column());
    case SubtitleRole:
        // The index's column plays no part in this and the following roles, so they can be asked
        // for on any cell of the row.
        return display(sale, SubtitleColumn);
    case ItemCountRole:
        return display(sale, ItemCountColumn);
    case LineNamesRole:
    case LineAmountsRole: {
        QString error;
        // Names and amounts are two separate requests, so drawing both reads the lines twice. With
        // no reader set the result is the same as a failed read, only with an empty reason.
        const std::optional<QList<SaleItemWithProduct>> lines =
            _lineReader ? _lineReader(sale.id, &error) : std::nullopt;
        // Both roles answer a failure with exactly one entry, the reason among the names and an
        // empty text among the amounts, so the two lists keep equal length.
        if (!lines)
            return QStringList{role == LineNamesRole ? error : QString()};
        QStringList texts;
        for (const SaleItemWithProduct& line : *lines)
            texts.append(role == LineNamesRole
                             ? QStringLiteral("• ") + line.productName + QStringLiteral(" (Batch: ") +
                                   line.batchNum + QLatin1Char(')')
                             : lineAmount(line.item, symbol));
        return texts;
    }
    case AmountLabelsRole:
    case AmountTextsRole: {
        QStringList texts;
        // Labels and amounts are taken from the same rows in the same order, so entry i of one
        // list belongs to entry i of the other even when optional tax rows are left out.
        for (const auto& [label, amount] : amountRows(sale, symbol))
            texts.append(role == AmountLabelsRole ? label : amount);
        return texts;
    }
    default:
        return RowTableModel::data(index, role);
    }
}

QVariant SalesInvoiceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return alignment(section);
    return RowTableModel::headerData(section, orientation, role);
}

#include "features/sales/presentation/models/sales_invoice_table_model.h"

#include "core/utils/number_format.h"

namespace {
QVariant alignment(int column) {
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

SalesInvoiceTableModel::SalesInvoiceTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SalesInvoiceTableModel::setSales(const QList<SaleWithDetails>& sales) {
    beginResetModel();
    _sales = sales;
    endResetModel();
}

void SalesInvoiceTableModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _currencySymbol)
        return;
    _currencySymbol = symbol;
    if (!_sales.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int SalesInvoiceTableModel::rowOf(const QString& saleId) const {
    for (int row = 0; row < rowCount(); ++row)
        if (_sales.at(row).sale.id == saleId)
            return row;
    return -1;
}

int SalesInvoiceTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_sales.size());
}

int SalesInvoiceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString SalesInvoiceTableModel::symbolOf(const Sale& sale, const QString& fallback) {
    const QString own = sale.currencySymbol.value_or(QString());
    return own.isEmpty() ? fallback : own;
}

QList<QPair<QString, QString>> SalesInvoiceTableModel::amountRows(const Sale& sale, const QString& symbol) {
    const auto money = [&](double amount) { return NumberFormat::currency(symbol, amount); };
    QList<QPair<QString, QString>> rows{{QStringLiteral("Taxable Amount:"), money(sale.taxableAmount)}};
    if (sale.cgstAmount > 0 || sale.sgstAmount > 0) {
        rows.append({QStringLiteral("CGST:"), money(sale.cgstAmount)});
        rows.append({QStringLiteral("SGST:"), money(sale.sgstAmount)});
    }
    if (sale.igstAmount > 0)
        rows.append({QStringLiteral("IGST:"), money(sale.igstAmount)});
    if (sale.cessAmount > 0)
        rows.append({QStringLiteral("Cess:"), money(sale.cessAmount)});
    if (sale.roundOff != 0)
        rows.append({QStringLiteral("Round Off:"),
                     (sale.roundOff > 0 ? QStringLiteral("+") : QString()) + money(sale.roundOff)});
    rows.append({QStringLiteral("NET TOTAL:"), money(sale.totalAmount)});
    return rows;
}

QString SalesInvoiceTableModel::lineAmount(const SaleItem& item, const QString& symbol) {
    return NumberFormat::decimal(item.quantity) + QStringLiteral(" × ") +
           NumberFormat::currency(symbol, item.unitPrice) + QStringLiteral(" = ") +
           NumberFormat::currency(symbol, item.subtotal);
}

QString SalesInvoiceTableModel::money(const Sale& sale, double amount) const {
    return NumberFormat::currency(symbolOf(sale, _currencySymbol), amount);
}

QVariant SalesInvoiceTableModel::display(const SaleWithDetails& details, int column) const {
    const Sale& sale = details.sale;
    switch (column) {
    case InvoiceColumn:
        return sale.invoiceNumber;
    case DateColumn:
        return sale.saleDate;
    case CustomerColumn:
        return details.customerName;
    case ItemsColumn:
        return QString::number(details.items.size());
    case TaxableColumn:
        return money(sale, sale.taxableAmount);
    case TaxColumn:
        return money(sale, sale.taxAmount);
    case TotalColumn:
        return money(sale, sale.totalAmount);
    case ModeColumn:
        return sale.paymentMethod.toUpper();
    default:
        return QString();
    }
}

QVariant SalesInvoiceTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SaleWithDetails& details = _sales.at(index.row());
    const QString symbol = symbolOf(details.sale, _currencySymbol);
    switch (role) {
    case Qt::DisplayRole:
        return display(details, index.column());
    case Qt::TextAlignmentRole:
        return alignment(index.column());
    case IdRole:
        return details.sale.id.value_or(QString());
    case SubtitleRole:
        return QStringLiteral("Customer: ") + details.customerName + QStringLiteral(" • Date: ") +
               details.sale.saleDate;
    case ItemCountRole:
        return QString::number(details.items.size()) + QStringLiteral(" items");
    case LineNamesRole: {
        QStringList names;
        for (const SaleItemWithProduct& line : details.items)
            names.append(QStringLiteral("• ") + line.productName + QStringLiteral(" (Batch: ") +
                         line.batchNum + QLatin1Char(')'));
        return names;
    }
    case LineAmountsRole: {
        QStringList amounts;
        for (const SaleItemWithProduct& line : details.items)
            amounts.append(lineAmount(line.item, symbol));
        return amounts;
    }
    case AmountLabelsRole:
    case AmountTextsRole: {
        QStringList texts;
        for (const auto& [label, amount] : amountRows(details.sale, symbol))
            texts.append(role == AmountLabelsRole ? label : amount);
        return texts;
    }
    default:
        return {};
    }
}

QVariant SalesInvoiceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList titles{
        QStringLiteral("Invoice #"), QStringLiteral("Date"),    QStringLiteral("Customer"),
        QStringLiteral("Items"),     QStringLiteral("Taxable"), QStringLiteral("Tax (GST)"),
        QStringLiteral("Total"),     QStringLiteral("Mode"),    QStringLiteral("Actions")};
    return titles.value(section);
}

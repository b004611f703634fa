/*
 * Turns a list of bills into cells for two views at once: display() gives the text, sortValue()
 * the value to order by and tone() the colour, chosen by column. The first nine columns serve the
 * table, the others the cards. Amounts stay plain numbers in the bills and get the currency symbol
 * when a cell is read, so a new symbol needs a change signal but no reload.
 */
#include "features/purchase/presentation/models/purchase_table_model.h"

#include "core/utils/count_text.h"
#include "core/utils/line_figures.h"
#include "core/utils/number_format.h"

// The headings match the Column enum by position, so a new column needs an entry at the same place
// in both. A bill without an id gets an empty one.
PurchaseTableModel::PurchaseTableModel(QObject* parent)
    : RowTableModel<PurchaseWithDetails>(
          {
              {QStringLiteral("Invoice #")},
              {QStringLiteral("Date")},
              {QStringLiteral("Supplier")},
              {QStringLiteral("Items")},
              {QStringLiteral("Taxable"), true},
              {QStringLiteral("Tax (GST)"), true},
              {QStringLiteral("Total"), true},
              {QStringLiteral("Status")},
              {QStringLiteral("Mode")},
              {QStringLiteral("Details")},
              {QStringLiteral("Line Items Purchased:")},
              {QStringLiteral("Items")},
              {QString()},
          },
          [](const PurchaseWithDetails& bill) { return bill.purchase.id.value_or(QString()); }, parent) {}

void PurchaseTableModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _symbol)
        return;
    _symbol = symbol;
    // An empty model has no last row to name. With three rows the range runs from (0, 0) to (2,
    // 12).
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1), {Qt::DisplayRole});
}

QString PurchaseTableModel::money(double amount) const {
    return NumberFormat::currency(_symbol, amount);
}

QStringList PurchaseTableModel::lineEntries(const PurchaseWithDetails& bill, bool withTax) const {
    QStringList entries;
    for (const PurchaseItemWithProduct& line : bill.items) {
        const PurchaseItem& item = line.item;
        QString figures = LineFigures::value(_symbol, item.quantity, item.unitPrice, item.subtotal);
        if (withTax) {
            const QString toTotal =
                LineFigures::toTotal(_symbol, item.discountAmount, item.taxAmount, item.totalAmount);
            // An empty result adds nothing, so no trailing space is left.
            if (!toTotal.isEmpty())
                figures += QLatin1Char(' ') + toTotal;
        }
        // PurchaseCardDelegate cuts the entry at the tab, so the tab must stay between name and
        // figures.
        entries.append(QStringLiteral("• ") + line.productName + QStringLiteral(" (Batch: ") +
                       line.batchNumber + QStringLiteral(")\t") + figures);
    }
    return entries;
}

QVariant PurchaseTableModel::data(const QModelIndex& index, int role) const {
    // Centres three columns and leaves the other columns and roles to the base. The index is
    // checked before its column is read.
    if (role == Qt::TextAlignmentRole && checkIndex(index, CheckIndexOption::IndexIsValid)) {
        switch (index.column()) {
        case items:
        case status:
        case mode:
            return QVariant::fromValue(Qt::AlignCenter);
        default:
            break;
        }
    }
    return RowTableModel<PurchaseWithDetails>::data(index, role);
}

QVariant PurchaseTableModel::display(const PurchaseWithDetails& bill, int column) const {
    const Purchase& p = bill.purchase;
    switch (column) {
    case invoice:
        return p.invoiceNumber;
    case date:
        return p.purchaseDate;
    case supplier:
        return bill.supplierName;
    case items:
        return QString::number(bill.items.size());
    case taxable:
        return money(p.taxableAmount);
    case tax:
        return money(p.taxAmount);
    case total:
        return money(p.totalAmount);
    case status:
        return p.status.toUpper();
    case mode:
        return p.paymentMethod.toUpper();
    case cardLine:
        return QStringLiteral("Supplier: ") + bill.supplierName + QStringLiteral(" • Date: ") +
               p.purchaseDate + QStringLiteral(" • Method: ") + p.paymentMethod.toUpper();
    // A string list, not a text: the card delegate reads it back with toStringList().
    case cardItems:
        return lineEntries(bill, false);
    case itemCount:
        return CountText::of(bill.items.size(), QStringLiteral("item"));
    case cardIcon:
        return QStringLiteral("receipt");
    default:
        return {};
    }
}

// Counts and amounts sort as numbers; as text, 10 would come before 9. Dates sort by their stored
// text, and cardItems gives the same empty string for every bill, so it sets no order.
QVariant PurchaseTableModel::sortValue(const PurchaseWithDetails& bill, int column) const {
    switch (column) {
    case items:
        return static_cast<int>(bill.items.size());
    case taxable:
        return bill.purchase.taxableAmount;
    case tax:
        return bill.purchase.taxAmount;
    case total:
        return bill.purchase.totalAmount;
    case cardItems:
        return QString();
    default:
        return display(bill, column);
    }
}

// Compares the stored status, case included, not the upper-case text that display() makes of it. A
// status other than the two named is muted.
CellTone PurchaseTableModel::tone(const PurchaseWithDetails& bill, int column) const {
    switch (column) {
    case status:
        // The badge says what the status is: a bill still pending is not shown as done.
        if (bill.purchase.status == QLatin1String("completed"))
            return CellTone::success;
        if (bill.purchase.status == QLatin1String("pending"))
            return CellTone::warning;
        return CellTone::muted;
    case items:
    case total:
    case cardIcon:
        return CellTone::primary;
    case date:
    case cardLine:
    case itemCount:
        return CellTone::muted;
    default:
        return CellTone::plain;
    }
}

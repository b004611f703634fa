/*
 * Keeps the lines of a bill being entered, each with its GST, and a bill summary that is renewed
 * whenever lines are added, removed or taxed again. Each such change builds the coming list as a
 * copy, summarises it, and only then alters the rows that views follow. The supply type is shared
 * by all lines: new ones are calculated under it, and changing it recalculates those already
 * present. Cell texts, sort values and tones are derived from the stored line on request.
 */
#include "features/purchase/presentation/models/purchase_lines_model.h"

#include "core/services/gst_calculation_service.h"
#include "core/utils/number_format.h"

// The titles stand in the order of the Column enum, so a new column has to be added at the same
// position in both. Rows are identified by their key, not by product or batch, which may repeat.
PurchaseLinesModel::PurchaseLinesModel(QObject* parent)
    : RowTableModel<PurchaseFormLine>(
          {
              {QStringLiteral("Product")},
              {QStringLiteral("Batch")},
              {QStringLiteral("Qty"), true},
              {QStringLiteral("Cost"), true},
              {QStringLiteral("GST Tax"), true},
              {QStringLiteral("Total"), true},
              {QString()},
              {QStringLiteral("Details")},
          },
          [](const PurchaseFormLine& line) { return line.key; }, parent) {
    // Gives an empty bill a calculated summary from the start.
    summarise({});
}

// The summary is worked out before the rows change, so whoever follows the change reads the new one.
void PurchaseLinesModel::append(const PurchaseDraftItem& item) {
    // The counter only goes up, so a key is not reused: after "line-2" is removed, the next line
    // is still "line-3".
    PurchaseFormLine line{QStringLiteral("line-%1").arg(_nextKey++), item, item.calculateGst(_supplyType)};
    summarise(rows() + QList<PurchaseFormLine>{line});
    insertRowAt(static_cast<int>(rows().size()), std::move(line));
}

// An unknown key changes neither the rows nor the summary.
void PurchaseLinesModel::removeLine(const QString& key) {
    const int row = rowOfId(key);
    if (row < 0)
        return;
    QList<PurchaseFormLine> left = rows();
    left.removeAt(row);
    summarise(left);
    removeRowAt(row);
}

QList<PurchaseDraftItem> PurchaseLinesModel::items() const {
    QList<PurchaseDraftItem> items;
    items.reserve(rows().size());
    for (const PurchaseFormLine& line : rows())
        items.append(line.item);
    return items;
}

// The tax is worked out again from each draft item, so switching back and forth does not build up
// rounding differences. Every row index is reported as changed, because the supply type affects
// all lines.
void PurchaseLinesModel::setSupplyType(SupplyType supplyType) {
    if (supplyType == _supplyType)
        return;
    _supplyType = supplyType;
    QList<int> changed;
    QList<PurchaseFormLine> lines = rows();
    for (int row = 0; row < lines.size(); ++row) {
        lines[row].gst = lines[row].item.calculateGst(supplyType);
        changed.append(row);
    }
    summarise(lines);
    replaceRows(changed, lines);
}

// Works from the tax results already held by the lines, so those must be up to date before the
// call. No bill discount is applied.
void PurchaseLinesModel::summarise(const QList<PurchaseFormLine>& lines) {
    QList<GstLineCalculationResult> results;
    for (const PurchaseFormLine& line : lines)
        results.append(line.gst);
    _summary = GstCalculationService::calculateInvoiceSummary(results, DiscountType::none, 0, false);
}

void PurchaseLinesModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _symbol)
        return;
    _symbol = symbol;
    // An empty model has no valid corner cells to report. Otherwise the range runs to the last
    // column, as columnCount_ is one past it.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1), {Qt::DisplayRole});
}

QString PurchaseLinesModel::money(double amount) const {
    return NumberFormat::currency(_symbol, amount);
}

// The remove column falls to the default and has no text.
QVariant PurchaseLinesModel::display(const PurchaseFormLine& line, int column) const {
    const PurchaseDraftItem& item = line.item;
    switch (column) {
    case product:
        return item.product.name;
    case batch:
        return item.batchNumber;
    case quantity:
        return NumberFormat::decimal(item.quantity);
    case cost:
        return money(item.unitCost);
    case tax:
        return money(line.gst.taxAmount) + QStringLiteral(" (") + NumberFormat::decimal(item.gstRate) +
               QStringLiteral("%)");
    case total:
        return money(line.gst.totalAmount);
    case cardLine:
        return QStringLiteral("Batch: ") + item.batchNumber + QStringLiteral("  •  Qty: ") +
               NumberFormat::decimal(item.quantity) + QStringLiteral(" @ ") + money(item.unitCost);
    default:
        return {};
    }
}

// Figures are returned as numbers because as text "10" would sort before "9". The remaining
// columns sort by what they display.
QVariant PurchaseLinesModel::sortValue(const PurchaseFormLine& line, int column) const {
    switch (column) {
    case quantity:
        return line.item.quantity;
    case cost:
        return line.item.unitCost;
    case tax:
        return line.gst.taxAmount;
    case total:
        return line.gst.totalAmount;
    default:
        return display(line, column);
    }
}

// The tone depends on the column alone, so all lines look alike.
CellTone PurchaseLinesModel::tone(const PurchaseFormLine& line, int column) const {
    Q_UNUSED(line);
    switch (column) {
    case batch:
    case cardLine:
        return CellTone::muted;
    case total:
        return CellTone::primary;
    default:
        return CellTone::plain;
    }
}

/*
 * Supplies text, sort keys and colour tones for ledger lines, computed on demand from the stored
 * entries. The base class holds the rows and calls display(), sortValue() and tone() for a given
 * column, while this class adds the currency symbol and the date tooltip. The three functions must
 * agree on when a line counts as a debit, which is when its debit is above 0.
 */
#include "features/ledger/presentation/models/ledger_lines_model.h"

#include "core/utils/number_format.h"

// The headers stand in the order of the Column enum, so a new column has to be inserted at the
// same place in both. Rows are identified by rowid.
LedgerLinesModel::LedgerLinesModel(QObject* parent)
    : RowTableModel<LedgerEntry>(
          {
              {QStringLiteral("DATE")},
              {QStringLiteral("REFERENCE")},
              {QStringLiteral("ACCOUNT")},
              {QStringLiteral("DESCRIPTION")},
              {QStringLiteral("DEBIT"), true},
              {QStringLiteral("CREDIT"), true},
              {QStringLiteral("NET (DR - CR)"), true},
              {QStringLiteral("AMOUNT"), true},
              {QStringLiteral("DETAILS")},
          },
          [](const LedgerEntry& entry) { return entry.rowid; }, parent) {}

void LedgerLinesModel::setEntries(const QList<LedgerEntry>& entries) {
    setRows(entries);
}

void LedgerLinesModel::setEntries(const QList<LedgerEntry>& entries, const QList<qsizetype>& shown) {
    setRows(entries, shown);
}

void LedgerLinesModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _symbol)
        return;
    _symbol = symbol;
    // The range relies on debit to cardAmount being neighbours in the enum. An empty model has no
    // last row to build an index from, so nothing is announced.
    if (rowCount() > 0)
        emit dataChanged(index(0, debit), index(rowCount() - 1, cardAmount), {Qt::DisplayRole});
}

QString LedgerLinesModel::money(double amount) const {
    return _symbol + QLatin1Char(' ') + NumberFormat::money(amount);
}

QVariant LedgerLinesModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ToolTipRole) {
        // The index is checked before rowAt uses its row.
        if (index.column() != date || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        const QString whole = rowAt(index.row()).date;
        // The cell shows the first 10 characters, so a tooltip appears only for a longer text:
        // 2024-03-05T10:15 gets one, 2024-03-05 does not.
        return whole.size() > 10 ? QVariant(whole) : QVariant();
    }
    return RowTableModel<LedgerEntry>::data(index, role);
}

QVariant LedgerLinesModel::display(const LedgerEntry& entry, int column) const {
    switch (column) {
    case date:
        return entry.date.left(10);
    case reference:
        return entry.reference;
    case account:
        return entry.account;
    case description:
        return entry.description;
    case debit:
        return entry.debit > 0 ? money(entry.debit) : QStringLiteral("-");
    case credit:
        return entry.credit > 0 ? money(entry.credit) : QStringLiteral("-");
    case net:
        return money(entry.debit - entry.credit);
    case cardAmount:
        return entry.debit > 0 ? QStringLiteral("+ ") + money(entry.debit)
                               : QStringLiteral("- ") + money(entry.credit);
    case cardLine:
        return QStringLiteral("Ref: ") + entry.reference + QStringLiteral(" • ") + entry.description +
               QStringLiteral(" • ") + entry.date;
    default:
        return {};
    }
}

// Amounts sort as numbers, because as text 1000 would come before 900.
QVariant LedgerLinesModel::sortValue(const LedgerEntry& entry, int column) const {
    switch (column) {
    case debit:
        return entry.debit;
    case credit:
        return entry.credit;
    case net:
        return entry.debit - entry.credit;
    case cardAmount:
        // A credit of 250 sorts as -250, so credits fall below debits, matching the signs on the
        // card.
        return entry.debit > 0 ? entry.debit : -entry.credit;
    // The whole text is compared, not the shortened cell, so times within one day still count.
    case date:
        return entry.date;
    default:
        return display(entry, column);
    }
}

CellTone LedgerLinesModel::tone(const LedgerEntry& entry, int column) const {
    switch (column) {
    case date:
        return CellTone::muted;
    case debit:
        return entry.debit > 0 ? CellTone::success : CellTone::muted;
    case credit:
        return entry.credit > 0 ? CellTone::error : CellTone::muted;
    case net:
        // A net of exactly 0 stays plain.
        return entry.debit - entry.credit < 0 ? CellTone::error : CellTone::plain;
    case cardAmount:
        return entry.debit > 0 ? CellTone::success : CellTone::error;
    case cardLine:
        return CellTone::muted;
    default:
        return CellTone::plain;
    }
}

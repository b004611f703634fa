#include "features/ledger/presentation/models/ledger_lines_model.h"

#include "core/utils/number_format.h"

LedgerLinesModel::LedgerLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

void LedgerLinesModel::setEntries(const QList<LedgerEntry>& entries) {
    beginResetModel();
    _entries = entries;
    endResetModel();
}

void LedgerLinesModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _symbol)
        return;
    _symbol = symbol;
    if (!_entries.isEmpty())
        emit dataChanged(index(0, debit), index(int(_entries.size()) - 1, net), {Qt::DisplayRole});
}

QString LedgerLinesModel::money(double amount) const {
    return _symbol + QLatin1Char(' ') + NumberFormat::money(amount);
}

int LedgerLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

int LedgerLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant LedgerLinesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LedgerEntry& entry = _entries.at(index.row());
    const int column = index.column();
    const double lineNet = entry.debit - entry.credit;
    switch (role) {
    case Qt::DisplayRole:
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
            return money(lineNet);
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // The whole date, where the table shows only its first ten characters.
        return column == date && entry.date.size() > 10 ? QVariant(entry.date) : QVariant();
    case SortRole:
        switch (column) {
        case debit:
            return entry.debit;
        case credit:
            return entry.credit;
        case net:
            return lineNet;
        case date:
            return entry.date;
        default:
            return data(index, Qt::DisplayRole);
        }
    case Qt::TextAlignmentRole:
        if (column == debit || column == credit || column == net)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case IdRole:
        return entry.id;
    case StateRole:
        if (column == debit)
            return entry.debit > 0 ? QStringLiteral("debit") : QStringLiteral("none");
        if (column == credit)
            return entry.credit > 0 ? QStringLiteral("credit") : QStringLiteral("none");
        if (column == net)
            return lineNet < 0 ? QStringLiteral("negative") : QStringLiteral("none");
        return {};
    default:
        return {};
    }
}

QVariant LedgerLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case date:
        return QStringLiteral("DATE");
    case reference:
        return QStringLiteral("REFERENCE");
    case account:
        return QStringLiteral("ACCOUNT");
    case description:
        return QStringLiteral("DESCRIPTION");
    case debit:
        return QStringLiteral("DEBIT");
    case credit:
        return QStringLiteral("CREDIT");
    case net:
        return QStringLiteral("NET (DR - CR)");
    default:
        return {};
    }
}

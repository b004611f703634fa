/*
 * Answers what the table models share: headers, role names, alignment and row ids. rowOfId scans
 * for the first lookups, then builds a hash from id to row that stays until reindex drops it. A
 * subclass must therefore call reindex after its rows change, or lookups answer old positions.
 */
#include "core/models/table_model_base.h"

TableModelBase::TableModelBase(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), _columns(std::move(columns)) {}

int TableModelBase::columnCount(const QModelIndex& parent) const {
    // Cells have no children in a table, so a valid parent has no columns.
    return parent.isValid() ? 0 : static_cast<int>(_columns.size());
}

QVariant TableModelBase::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= _columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return _columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (_columns.at(section).numeric ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

QHash<int, QByteArray> TableModelBase::roleNames() const {
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert(SortRole, "sort");
    names.insert(IdRole, "id");
    names.insert(RowRole, "row");
    names.insert(StateRole, "state");
    return names;
}

int TableModelBase::rowOfId(const QString& id) const {
    // The first four lookups after a reindex scan; the fifth builds the hash and later ones read
    // it.
    if (!_indexed && _scans < 4) {
        ++_scans;
        return scanForId(id);
    }
    if (!_indexed) {
        const int rows = rowCount();
        _rowOfId.reserve(rows);
        // Backwards, so a repeated id answers its first row, as the scan does.
        for (int row = rows - 1; row >= 0; --row)
            _rowOfId.insert(idAt(row), row);
        _indexed = true;
    }
    return _rowOfId.value(id, -1);
}

int TableModelBase::scanForId(const QString& id) const {
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row)
        if (idAt(row) == id)
            return row;
    return -1;
}

QVariant TableModelBase::commonData(const QModelIndex& index, int role) const {
    // Needs an index already checked by the caller, since at() requires a column in range.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (_columns.at(index.column()).numeric ? Qt::AlignRight : Qt::AlignLeft));
    if (role == IdRole)
        return idAt(index.row());
    return {};
}

void TableModelBase::reindex() {
    _rowOfId.clear();
    _indexed = false;
    // Gives the changed list four scans again before a new hash is built.
    _scans = 0;
}

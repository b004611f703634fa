#pragma once

#include "core/models/cell_tone.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// The base of every list screen's table model: one row per record, the roles every view and delegate
// reads, and the id of each row, so a view can keep its current row across a reload.
//
// Roles: Qt::DisplayRole is the formatted text, SortRole the raw value to sort by, Qt::TextAlignmentRole
// puts numeric columns on the right, IdRole is the row's id (QString), RowRole the row itself (a
// QVariant holding the record type), StateRole the CellTone its cell is coloured by.
class TableModelBase : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        SortRole = Qt::UserRole + 1,
        IdRole,
        RowRole,
        StateRole,
    };

    struct Column {
        QString title;
        bool numeric = false; // right-aligned
    };

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row holding the record with this id, or -1.
    int rowOfId(const QString& id) const;
    virtual QString idAt(int row) const = 0;

protected:
    TableModelBase(QList<Column> columns, QObject* parent);

    // The role-independent part of data(): alignment and the id; nothing for other roles.
    QVariant commonData(const QModelIndex& index, int role) const;
    // Drops the id lookup after the rows changed; it is built again when rowOfId needs it.
    void reindex();
    // The first row with this id, found by reading every row's; -1 when none.
    virtual int scanForId(const QString& id) const;

private:
    QList<Column> _columns;
    // Built on demand: a list filtered at every keystroke looks up an id or two between changes, which
    // a scan answers faster than building the lookup of 50,000 rows.
    mutable QHash<QString, int> _rowOfId;
    mutable bool _indexed = false;
    mutable int _scans = 0;
};

// A table model over a list of `Row` records. A subclass gives the columns and the cell values;
// the list is replaced with one reset (a reload), or changed a line at a time with inserts, changes
// and removals (a list held in memory, such as a cart), so views keep their current row. A reload
// may show only some records of the list (a search narrowing a long list held in memory): the
// records are then shared with the caller's list instead of copied, which on tens of thousands of
// records costs more than the search itself.
template <class Row> class RowTableModel : public TableModelBase {
public:
    using IdOf = std::function<QString(const Row&)>;
    using RowidOf = qint64 (*)(const Row&);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(_narrowed ? _shown.size() : _rows.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Row& row = rowAt(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return display(row, index.column());
        case SortRole:
            return sortValue(row, index.column());
        case StateRole:
            return QVariant::fromValue(tone(row, index.column()));
        case RowRole:
            return QVariant::fromValue(row);
        default:
            return commonData(index, role);
        }
    }

    QString idAt(int row) const override {
        return row >= 0 && row < rowCount() ? _idOf(rowAt(row)) : QString();
    }

    // Every record, when the last reload showed all of them.
    const QList<Row>& rows() const { return _rows; }
    const Row& rowAt(int row) const { return _rows.at(_narrowed ? _shown.at(row) : row); }

    // A reload: one model reset.
    void setRows(QList<Row> rows) {
        beginResetModel();
        _rows = std::move(rows);
        _shown.clear();
        _narrowed = false;
        reindex();
        endResetModel();
    }
    // A reload that shows the records at `shown` of `records`, in that order.
    void setRows(QList<Row> records, QList<qsizetype> shown) {
        beginResetModel();
        _rows = std::move(records);
        _shown = std::move(shown);
        _narrowed = true;
        reindex();
        endResetModel();
    }
    // The changes a line at a time below work on a list holding exactly the rows shown.
    void insertRowAt(int row, Row value) {
        keepShownOnly();
        beginInsertRows(QModelIndex(), row, row);
        _rows.insert(row, std::move(value));
        reindex();
        endInsertRows();
    }
    // Several rows changed in place (their ids kept): one dataChanged per row, one reindex.
    void replaceRows(const QList<int>& rows, const QList<Row>& values) {
        keepShownOnly();
        for (qsizetype i = 0; i < rows.size() && i < values.size(); ++i)
            _rows[rows.at(i)] = values.at(i);
        reindex();
        for (const int row : rows)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void replaceRowAt(int row, Row value) {
        keepShownOnly();
        _rows[row] = std::move(value);
        reindex();
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void removeRowAt(int row) {
        keepShownOnly();
        beginRemoveRows(QModelIndex(), row, row);
        _rows.removeAt(row);
        reindex();
        endRemoveRows();
    }

protected:
    RowTableModel(QList<Column> columns, IdOf idOf, QObject* parent = nullptr)
        : TableModelBase(std::move(columns), parent), _idOf(std::move(idOf)) {}
    // Over records known by their rowid in the file, a log that keeps no id of its own: a row's id is
    // the rowid's decimal text.
    RowTableModel(QList<Column> columns, RowidOf rowidOf, QObject* parent)
        : TableModelBase(std::move(columns), parent),
          _idOf([rowidOf](const Row& row) { return QString::number(rowidOf(row)); }), _rowidOf(rowidOf) {}

    // Compares rowids instead of making each row's id text: a reload of 300,000 ledger lines looks
    // its current line up at every search keystroke.
    int scanForId(const QString& id) const override {
        if (!_rowidOf)
            return TableModelBase::scanForId(id);
        bool number = false;
        const qint64 rowid = id.toLongLong(&number);
        if (!number)
            return -1;
        const int rows = rowCount();
        for (int row = 0; row < rows; ++row)
            if (_rowidOf(rowAt(row)) == rowid)
                return row;
        return -1;
    }

    // The formatted text of a cell.
    virtual QVariant display(const Row& row, int column) const = 0;
    // The raw value a cell sorts by; its display text unless overridden.
    virtual QVariant sortValue(const Row& row, int column) const { return display(row, column); }
    virtual CellTone tone(const Row& row, int column) const {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return CellTone::plain;
    }

private:
    void keepShownOnly() {
        if (!_narrowed)
            return;
        QList<Row> shown;
        shown.reserve(_shown.size());
        for (const qsizetype row : std::as_const(_shown))
            shown.append(_rows.at(row));
        _rows = std::move(shown);
        _shown.clear();
        _narrowed = false;
    }

    IdOf _idOf;
    RowidOf _rowidOf = nullptr;
    QList<Row> _rows;
    // The rows of _rows shown, when a reload narrowed them.
    QList<qsizetype> _shown;
    bool _narrowed = false;
};

#pragma once

#include "core/models/cell_tone.h"
#include "core/models/table_model_base.h"
#include "features/reports/presentation/models/report_table.h"

#include <QAbstractTableModel>

// Any report table on screen: the display text by the column's kind (amounts with two decimals,
// rates with "%", quantities with one decimal), numbers on the right, and the roles a delegate reads
// to draw bold cells, shaded total rows and toned figures (TableModelBase::StateRole, as every table).
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // bool: the cell is drawn bold (its column's weight, or a shaded row).
        BoldRole = TableModelBase::StateRole + 1,
        // bool: the row is a total, drawn on a tint.
        ShadedRole,
        // bool: a code or number drawn in a fixed-width face.
        MonospaceRole,
        // The cell's raw value: a double, a qint64, a text, or nothing.
        ValueRole,
        // QString: the line shown under the cell (its column's `under`), or none.
        SecondLineRole,
    };

    explicit ReportTableModel(QObject* parent = nullptr);

    void setTable(const ReportTable& table);
    const ReportTable& table() const { return _table; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A cell's text as the report views print it.
    static QString cellText(const ReportColumn& column, const ReportCsvCell& cell);
    static CellTone cellTone(const ReportColumn& column, const ReportCsvCell& cell);

private:
    ReportTable _table;
};

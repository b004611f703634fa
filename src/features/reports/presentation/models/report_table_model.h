#pragma once

#include "features/reports/presentation/models/report_table.h"

#include <QAbstractTableModel>

// Any report table on screen: the display text by the column's kind (amounts with two decimals,
// rates with "%", quantities with one decimal), numbers on the right, and the roles a delegate reads
// to draw bold cells, shaded total rows and toned figures.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // bool: the cell is drawn bold (its column's weight, or a shaded row).
        BoldRole = Qt::UserRole + 1,
        // bool: the row is a total, drawn on a tint.
        ShadedRole,
        // CellTone: what the figure says, for the view to colour.
        ToneRole,
        // bool: a code or number drawn in a fixed-width face.
        MonospaceRole,
        // The cell's raw value: a double, a qint64, a text, or nothing.
        ValueRole,
    };
    enum class CellTone { normal, danger, success, info, muted };
    Q_ENUM(CellTone)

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

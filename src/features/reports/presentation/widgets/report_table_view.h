#pragma once

#include "core/widgets/data_table.h"

class ReportTableModel;
class TwoLineCellDelegate;
struct ReportTable;

// A report table on screen: a DataTable with columns as wide as their contents (scrolling sideways
// when they do not fit), on its own ReportTableModel, with bold cells, shaded total rows, toned
// figures and codes in a fixed-width face. A table that fits its rows is as tall as they are and
// leaves the scrolling to the page; one that fills scrolls its rows itself. It lays the columns out as
// the table's screen layout says: some left off, a second line under a cell, names cut.
class ReportTableView : public DataTable {
    Q_OBJECT
public:
    enum class Height { fitRows, fill };

    explicit ReportTableView(Height height, QWidget* parent = nullptr);

    void setTable(const ReportTable& table);
    ReportTableModel* reportModel() const { return _model; }

private:
    void fitHeight();

    Height _height;
    ReportTableModel* _model;
    TwoLineCellDelegate* _twoLines;
    TwoLineCellDelegate* _twoLinesBold;
};

#pragma once

#include <QTableView>

class CurrentRowKeeper;
class RowActionButtons;
class RowActionsDelegate;
class WeightedHeaderView;

// The table of a list screen's wide layout, set up once: weighted and whole columns
// (WeightedHeaderView), scrolling sideways only when the whole columns and the titles do not fit, 42-pixel
// rows, whole-row selection of one row, hover, cells painted by CellDelegate (two lines at most), the current
// row highlighted and kept in view, and kept by id across a reload of a TableModelBase. Enter or a double
// click on a row emits rowActivated with its id.
class DataTable : public QTableView {
    Q_OBJECT
public:
    static constexpr int standardRowHeight = 42;

    explicit DataTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    WeightedHeaderView* weightedHeader() const { return _header; }
    void setColumnWeights(const QList<int>& weights);
    // Columns whose cells always read whole: dates, document numbers, references, amounts, badges.
    void setWholeColumns(const QList<int>& columns);
    // Columns as wide as their contents instead of by weight, scrolling sideways when they do not
    // fit (report tables).
    void setNaturalWidth(bool natural);
    // Puts the row actions in `column` at the width they need; the delegate becomes the column's. The
    // current row's actions take Tab after the table (RowActionButtons).
    void setActionsColumn(int column, RowActionsDelegate* delegate);

    QString currentId() const;
    bool setCurrentId(const QString& id);

signals:
    void rowActivated(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Widens the whole columns for the rows now in view.
    void fitRowsInView();

    WeightedHeaderView* _header;
    CurrentRowKeeper* _keeper;
    RowActionButtons* _actionButtons = nullptr;
};

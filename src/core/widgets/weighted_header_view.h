#pragma once

#include <QHash>
#include <QHeaderView>
#include <QSet>

// The column header of a DataTable: 40 pixels high. Fixed-width columns (the row actions) keep their
// width, widened for their title; whole columns (dates, document numbers, references, amounts,
// badges) are as wide as their widest cell and their title, so they never wrap or cut; the other
// columns (names, descriptions) share what is left in proportion to their weights (1 unless set),
// each at least as wide as its title (which may take two lines) and at most as wide as its widest cell
// on one line (the rest goes to the others; when all read whole, the room left widens them by weight),
// and cut their text with a tooltip. While a name would still be cut, titles take two lines where
// that gives it room. When even the titles do not fit, the table scrolls sideways. The widths follow every
// resize of the table and every change of its rows. In the natural-width mode every column but the name
// columns set for it is a whole column, widened to fill the table when they all fit.
class WeightedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int height = 40;

    explicit WeightedHeaderView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setColumnWeight(int column, int weight);
    void setFixedColumnWidth(int column, int width);
    // Marks `columns` as whole columns.
    void setWholeColumns(const QList<int>& columns);
    bool isWholeColumn(int column) const {
        return (_natural && !_names.contains(column)) || _whole.contains(column);
    }
    void setNaturalWidth(bool natural);
    // In the natural-width mode, the columns that share what the others leave, as names do.
    void setNameColumns(const QList<int>& columns);
    bool isNaturalWidth() const { return _natural; }
    // Lays the sections out for the current width (done by itself on resizes and model changes).
    void fitSections();
    // Widens a whole column whose cells in the rows scrolled to need more than was measured (rows
    // far down a long list are not all measured up front).
    void widenWholeColumn(int column, int width);
    // The narrowest width a column's title reads whole in: on one line, or on two when it has words
    // to break at.
    int titleWidth(int column) const;
    // The lines the column's title is painted in at its width (an ellipsis only when even two lines
    // cannot hold it).
    QStringList titleLines(int column) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont titleFont() const;
    int oneLineTitleWidth(int column) const;
    QString title(int column) const;
    // The width a column's cells need on one line, measured once per change of the rows.
    int contentWidth(int column);
    void remeasure();

    QHash<int, int> _weights;
    QHash<int, int> _fixed;
    QSet<int> _whole;
    QSet<int> _names;
    QHash<int, int> _measured;
    bool _natural = false;
};

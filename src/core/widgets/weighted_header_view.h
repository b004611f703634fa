#pragma once

#include <QHash>
#include <QHeaderView>

// The column header of a DataTable: 40 pixels high; fixed-width columns (the row actions) keep their
// width and the others share what is left in proportion to their weights (1 unless set), following
// every resize of the table. In the natural-width mode each column is as wide as its widest cell or
// title, widened to fill the table when they all fit and left to scroll sideways when they do not.
class WeightedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int height = 40;

    explicit WeightedHeaderView(QWidget* parent = nullptr);

    void setColumnWeight(int column, int weight);
    void setFixedColumnWidth(int column, int width);
    void setNaturalWidth(bool natural);
    bool isNaturalWidth() const { return _natural; }
    // Lays the sections out for the current width (done by itself on resizes and model changes).
    void fitSections();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QHash<int, int> _weights;
    QHash<int, int> _fixed;
    bool _natural = false;
};

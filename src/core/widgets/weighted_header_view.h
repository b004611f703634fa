#pragma once

#include <QHash>
#include <QHeaderView>

// The column header of a DataTable: 40 pixels high; fixed-width columns (the row actions) keep their
// width and the others share what is left in proportion to their weights (1 unless set), following
// every resize of the table.
class WeightedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int height = 40;

    explicit WeightedHeaderView(QWidget* parent = nullptr);

    void setColumnWeight(int column, int weight);
    void setFixedColumnWidth(int column, int width);
    // Lays the sections out for the current width (done by itself on resizes and model changes).
    void fitSections();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QHash<int, int> _weights;
    QHash<int, int> _fixed;
};

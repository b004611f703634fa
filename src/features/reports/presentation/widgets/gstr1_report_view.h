#pragma once

#include <QWidget>

class AppEmptyState;
class NoticeBox;
class QLabel;
class QStackedWidget;
class ReportStateStack;
class ReportTableView;
class ReportsProvider;
class SegmentedToggle;

// The period's GSTR-1: a strip of its tables with their row counts (switching never reloads), the
// totals of the shown table and the table itself, or its own empty state; above them, a notice of the
// documents left out because their lines have not come in yet.
class Gstr1ReportView : public QWidget {
    Q_OBJECT
public:
    explicit Gstr1ReportView(ReportsProvider& reports, QWidget* parent = nullptr);

    ReportStateStack* states() const { return _states; }
    SegmentedToggle* tabs() const { return _tabs; }
    ReportTableView* table() const { return _table; }
    QLabel* bannerCaption() const { return _caption; }
    QLabel* bannerFigures() const { return _figures; }
    NoticeBox* linesAwaitedNotice() const { return _linesAwaited; }
    // The empty state of the shown table, when it has no rows; else nothing.
    AppEmptyState* shownEmptyState() const;

    // The banner's three figures of a table: "Taxable: ₹…  |  Tax: ₹…  |  Total: ₹…", the total
    // counting each invoice or credit note once.
    static QString bannerText(int tabIndex, const ReportsProvider& reports);

    void refresh();

private:
    ReportsProvider& _reports;
    ReportStateStack* _states;
    SegmentedToggle* _tabs;
    QStackedWidget* _body;
    QWidget* _tableArea;
    QLabel* _caption;
    QLabel* _figures;
    ReportTableView* _table;
    NoticeBox* _linesAwaited;
    QList<AppEmptyState*> _empties;
};

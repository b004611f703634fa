#pragma once

#include <QWidget>

class KpiCard;
class NoticeBox;
class ReportStateStack;
class ReportTableView;
class ReportsProvider;

// The period's GST position: four figure cards, the headline of the tax payable in cash or the credit
// carried forward, and the set-off by tax head.
class GstSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit GstSummaryView(ReportsProvider& reports, QWidget* parent = nullptr);

    ReportStateStack* states() const { return _states; }
    QList<KpiCard*> cards() const { return _cards; }
    NoticeBox* headline() const { return _headline; }
    // Names the documents the figures leave out until their lines come in; hidden when there are none.
    NoticeBox* linesAwaitedNotice() const { return _linesAwaited; }
    ReportTableView* table() const { return _table; }

    void refresh();

private:
    ReportsProvider& _reports;
    ReportStateStack* _states;
    QList<KpiCard*> _cards;
    NoticeBox* _headline;
    ReportTableView* _table;
    NoticeBox* _linesAwaited;
};

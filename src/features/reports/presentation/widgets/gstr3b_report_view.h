#pragma once

#include <QWidget>

class NoticeBox;
class QLabel;
class ReportStateStack;
class ReportTableView;
class ReportsProvider;

// The period's GSTR-3B in the return's shape: the headline, tables 3.1, 4 and 6.1, and the credit
// carried forward when any is left.
class Gstr3bReportView : public QWidget {
    Q_OBJECT
public:
    explicit Gstr3bReportView(ReportsProvider& reports, QWidget* parent = nullptr);

    ReportStateStack* states() const { return _states; }
    NoticeBox* headline() const { return _headline; }
    // Names the documents the figures leave out until their lines come in; hidden when there are none.
    NoticeBox* linesAwaitedNotice() const { return _linesAwaited; }
    ReportTableView* outwardTable() const { return _outward; }
    ReportTableView* creditTable() const { return _credit; }
    ReportTableView* paymentTable() const { return _payment; }
    NoticeBox* closingCredit() const { return _closing; }

    void refresh();

private:
    ReportsProvider& _reports;
    ReportStateStack* _states;
    NoticeBox* _headline;
    ReportTableView* _outward;
    ReportTableView* _credit;
    ReportTableView* _payment;
    NoticeBox* _closing;
    NoticeBox* _linesAwaited;
};

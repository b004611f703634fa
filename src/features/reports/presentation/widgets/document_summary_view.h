#pragma once

#include <QWidget>

class QLabel;
class ReportStateStack;
class ReportTableView;
class ReportsProvider;

// The documents issued in the period, as GST table 13 lists them: a row per document type and series
// with a TOTAL row, and the issued, cancelled and net counts in the header.
class DocumentSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit DocumentSummaryView(ReportsProvider& reports, QWidget* parent = nullptr);

    // The label of a stored document type ("TAX_INVOICE" → "Invoices for outward supply"); a type it
    // does not know stays as stored.
    static QString formatDocType(const QString& documentType);

    ReportStateStack* states() const { return _states; }
    ReportTableView* table() const { return _table; }
    QLabel* issuedBadge() const { return _issued; }
    QLabel* cancelledBadge() const { return _cancelled; }
    QLabel* netBadge() const { return _net; }

    void refresh();

private:
    ReportsProvider& _reports;
    ReportStateStack* _states;
    ReportTableView* _table;
    QLabel* _issued;
    QLabel* _cancelled;
    QLabel* _net;
};

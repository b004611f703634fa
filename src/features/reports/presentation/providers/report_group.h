#pragma once

#include "features/reports/presentation/providers/report_item.h"

#include <QList>
#include <QString>

// A heading of the report catalogue with its reports.
struct ReportGroup {
    QString name;
    QString icon;
    QList<ReportItem> items;

    // The constant catalogue: six groups, fifteen reports, in the order the sidebar and the report
    // picker list them.
    static const QList<ReportGroup>& catalogue();
    // The report of that id; the first report ("sales_summary") when there is none.
    static const ReportItem& item(const QString& id);
};

#pragma once

#include <QList>
#include <QString>

#include <functional>

class GstReportRepository;

// A period's outward supplies as each GST view totals them, head by head in whole paise: the GST
// summary, GSTR-3B table 3.1(a), GSTR-1's B2B and B2C tables less its credit notes, its rate-wise
// summary and its HSN summary. A filer copies any of them into the return, so all five must agree.
namespace GstReconciliation {
struct Heads {
    QString view;
    qint64 taxable = 0;
    qint64 cgst = 0;
    qint64 sgst = 0;
    qint64 igst = 0;
    qint64 cess = 0;

    bool sameFiguresAs(const Heads& other) const;
    // "HSN: taxable 1234.56, CGST …" for a failure message.
    QString describe() const;
};

// The five views' totals, in the order above; `betweenViews` runs between each view and the next.
QList<Heads> views(GstReportRepository& repository, const QString& startDate, const QString& endDate,
                   const std::function<void()>& betweenViews = {});
// The views that differ from the GST summary, described; empty when all five agree.
QStringList mismatches(GstReportRepository& repository, const QString& startDate, const QString& endDate);
} // namespace GstReconciliation

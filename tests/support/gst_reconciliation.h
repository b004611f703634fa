#pragma once

#include <QList>
#include <QString>

#include <functional>

class GstReportRepository;

// A period's outward supplies as each GST view totals them, head by head in whole paise. A filer
// copies any of them into the returns, so each group must agree within itself:
// - the taxable supplies: the GST summary, GSTR-3B 3.1(a), GSTR-1's B2B, B2C large and B2C less its
//   credit notes;
// - every supply: GSTR-3B 3.1(a) + (b) + (c) + (e), GSTR-1's rate-wise and HSN summaries;
// - the nil-rated, exempt and non-GST supplies: GSTR-3B 3.1(c) + (e), GSTR-1's table of them.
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

// The views of each group, in the order above; `betweenViews` runs between each read of the
// repository and the next.
QList<QList<Heads>> groups(GstReportRepository& repository, const QString& startDate, const QString& endDate,
                           const std::function<void()>& betweenViews = {});
// The views that differ from the first of their group, described; empty when every group agrees.
QStringList mismatches(GstReportRepository& repository, const QString& startDate, const QString& endDate);
} // namespace GstReconciliation

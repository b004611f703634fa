/*
 * Totals one period's supplies as several GST views show them and compares the totals. groups
 * reads the views one after another, adds their rows up in Sums and returns three groups of Heads;
 * the first view of each group is the yardstick that mismatches holds the others to. Amounts are
 * added as doubles and turned into whole paise at the end, so views are compared as exact
 * integers.
 */
#include "support/gst_reconciliation.h"

#include "core/models/gst_summary_data.h"
#include "features/gst/data/gst_report_repository.h"

#include <QStringList>

#include <cmath>

namespace {
// Rounding matters because 1.15 * 100 comes out just under 115 as a double, and cutting off the
// fraction would lose a paisa.
qint64 paise(double rupees) {
    return std::llround(rupees * 100);
}

// Sums a view's rows head by head and turns the sums into paise once, as a filer adds up a table.
struct Sums {
    double taxable = 0, cgst = 0, sgst = 0, igst = 0, cess = 0;

    // A sign of -1 takes a row off the totals, which is how credit notes, reported with positive
    // amounts, reduce the sales.
    void add(double sign, double t, double c, double s, double i, double x) {
        taxable += sign * t;
        cgst += sign * c;
        sgst += sign * s;
        igst += sign * i;
        cess += sign * x;
    }
    GstReconciliation::Heads heads(const QString& view) const {
        return {view, paise(taxable), paise(cgst), paise(sgst), paise(igst), paise(cess)};
    }
};

QString rupees(qint64 paise) {
    return QString::number(double(paise) / 100, 'f', 2);
}
} // namespace

namespace GstReconciliation {
// The view's name is left out on purpose of the comparison, as it differs between the views
// compared.
bool Heads::sameFiguresAs(const Heads& o) const {
    return taxable == o.taxable && cgst == o.cgst && sgst == o.sgst && igst == o.igst && cess == o.cess;
}

QString Heads::describe() const {
    return view + QStringLiteral(": taxable ") + rupees(taxable) + QStringLiteral(", CGST ") + rupees(cgst) +
           QStringLiteral(", SGST ") + rupees(sgst) + QStringLiteral(", IGST ") + rupees(igst) +
           QStringLiteral(", cess ") + rupees(cess);
}

QList<QList<Heads>> groups(GstReportRepository& repository, const QString& startDate, const QString& endDate,
                           const std::function<void()>& betweenViews) {
    // Skips the hook when none was given, since calling an empty std::function throws. It runs
    // between views; the four GSTR-1 tables that make up one total are read without it in between.
    const auto next = [&] {
        if (betweenViews)
            betweenViews();
    };
    const GstSummaryData summary = repository.getGstSummaryData(startDate, endDate);
    next();
    // Read once and used in all three groups, so the GSTR-3B figures of the groups come from the
    // same moment.
    const GstTaxLiabilitySummary liability = repository.getTaxLiabilitySummary(startDate, endDate);
    // The rows built from the liability differ in their supply value only; the output tax heads
    // are the same in each.
    const auto outward = [&](const QString& view, double taxable) {
        return Heads{view,
                     paise(taxable),
                     paise(liability.outputCgst),
                     paise(liability.outputSgst),
                     paise(liability.outputIgst),
                     paise(liability.outputCess)};
    };

    next();
    Sums gstr1;
    for (const B2bSalesReportRow& r : repository.getB2bSalesReport(startDate, endDate))
        gstr1.add(1, r.taxableAmount, r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount);
    // These rows have no CGST or SGST fields to add, so zeros stand in for both.
    for (const B2cLargeReportRow& r : repository.getB2cLargeReport(startDate, endDate))
        gstr1.add(1, r.taxableValue, 0, 0, r.igstAmount, r.cessAmount);
    for (const B2cSalesReportRow& r : repository.getB2cSalesReport(startDate, endDate))
        gstr1.add(1, r.taxableValue, r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount);
    for (const CreditNoteReportRow& r : repository.getCreditNoteReport(startDate, endDate))
        gstr1.add(-1, r.taxableValue, r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount);
    const QList<Heads> taxable{Heads{QStringLiteral("GST summary"), paise(summary.outwardTaxableValue),
                                     paise(summary.outputCgst), paise(summary.outputSgst),
                                     paise(summary.outputIgst), paise(summary.outputCess)},
                               outward(QStringLiteral("GSTR-3B 3.1(a)"), liability.outwardTaxableValue),
                               gstr1.heads(QStringLiteral("GSTR-1 B2B + B2C large + B2C - credit notes"))};

    next();
    Sums rates;
    for (const GstRateWiseSummaryRow& r : repository.getGstRateWiseSummary(startDate, endDate))
        rates.add(1, r.taxableValue, r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount);

    next();
    Sums hsn;
    for (const HsnSummaryReportRow& r : repository.getHsnSummaryReport(startDate, endDate))
        hsn.add(1, r.taxableValue, r.cgstAmount, r.sgstAmount, r.igstAmount, r.cessAmount);
    // The four supply values are added before the conversion, so the sum is rounded once, as the
    // sums of the other two views are.
    const QList<Heads> every{outward(QStringLiteral("GSTR-3B 3.1(a) + (b) + (c) + (e)"),
                                     liability.outwardTaxableValue + liability.zeroRatedValue +
                                         liability.nilRatedExemptValue + liability.nonGstValue),
                             rates.heads(QStringLiteral("GSTR-1 rate-wise")),
                             hsn.heads(QStringLiteral("GSTR-1 HSN"))};

    next();
    Sums table8;
    // The three kinds are folded into the one taxable figure. The tax heads stay 0, which matches
    // the defaults of the Heads it is compared with.
    for (const NilRatedSupplyRow& r : repository.getNilRatedSupplies(startDate, endDate))
        table8.add(1, r.nilRated + r.exempted + r.nonGst, 0, 0, 0, 0);
    const QList<Heads> untaxed{Heads{QStringLiteral("GSTR-3B 3.1(c) + (e)"),
                                     paise(liability.nilRatedExemptValue + liability.nonGstValue)},
                               table8.heads(QStringLiteral("GSTR-1 nil rated, exempted and non-GST"))};
    return {taxable, every, untaxed};
}

QStringList mismatches(GstReportRepository& repository, const QString& startDate, const QString& endDate) {
    QStringList result;
    // mid(1) leaves out the yardstick itself. first() is valid because groups puts at least two
    // views in each group, and a view that differs adds one line naming both sides.
    for (const QList<Heads>& group : groups(repository, startDate, endDate))
        for (const Heads& view : group.mid(1))
            if (!view.sameFiguresAs(group.first()))
                result << view.describe() + QStringLiteral(" against ") + group.first().describe();
    return result;
}
} // namespace GstReconciliation

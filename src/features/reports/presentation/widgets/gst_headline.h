#pragma once

#include <QColor>
#include <QString>

#include "core/widgets/kpi_grid.h"

class NoticeBox;
struct GstLinesAwaited;

// The headline of the GST summary and of GSTR-3B: the tax payable in cash when any is due, else the
// credit carried forward (or the net position when there is none), with the caption, tag, icon and
// colour each report gives that position.
struct GstHeadline {
    QString icon;
    QString caption;
    QString tag;
    QColor accent;
    double amount = 0;

    static GstHeadline summary(double totalCashPayable, double totalClosingItc, double netPosition);
    static GstHeadline gstr3b(double totalCashPayable, double totalClosingItc, double netPosition);
    static void apply(NoticeBox& box, const GstHeadline& headline);
    // The notice of a sale view naming the documents its figures leave out until their lines come in
    // with a pull; hidden when there are none.
    static void showLinesAwaited(NoticeBox& box, const GstLinesAwaited& awaited);
    static QString linesAwaitedText(const GstLinesAwaited& awaited);

    // "₹" directly before two decimals: the reports always print rupees.
    static QString rupees(double amount);
    // The figure cards of the GST views: four in a row from 700 pixels, else two.
    static KpiGrid::Policy kpiPolicy();
};

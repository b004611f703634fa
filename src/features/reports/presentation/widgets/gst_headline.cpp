/*
 * Turns the cash, closing credit and net amounts of a period into one headline, and words the
 * notice about documents whose lines have not come in. summary() and gstr3b() choose the amount by
 * the same rule and differ in caption, tag, icon and colour; apply() then copies the result into a
 * notice box. Everything here is static and keeps no state, so the views can call it on each
 * refresh.
 */
#include "features/reports/presentation/widgets/gst_headline.h"

#include "core/models/gst_lines_awaited.h"
#include "core/utils/count_text.h"
#include "core/utils/number_format.h"
#include "core/widgets/notice_box.h"

#include <QStringList>

#include <cmath>

namespace {
const QColor kRed(0xFFD32F2F);
const QColor kGreen(0xFF388E3C);
const QColor kOrange(0xFFF57C00);

// Cash comes first, then closing credit, then the size of the net position. Cash 500 gives 500;
// cash 0 with closing 120 gives 120; cash 0, closing 0 and net -30 give 30, without the sign.
double headlineAmount(double cash, double closing, double net) {
    if (cash > 0)
        return cash;
    return closing > 0 ? closing : std::abs(net);
}
} // namespace

GstHeadline GstHeadline::summary(double cash, double closing, double net) {
    const double amount = headlineAmount(cash, closing, net);
    // The same test as in headlineAmount(), so the caption and the amount speak of the same
    // figure. Changing one without the other would put a credit under a payable caption.
    if (cash > 0)
        return {QStringLiteral("account_balance_wallet"),
                QStringLiteral("ESTIMATED NET TAX PAYABLE (IN CASH)"), QStringLiteral("Liability to Govt"),
                kRed, amount};
    return {QStringLiteral("check_circle_outline"), QStringLiteral("ESTIMATED ITC SURPLUS / CARRY FORWARD"),
            closing > 0 ? QStringLiteral("Credit Balance") : QStringLiteral("No Tax Due"), kGreen, amount};
}

GstHeadline GstHeadline::gstr3b(double cash, double closing, double net) {
    const double amount = headlineAmount(cash, closing, net);
    if (cash > 0)
        return {QStringLiteral("payment"), QStringLiteral("GSTR-3B NET CASH TAX LIABILITY"),
                QStringLiteral("Payable in Cash"), kOrange, amount};
    // Reached when no cash is due. The tag separates a real closing credit from a fallback to the
    // net position.
    return {QStringLiteral("verified"), QStringLiteral("GSTR-3B INPUT TAX CREDIT SURPLUS"),
            closing > 0 ? QStringLiteral("Carried Forward") : QStringLiteral("No Tax Due"), kGreen, amount};
}

void GstHeadline::apply(NoticeBox& box, const GstHeadline& headline) {
    box.setAccent(headline.accent);
    box.setIcon(headline.icon);
    box.setCaption(headline.caption);
    box.setTag(headline.tag);
    box.setText(rupees(headline.amount));
}

void GstHeadline::showLinesAwaited(NoticeBox& box, const GstLinesAwaited& awaited) {
    box.setAccent(kOrange);
    box.setIcon(QStringLiteral("sync_problem"));
    box.setText(linesAwaitedText(awaited));
    // Visibility is set on every call, so a notice shown for one period goes away when the next
    // has nothing awaited.
    box.setVisible(awaited.any());
}

QString GstHeadline::linesAwaitedText(const GstLinesAwaited& awaited) {
    QStringList documents;
    if (awaited.sales > 0)
        documents << CountText::of(awaited.sales, QStringLiteral("sale"));
    if (awaited.creditNotes > 0)
        documents << CountText::of(awaited.creditNotes, QStringLiteral("credit note"));
    // The verb and pronouns follow both counts together: one sale alone takes "has", "its" and
    // "it", while one sale and one credit note make two and take "have", "their" and "them".
    const bool one = awaited.sales + awaited.creditNotes == 1;
    return documents.join(QStringLiteral(" and ")) + QStringLiteral(" of this period ") +
           (one ? QStringLiteral("has") : QStringLiteral("have")) + QStringLiteral(" come in without ") +
           (one ? QStringLiteral("its") : QStringLiteral("their")) +
           QStringLiteral(" lines, so these figures leave ") +
           (one ? QStringLiteral("it") : QStringLiteral("them")) +
           QStringLiteral(" out. A sync pull brings the lines.");
}

QString GstHeadline::rupees(double amount) {
    return QStringLiteral("₹") + NumberFormat::money(amount);
}

KpiGrid::Policy GstHeadline::kpiPolicy() {
    return {{{0, 2, 8, 1.5}, {700, 4, 8, 1.8}}, true};
}

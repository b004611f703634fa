/*
 * Fills the compact KPI grid with four cards once and afterwards only changes their values. Cards
 * are found by position, so the order of the constructor's array and the indexes in setFigures()
 * must stay in step.
 */
#include "features/sales/presentation/widgets/sales_kpi_summary.h"

#include "core/utils/number_format.h"
#include "core/widgets/kpi_card.h"

SalesKpiSummary::SalesKpiSummary(QWidget* parent) : KpiGrid(KpiGrid::compact(), parent) {
    setObjectName(QStringLiteral("sales_kpis"));
    const struct {
        const char* title;
        const char* icon;
        QColor color;
    } cards[] = {{"Total Sales Revenue", "trending_up", QColor(0xFF16A34A)},
                 {"Total Invoices", "receipt_long", QColor(0xFF2563EB)},
                 {"Cash Sales", "payments", QColor(0xFF7C3AED)},
                 {"Digital / Credit Sales", "credit_card", QColor(0xFFEA580C)}};
    // The grid gets each card for display; _cards keeps the same pointer so that setFigures() and
    // card() can reach it by index.
    for (const auto& c : cards) {
        auto* card = new KpiCard(QString::fromUtf8(c.title), QString(), QString::fromUtf8(c.icon), c.color);
        _cards.append(card);
        addCard(card);
    }
}

void SalesKpiSummary::setFigures(const QString& symbol, double revenue, int invoices, double cash,
                                 double other) {
    _cards[0]->setValue(NumberFormat::currency(symbol, revenue));
    _cards[1]->setValue(QString::number(invoices));
    _cards[2]->setValue(NumberFormat::currency(symbol, cash));
    _cards[3]->setValue(NumberFormat::currency(symbol, other));
}

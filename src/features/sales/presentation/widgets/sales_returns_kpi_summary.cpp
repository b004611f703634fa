/*
 * Shows the refund figures as four cards that are made once, without values, and filled by each
 * setFigures() call.
 */
#include "features/sales/presentation/widgets/sales_returns_kpi_summary.h"

#include "core/utils/number_format.h"
#include "core/widgets/kpi_card.h"

SalesReturnsKpiSummary::SalesReturnsKpiSummary(QWidget* parent) : KpiGrid(KpiGrid::compact(), parent) {
    setObjectName(QStringLiteral("sales_returns_kpis"));
    const struct {
        const char* title;
        const char* icon;
        QColor color;
    } cards[] = {{"Total Refund Amount", "undo", QColor(0xFFC2410C)},
                 {"Return Events", "assignment_return", QColor(0xFF2563EB)},
                 {"Restocked Items", "inventory", QColor(0xFF16A34A)},
                 {"Damaged / Scrapped", "cleaning_services", QColor(0xFFDC2626)}};
    // The cards are appended in array order, which setFigures() relies on: index 0 is the refund
    // amount and index 3 the scrapped units. A card put in between would shift the ones after it.
    for (const auto& c : cards) {
        auto* card = new KpiCard(QString::fromUtf8(c.title), QString(), QString::fromUtf8(c.icon), c.color);
        _cards.append(card);
        addCard(card);
    }
}

void SalesReturnsKpiSummary::setFigures(const QString& symbol, double refunds, int returns, int restocked,
                                        int damaged) {
    // Only the refunds are money and take the symbol; the other three are plain counts.
    _cards[0]->setValue(NumberFormat::currency(symbol, refunds));
    _cards[1]->setValue(QString::number(returns));
    _cards[2]->setValue(QString::number(restocked));
    _cards[3]->setValue(QString::number(damaged));
}

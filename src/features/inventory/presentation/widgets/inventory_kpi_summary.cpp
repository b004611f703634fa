/*
 * Shows four figures as cards in a grid and formats the numbers passed to it. It computes no
 * totals itself: setFigures() replaces the texts of cards that exist from construction on.
 */
#include "features/inventory/presentation/widgets/inventory_kpi_summary.h"

#include "core/utils/number_format.h"
#include "core/widgets/kpi_card.h"

namespace {
const QColor kBlue(0xFF2563EB);
const QColor kGreen(0xFF16A34A);
const QColor kRed(0xFFDC2626);
const QColor kOrange(0xFFEA580C);
} // namespace

// The starting texts have the form setFigures() gives to zeros, signs included, so the cards read
// properly before the first list arrives.
InventoryKpiSummary::InventoryKpiSummary(QWidget* parent)
    : KpiGrid(KpiGrid::compact(), parent),
      _movements(new KpiCard(QStringLiteral("Total Movements"), QStringLiteral("0"),
                             QStringLiteral("history"), kBlue)),
      _inward(new KpiCard(QStringLiteral("Inward Volume (+)"), QStringLiteral("+0"),
                          QStringLiteral("arrow_downward"), kGreen)),
      _outward(new KpiCard(QStringLiteral("Outward Volume (-)"), QStringLiteral("-0"),
                           QStringLiteral("arrow_upward"), kRed)),
      _adjustments(new KpiCard(QStringLiteral("Manual Adjustments"), QStringLiteral("0"),
                               QStringLiteral("tune"), kOrange)) {
    setObjectName(QStringLiteral("inventory_kpis"));
    // The order of this list is the order in which the cards join the grid.
    for (KpiCard* card : {_movements, _inward, _outward, _adjustments})
        addCard(card);
}

// Both volumes come as plain sums and get their sign here: an inward sum of 12.4 reads "+12", an
// outward one of 4 reads "-4".
void InventoryKpiSummary::setFigures(int movements, double inward, double outward, int adjustments) {
    _movements->setValue(QString::number(movements));
    _inward->setValue(QStringLiteral("+") + NumberFormat::fixed(inward, 0));
    _outward->setValue(QStringLiteral("-") + NumberFormat::fixed(outward, 0));
    _adjustments->setValue(QString::number(adjustments));
}

#pragma once

#include "core/widgets/kpi_grid.h"

class KpiCard;

// The four figures over the listed movements: their number, the inward and outward volumes (whole
// units) and the number of manual adjustments, in the dashboard's columns (1, 2 or 4), each card as high as
// its content.
class InventoryKpiSummary : public KpiGrid {
    Q_OBJECT
public:
    explicit InventoryKpiSummary(QWidget* parent = nullptr);

    void setFigures(int movements, double inward, double outward, int adjustments);

    KpiCard* movementsCard() const { return _movements; }
    KpiCard* inwardCard() const { return _inward; }
    KpiCard* outwardCard() const { return _outward; }
    KpiCard* adjustmentsCard() const { return _adjustments; }

private:
    KpiCard* _movements;
    KpiCard* _inward;
    KpiCard* _outward;
    KpiCard* _adjustments;
};

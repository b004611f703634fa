#pragma once

#include "core/widgets/kpi_grid.h"

class KpiCard;

// The four figures over the listed invoices: revenue, their number, cash and the other modes, in the
// dashboard's grid (1, 2 or 4 columns).
class SalesKpiSummary : public KpiGrid {
    Q_OBJECT
public:
    explicit SalesKpiSummary(QWidget* parent = nullptr);

    void setFigures(const QString& symbol, double revenue, int invoices, double cash, double other);
    KpiCard* card(int index) const { return _cards.value(index); }

private:
    QList<KpiCard*> _cards;
};

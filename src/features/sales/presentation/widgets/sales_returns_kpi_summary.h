#pragma once

#include "core/widgets/kpi_grid.h"

class KpiCard;

// The four figures over the listed credit notes: the refunds, their number, and the whole units
// restocked and scrapped, in the dashboard's columns (1, 2 or 4), each card as high as
// its content.
class SalesReturnsKpiSummary : public KpiGrid {
    Q_OBJECT
public:
    explicit SalesReturnsKpiSummary(QWidget* parent = nullptr);

    void setFigures(const QString& symbol, double refunds, int returns, int restocked, int damaged);
    KpiCard* card(int index) const { return _cards.value(index); }

private:
    QList<KpiCard*> _cards;
};

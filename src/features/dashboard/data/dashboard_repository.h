#pragma once

#include "features/dashboard/data/dashboard_metrics.h"

class DashboardRepository {
public:
    // Throws SqlError when any of the queries fails; no partial figures are returned.
    DashboardMetrics getDashboardMetrics();
};

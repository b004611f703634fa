#pragma once

#include <QtGlobal>

// The banner figures of the dues screen: every open bill, whatever the search.
struct DuesKpiSummary {
    double totalReceivables = 0;
    qint64 receivableCount = 0;
    double totalPayables = 0;
    qint64 payableCount = 0;
};

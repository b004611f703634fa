#pragma once

#include <QString>

// One HSN code and rate of the HSN summary: the period's sale lines of the group, summed, less the
// lines of the period's credit notes in it.
struct HsnSummaryReportRow {
    QString hsnCode{};
    // A product name of the group.
    QString description{};
    // Unit quantity code: the product's unit.
    QString uqc{};
    double totalQuantity = 0;
    double taxableValue = 0;
    double gstRate = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double totalValue = 0;
};

#pragma once

// Shows the one-off fill of a file's GST report summaries (DerivedTables) in a progress dialog, so a
// large shop's first opening after the upgrade is not a frozen window.
class ReportSummaryFillProgress {
public:
    static void install();
};

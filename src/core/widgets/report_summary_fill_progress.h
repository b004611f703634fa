#pragma once

// Shows the one-off preparation of a file's derived objects and GST report summaries (DerivedTables)
// in a progress dialog from its first step, so a large shop's first opening after an update that
// changed them is never a frozen or silent window. The steps may run on any thread.
class ReportSummaryFillProgress {
public:
    static void install();
};

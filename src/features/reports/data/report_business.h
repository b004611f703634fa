#pragma once

#include <QString>

#include <optional>

// The business an exported report belongs to, as its preamble names it: the active GST
// registration's trade name (else its legal name) and GSTIN.
struct ReportBusiness {
    QString name;
    // Absent when the business has no active registration with a GSTIN.
    std::optional<QString> gstin;

    // Read from the active business's file; a file without a registration gives a blank name.
    static ReportBusiness active();
};

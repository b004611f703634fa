#pragma once

#include <QString>

// The outcome of one export: where the file went (empty on failure) and the text shown to the user.
struct ReportCsvExportResult {
    QString filePath{};
    QString message{};
    bool success = false;
};

#pragma once

#include "features/reports/presentation/providers/date_preset.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A reporting period in local time, both ends inclusive.
struct ReportDateRange {
    QDateTime start;
    QDateTime end;

    // The period of a preset as of `now`. The custom preset takes the picked range, ending at the
    // close of its last day; without one it runs from the 1st of this month to the end of today.
    static ReportDateRange forPreset(DatePreset preset, const QDateTime& now,
                                     const std::optional<ReportDateRange>& custom = std::nullopt);
    // The dates as the report queries and the documents hold them: yyyy-MM-dd.
    static QString formatDate(const QDateTime& dateTime);
    // "2025-05-01 to 2025-05-31".
    QString label() const;
};

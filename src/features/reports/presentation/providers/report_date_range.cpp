/*
 * Works out the first and last moment of a reporting period from a preset and a given time, and
 * writes periods as text. The computed periods run from midnight to 23:59:59, while the text forms
 * keep the dates alone.
 */
#include "features/reports/presentation/providers/report_date_range.h"

#include "core/utils/financial_year_util.h"

namespace {
const QTime kEndOfDay(23, 59, 59);

QDateTime startOf(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

QDateTime endOf(const QDate& day) {
    return QDateTime(day, kEndOfDay);
}
} // namespace

ReportDateRange ReportDateRange::forPreset(DatePreset preset, const QDateTime& now,
                                           const std::optional<ReportDateRange>& custom) {
    const QDate today = now.date();
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (preset) {
    case DatePreset::today:
        return {startOf(today), endOf(today)};
    case DatePreset::thisWeek: {
        // Monday to Sunday; the days may lie in the neighbouring months.
        const int weekday = today.dayOfWeek();
        // dayOfWeek() counts Monday as 1, so on a Wednesday (3) the week runs from two days back
        // to four days ahead.
        return {startOf(today.addDays(1 - weekday)), endOf(today.addDays(7 - weekday))};
    }
    case DatePreset::thisMonth:
        return {startOf(firstOfMonth), endOf(firstOfMonth.addMonths(1).addDays(-1))};
    case DatePreset::thisQuarter: {
        // Integer division finds the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7,
        // so July.
        const QDate first(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        return {startOf(first), endOf(first.addMonths(3).addDays(-1))};
    }
    case DatePreset::thisFinancialYear: {
        const auto range =
            FinancialYearUtil::getFinancialYearRange(FinancialYearUtil::getFinancialYear(today));
        return {range.first, range.second};
    }
    case DatePreset::custom:
        // A picked range may end at midnight, which would leave out its last day; endOf() extends
        // it.
        if (custom)
            return {custom->start, endOf(custom->end.date())};
        return {startOf(firstOfMonth), endOf(today)};
    }
    return {startOf(today), endOf(today)};
}

QString ReportDateRange::formatDate(const QDateTime& dateTime) {
    return dateTime.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString ReportDateRange::label() const {
    return formatDate(start) + QStringLiteral(" to ") + formatDate(end);
}

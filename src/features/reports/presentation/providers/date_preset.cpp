/*
 * Turns the date presets into screen labels and log names, and lists them in order. Both switches
 * name each enumerator and have no default, so a compiler can warn when a new preset is left out;
 * allDatePresets() gets no such help and must be extended by hand.
 */
#include "features/reports/presentation/providers/date_preset.h"

QString datePresetLabel(DatePreset preset) {
    switch (preset) {
    case DatePreset::today:
        return QStringLiteral("Today");
    case DatePreset::thisWeek:
        return QStringLiteral("This Week");
    case DatePreset::thisMonth:
        return QStringLiteral("This Month");
    case DatePreset::thisQuarter:
        return QStringLiteral("This Quarter");
    case DatePreset::thisFinancialYear:
        return QStringLiteral("This FY");
    case DatePreset::custom:
        return QStringLiteral("Custom");
    }
    // Reached just by a value outside the enumerators.
    return QString();
}

QString datePresetText(DatePreset preset) {
    // The starting name serves the custom case, which sets nothing itself.
    const char* name = "custom";
    switch (preset) {
    case DatePreset::today:
        name = "today";
        break;
    case DatePreset::thisWeek:
        name = "thisWeek";
        break;
    case DatePreset::thisMonth:
        name = "thisMonth";
        break;
    case DatePreset::thisQuarter:
        name = "thisQuarter";
        break;
    case DatePreset::thisFinancialYear:
        name = "thisFinancialYear";
        break;
    case DatePreset::custom:
        break;
    }
    return QStringLiteral("DatePreset.") + QLatin1String(name);
}

QList<DatePreset> allDatePresets() {
    return {DatePreset::today,       DatePreset::thisWeek,          DatePreset::thisMonth,
            DatePreset::thisQuarter, DatePreset::thisFinancialYear, DatePreset::custom};
}

#pragma once

#include <QList>
#include <QString>

// The reporting periods offered by the reports screen, in the order the filter bar shows them.
enum class DatePreset { today, thisWeek, thisMonth, thisQuarter, thisFinancialYear, custom };

// "Today", "This Week", "This Month", "This Quarter", "This FY", "Custom".
QString datePresetLabel(DatePreset preset);
// "DatePreset.thisMonth": for logs only.
QString datePresetText(DatePreset preset);
QList<DatePreset> allDatePresets();

/*
 * Lets the user choose the reporting period and shows the one in force. The provider holds the
 * period; the bar keeps no copy, and only writes choices to it and reads them back in refresh(). A
 * preset chip goes straight to the provider, while a custom range goes through the picker dialog
 * first. The constructor calls refresh() once, and later changes show when it is called again.
 */
#include "features/reports/presentation/widgets/report_date_filter_bar.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/date_range_picker_dialog.h"
#include "features/reports/presentation/providers/reports_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each chip carries its preset's enum number as text, which refresh() uses to mark a chip and
// choose() turns back into a preset. All three must keep the same encoding.
QList<ChipRow::Choice> presetChoices() {
    QList<ChipRow::Choice> choices;
    for (DatePreset preset : allDatePresets())
        choices.append({datePresetLabel(preset), QString::number(int(preset))});
    return choices;
}
} // namespace

ReportDateFilterBar::ReportDateFilterBar(ReportsProvider& reports, QWidget* parent)
    : QFrame(parent), _reports(reports), _chips(new ChipRow(presetChoices(), this)),
      _changeDates(new QPushButton(AppIcons::icon(QStringLiteral("date_range"), QColor(0xFF2563EB), 18),
                                   QStringLiteral("Change Dates"), this)),
      _period(new QLabel(this)),
      _picker(new DateRangePickerDialog(QStringLiteral("Select Custom Report Date Range"), QDate(2020, 1, 1),
                                        QDate(2035, 1, 1), this)) {
    setProperty("card", true);
    _changeDates->setProperty("variant", QStringLiteral("outlined"));
    _period->setTextFormat(Qt::PlainText);
    _period->setFont(AppTheme::current().textStyle(AppTheme::TextRole::bodySmall).font());
    _period->setForegroundRole(QPalette::PlaceholderText);

    auto* first = new QHBoxLayout;
    first->addWidget(_chips, 1);
    first->addWidget(_changeDates);
    auto* second = new QHBoxLayout;
    second->addWidget(AppIcons::label(QStringLiteral("calendar_today"), 14,
                                      AppTheme::current().color(AppTheme::ColorRole::hint), this));
    second->addWidget(_period, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    layout->addLayout(first);
    layout->addLayout(second);

    connect(_chips, &ChipRow::chipPressed, this, &ReportDateFilterBar::choose);
    connect(_changeDates, &QPushButton::clicked, this, &ReportDateFilterBar::pickCustomDateRange);
    // The dates are read only when the dialog is accepted, so cancelling it leaves the provider's
    // period as it was.
    connect(_picker, &QDialog::accepted, this,
            [this] { _reports.setCustomDateRange(_picker->start(), _picker->end()); });
    refresh();
}

void ReportDateFilterBar::refresh() {
    const DatePreset preset = _reports.datePreset();
    _chips->setSelectedValue(QString::number(int(preset)));
    _changeDates->setVisible(preset == DatePreset::custom);
    _period->setText(QStringLiteral("Reporting Period: ") + _reports.dateRangeLabel());
}

void ReportDateFilterBar::choose(const QString& value) {
    const auto preset = DatePreset(value.toInt());
    // Pressing the chip of the current preset does nothing, so it causes no needless change. This
    // holds for the custom preset too: once it is in force, its range is edited through the
    // "Change Dates" button.
    if (preset == _reports.datePreset())
        return;
    if (preset == DatePreset::custom)
        pickCustomDateRange();
    else
        _reports.setDatePreset(preset);
}

void ReportDateFilterBar::pickCustomDateRange() {
    // The picker opens on the period now in force, whichever preset it came from, so the user
    // adjusts it instead of starting afresh. Only the dates are passed on, without the times of
    // day.
    const ReportDateRange range = _reports.activeDateRange();
    _picker->setRange(range.start.date(), range.end.date());
    _picker->open();
}

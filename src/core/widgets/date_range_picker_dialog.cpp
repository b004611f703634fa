/*
 * Shows two calendars side by side and keeps the end day from coming before the start day. The
 * widgets are made first, because the base dialog's constructor needs the content and buttons, and
 * a second constructor then wires them. The rule lives in the end calendar's minimum date, which
 * follows the start selection. The calendars themselves hold the period, and the label below
 * repeats it.
 */
#include "core/widgets/date_range_picker_dialog.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {
// The calendar's own size hint leaves out what the theme's table frame and type take, so its grid
// would cut the last week: it is as tall as its navigation bar and every row of its grid.
void fitWholeMonth(QCalendarWidget* calendar) {
    // Applies the style first, so that the font and frame measured below are the ones shown.
    calendar->ensurePolished();
    // Both are inner children of Qt's calendar; if either is not found, the calendar keeps its own
    // height.
    auto* grid = calendar->findChild<QTableView*>();
    const auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    if (!grid || !bar)
        return;
    // A row as tall as its day with a little room about it.
    const int row = qMax(grid->verticalHeader()->minimumSectionSize(), grid->fontMetrics().height() + 8);
    // For instance, a bar of 30, 7 rows of 24 and a frame of 1 give 30 + 168 + 2 = 200 pixels.
    calendar->setMinimumHeight(bar->sizeHint().height() + grid->model()->rowCount() * row +
                               2 * grid->frameWidth());
}
} // namespace

DateRangePickerDialog::Parts DateRangePickerDialog::Parts::make() {
    // Filled in field order; the nulls are set below, since those widgets take the new content as
    // their parent.
    Parts parts{new QWidget,
                nullptr,
                nullptr,
                nullptr,
                new QPushButton(QStringLiteral("Cancel")),
                new QPushButton(QStringLiteral("Apply"))};
    auto* grid = new QGridLayout(parts.content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    parts.start = new QCalendarWidget(parts.content);
    parts.end = new QCalendarWidget(parts.content);
    for (QCalendarWidget* calendar : {parts.start, parts.end}) {
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setFirstDayOfWeek(Qt::Monday);
        fitWholeMonth(calendar);
    }
    parts.picked = new QLabel(parts.content);
    parts.picked->setTextFormat(Qt::PlainText);
    grid->addWidget(new QLabel(QStringLiteral("Start date"), parts.content), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("End date"), parts.content), 0, 1);
    grid->addWidget(parts.start, 1, 0);
    grid->addWidget(parts.end, 1, 1);
    grid->addWidget(parts.picked, 2, 0, 1, 2);
    return parts;
}

DateRangePickerDialog::DateRangePickerDialog(const QString& helpText, const QDate& earliest,
                                             const QDate& latest, QWidget* parent)
    : DateRangePickerDialog(Parts::make(), helpText, earliest, latest, parent) {}

DateRangePickerDialog::DateRangePickerDialog(const Parts& parts, const QString& helpText,
                                             const QDate& earliest, const QDate& latest, QWidget* parent)
    : ResponsiveDialog(helpText, parts.content, {parts.cancel, parts.apply}, 640, parent),
      _start(parts.start), _end(parts.end), _picked(parts.picked), _apply(parts.apply),
      _cancel(parts.cancel) {
    setModal(true);
    _cancel->setProperty("variant", QStringLiteral("text"));
    // Keeps Cancel from becoming the default button when it gets the focus, so that role stays
    // with Apply.
    _cancel->setAutoDefault(false);
    _apply->setDefault(true);
    for (QCalendarWidget* calendar : {_start, _end})
        calendar->setDateRange(earliest, latest);
    connect(_start, &QCalendarWidget::selectionChanged, this, [this] {
        // Raising the minimum also moves an earlier end day: with 10 to 20 March, picking 25 March
        // as the start moves the end to 25 March.
        _end->setMinimumDate(_start->selectedDate());
        showPicked();
    });
    connect(_end, &QCalendarWidget::selectionChanged, this, &DateRangePickerDialog::showPicked);
    connect(_apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DateRangePickerDialog::setRange(const QDate& start, const QDate& end) {
    // Lifts the limit left by the previous range before the new days are selected.
    _end->setMinimumDate(_start->minimumDate());
    _start->setSelectedDate(start);
    // Compared with the day the calendar took, which may differ from the argument at the bounds.
    // Start 10 May with end 3 May gives 10 May for both.
    _end->setSelectedDate(end < _start->selectedDate() ? _start->selectedDate() : end);
    // Needed even though the start's handler does the same: an unchanged start day sends no
    // signal, and the limit was lifted above.
    _end->setMinimumDate(_start->selectedDate());
    // Selecting the days already selected sends no signal, so the label is filled here too.
    showPicked();
}

QDate DateRangePickerDialog::start() const {
    // Read live from the calendar, so it follows clicks made before Apply; the dialog's result
    // tells whether the period was accepted.
    return _start->selectedDate();
}

QDate DateRangePickerDialog::end() const {
    return _end->selectedDate();
}

void DateRangePickerDialog::showPicked() {
    _picked->setText(start().toString(QStringLiteral("dd MMM yyyy")) + QStringLiteral(" – ") +
                     end().toString(QStringLiteral("dd MMM yyyy")));
}

/*
 * Fills a list with the report catalogue, a heading per group followed by its reports, and turns a
 * chosen row into a selection in the provider. The list is built once in the constructor, and each
 * report row stores its id as item data. Activation reads that id back to select the report, and
 * refresh() compares it to find the row to mark.
 */
#include "features/reports/presentation/widgets/report_picker_sheet.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "features/reports/presentation/providers/report_group.h"
#include "features/reports/presentation/providers/reports_provider.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr int kIdRole = Qt::UserRole + 1;
}

ReportPickerSheet::ReportPickerSheet(ReportsProvider& reports, QWidget* parent)
    : Sheet(parent), _reports(reports), _list(new QListWidget(this)) {
    const AppTheme theme = AppTheme::current();
    auto* title = new QLabel(QStringLiteral("Select a Report"), this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme.textStyle(AppTheme::TextRole::titleMedium).font());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setIconSize(QSize(22, 22));
    _list->setWordWrap(false);
    _list->setTextElideMode(Qt::ElideRight);

    const QColor iconColor = theme.color(AppTheme::ColorRole::primaryText);
    for (const ReportGroup& group : ReportGroup::catalogue()) {
        auto* heading = new QListWidgetItem(group.name.toUpper(), _list);
        // Without flags a heading can be neither selected nor activated like a report row.
        heading->setFlags(Qt::NoItemFlags);
        heading->setFont(theme.textStyle(AppTheme::TextRole::labelSmall).font());
        for (const ReportItem& item : group.items) {
            auto* row = new QListWidgetItem(AppIcons::icon(item.icon, iconColor, 22),
                                            item.title + QLatin1Char('\n') + item.description, _list);
            row->setData(kIdRole, item.id);
        }
    }

    contentLayout()->addWidget(title);
    contentLayout()->addWidget(divider);
    contentLayout()->addWidget(_list, 1);
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QString id = item->data(kIdRole).toString();
        // Headings store no id, so they yield an empty string here and the sheet stays open.
        if (id.isEmpty())
            return;
        // The sheet is closed before the report is selected, so whatever the selection sets off
        // runs after the sheet has been accepted.
        accept();
        _reports.selectReport(id);
    });
    // What activates an item depends on the platform and is often a double click or Enter; passing
    // clicks on makes a single click choose as well.
    connect(_list, &QListWidget::itemClicked, _list, &QListWidget::itemActivated);
}

void ReportPickerSheet::refresh() {
    for (int i = 0; i < _list->count(); ++i) {
        QListWidgetItem* item = _list->item(i);
        // Setting the current item does not activate it, so marking the row neither closes the
        // sheet nor selects the report again. If no row has the id, the current row stays as it
        // was.
        if (item->data(kIdRole).toString() == _reports.selectedReportId())
            _list->setCurrentItem(item);
    }
}

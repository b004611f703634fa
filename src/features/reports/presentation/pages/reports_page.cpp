/*
 * Lays out the reports screen and keeps it in step with ReportsProvider. The constructor builds
 * both headers, the filter bar and the report views once; afterwards the provider's changed signal
 * runs refresh(), which rewrites the header texts, brings the selected report's view to the front
 * and refreshes that view. Clicks go the other way: the refresh buttons start a load in the
 * provider, the export buttons run handleExportCsv(), and the picker field opens the sheet. Which
 * header shows depends on the page's width, through resizeEvent() and applyWidth().
 */
#include "features/reports/presentation/pages/reports_page.h"

#include "core/providers/business_data_hub.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/chip.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/snack_bar.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/reports/presentation/widgets/document_summary_view.h"
#include "features/reports/presentation/widgets/gst_summary_view.h"
#include "features/reports/presentation/widgets/gstr1_report_view.h"
#include "features/reports/presentation/widgets/gstr3b_report_view.h"
#include "features/reports/presentation/widgets/non_gst_report_placeholder.h"
#include "features/reports/presentation/widgets/report_date_filter_bar.h"
#include "features/reports/presentation/widgets/report_picker_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The button carries no text, so the tooltip is its wording. The icon takes the colour of the
// theme that is current at the call.
QPushButton* iconButton(const QString& icon, const QString& tooltip, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setIcon(AppIcons::icon(icon, AppTheme::current().color(AppTheme::ColorRole::primaryText), 20));
    button->setToolTip(tooltip);
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setFixedSize(40, 40);
    return button;
}
} // namespace

// The provider is bound before the body runs, because the header builders connect to it and the
// views receive it.
ReportsPage::ReportsPage(QWidget* parent)
    : QWidget(parent), _reports(StateHolderRegistry::current().get<ReportsProvider>()) {
    NavigationProvider& navigation = StateHolderRegistry::current().get<NavigationProvider>();
    _wideHeader = buildWideHeader();
    _narrowHeader = buildNarrowHeader();
    _filterBar = new ReportDateFilterBar(_reports, this);
    _views = new QStackedWidget(this);
    _summary = new GstSummaryView(_reports, _views);
    _gstr1 = new Gstr1ReportView(_reports, _views);
    _gstr3b = new Gstr3bReportView(_reports, _views);
    _documents = new DocumentSummaryView(_reports, _views);
    _placeholder = new NonGstReportPlaceholder(_reports, navigation, _views);
    // The casts give the braced list one element type; from pointers to different classes the loop
    // could not deduce it.
    for (QWidget* view :
         {static_cast<QWidget*>(_summary), static_cast<QWidget*>(_gstr1), static_cast<QWidget*>(_gstr3b),
          static_cast<QWidget*>(_documents), static_cast<QWidget*>(_placeholder)})
        _views->addWidget(view);
    _picker = new ReportPickerSheet(_reports, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 0);
    layout->setSpacing(12);
    layout->addWidget(_wideHeader);
    layout->addWidget(_narrowHeader);
    layout->addWidget(_filterBar);
    // The views alone have a stretch factor, so spare height goes to them and not to the headers
    // or the bar.
    layout->addWidget(_views, 1);
    // This matches _wide, which starts as true. applyWidth() returns early while the mode is
    // unchanged, so a first width of 768 or more would not hide the narrow header.
    _narrowHeader->hide();

    connect(&_reports, &ReportsProvider::changed, this, &ReportsPage::refresh);
    // A period's figures take a while to add up: read again on show only after a bill was written.
    BusinessDataHub::instance().showsHolder(this, &_reports);
    // The provider may have emitted its signals before this page was connected, so the first fill
    // is made by hand.
    refresh();
}

// Builds the header with empty texts, which refresh() fills in. The title has the stretch in its
// row, so the chip keeps its own width at the end.
QWidget* ReportsPage::buildWideHeader() {
    const AppTheme theme = AppTheme::current();
    auto* header = new QWidget(this);
    _wideIcon = AppIcons::label(QStringLiteral("pie_chart"), 28,
                                theme.color(AppTheme::ColorRole::primaryText), header);
    _title = new ElidedLabel(QString(), header);
    _title->setFont(theme.textStyle(AppTheme::TextRole::headlineSmall).font());
    _groupChip = new Chip(QString(), theme.color(AppTheme::ColorRole::primaryText), header);
    _description = new ElidedLabel(QString(), header);
    _description->setForegroundRole(QPalette::PlaceholderText);
    _wideExport = new QPushButton(
        AppIcons::icon(QStringLiteral("download"), theme.color(AppTheme::ColorRole::primaryText), 18),
        QStringLiteral("Export CSV"), header);
    _wideExport->setProperty("variant", QStringLiteral("outlined"));
    _wideRefresh = iconButton(QStringLiteral("refresh"), QStringLiteral("Refresh Report"), header);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(_title, 1);
    titleRow->addWidget(_groupChip);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addLayout(titleRow);
    texts->addWidget(_description);
    auto* row = new QHBoxLayout(header);
    // The outer margins belong to the page's layout, where applyWidth() changes them; the header
    // adds none of its own.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(_wideIcon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(_wideExport);
    row->addWidget(_wideRefresh);

    connect(_wideExport, &QPushButton::clicked, this, &ReportsPage::handleExportCsv);
    connect(_wideRefresh, &QPushButton::clicked, &_reports, &ReportsProvider::loadActiveReport);
    return header;
}

// The picker field is a single push button with the icon, the group, the title and an arrow laid
// out inside it. As the button's own text stays empty, refresh() writes to those labels instead.
QWidget* ReportsPage::buildNarrowHeader() {
    const AppTheme theme = AppTheme::current();
    auto* header = new QWidget(this);
    _pickerField = new QPushButton(header);
    _pickerField->setObjectName(QStringLiteral("report_picker_field"));
    _pickerField->setProperty("variant", QStringLiteral("outlined"));
    _pickerField->setMinimumHeight(52);
    _pickerIcon = AppIcons::label(QStringLiteral("pie_chart"), 22,
                                  theme.color(AppTheme::ColorRole::primaryText), _pickerField);
    _pickerGroup = new QLabel(_pickerField);
    _pickerGroup->setTextFormat(Qt::PlainText);
    _pickerGroup->setFont(theme.textStyle(AppTheme::TextRole::labelSmall).font());
    _pickerTitle = new ElidedLabel(QString(), _pickerField);
    _pickerTitle->setFont(theme.textStyle(AppTheme::TextRole::titleSmall).font());
    // The labels cover most of the button. With this attribute mouse events pass them by and reach
    // the button, so the whole field reacts as one.
    for (QWidget* part : {static_cast<QWidget*>(_pickerIcon), static_cast<QWidget*>(_pickerGroup),
                          static_cast<QWidget*>(_pickerTitle)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(_pickerGroup);
    texts->addWidget(_pickerTitle);
    auto* field = new QHBoxLayout(_pickerField);
    field->setContentsMargins(12, 4, 12, 4);
    field->addWidget(_pickerIcon);
    field->addLayout(texts, 1);
    auto* arrow = AppIcons::label(QStringLiteral("arrow_drop_down"), 24,
                                  theme.color(AppTheme::ColorRole::onSurface), _pickerField);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->addWidget(arrow);

    _narrowExport = iconButton(QStringLiteral("download"), QStringLiteral("Export CSV"), header);
    _narrowRefresh = iconButton(QStringLiteral("refresh"), QStringLiteral("Refresh"), header);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(_pickerField, 1);
    row->addWidget(_narrowExport);
    row->addWidget(_narrowRefresh);

    connect(_pickerField, &QPushButton::clicked, this, &ReportsPage::showReportPicker);
    connect(_narrowExport, &QPushButton::clicked, this, &ReportsPage::handleExportCsv);
    connect(_narrowRefresh, &QPushButton::clicked, &_reports, &ReportsProvider::loadActiveReport);
    return header;
}

// Each header has its own export button, and the one in the header now showing is returned. The
// answer changes when applyWidth() switches the mode, so a caller should ask again after a resize.
QPushButton* ReportsPage::exportButton() const {
    return _wide ? _wideExport : _narrowExport;
}

QPushButton* ReportsPage::refreshButton() const {
    return _wide ? _wideRefresh : _narrowRefresh;
}

QWidget* ReportsPage::currentView() const {
    return _views->currentWidget();
}

void ReportsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

// A width of 768 is wide and 767 is narrow. Work is done just when that limit is crossed, so
// dragging the window's edge does not set the layout again at each step.
void ReportsPage::applyWidth(int width) {
    const bool wide = width >= wideWidth;
    if (wide == _wide)
        return;
    _wide = wide;
    _wideHeader->setVisible(wide);
    _narrowHeader->setVisible(!wide);
    // Wide gives 24 at the sides and 20 above, narrow gives 12 for both. The bottom stays 0 in
    // either mode, so the views reach the page's lower edge.
    const int margin = wide ? 24 : 12;
    layout()->setContentsMargins(margin, wide ? 20 : 12, margin, 0);
}

// Runs at least twice for a load, at its start and at its end or failure, so it rewrites existing
// widgets and builds none. It must not start a load itself: loadActiveReport() emits changed,
// which would lead straight back here.
void ReportsPage::refresh() {
    const ReportItem& item = _reports.currentReportItem();
    _wideIcon->setText(item.icon);
    _title->setFullText(item.title);
    _groupChip->setLabel(item.group);
    _description->setFullText(item.description);
    _pickerIcon->setText(item.icon);
    _pickerGroup->setText(item.group.toUpper());
    _pickerTitle->setFullText(item.title);
    _filterBar->refresh();

    const QString& id = _reports.selectedReportId();
    // The placeholder is the fallback: an id such as "low_stock" matches none of the four below
    // and keeps it.
    QWidget* view = _placeholder;
    if (id == QStringLiteral("gst_summary"))
        view = _summary;
    else if (id == QStringLiteral("gstr1"))
        view = _gstr1;
    else if (id == QStringLiteral("gstr3b"))
        view = _gstr3b;
    else if (id == QStringLiteral("document_summary"))
        view = _documents;
    // The views left behind are not refreshed. They catch up when their report is chosen again,
    // since that choice emits changed and comes through here.
    _views->setCurrentWidget(view);
    if (view == _summary)
        _summary->refresh();
    else if (view == _gstr1)
        _gstr1->refresh();
    else if (view == _gstr3b)
        _gstr3b->refresh();
    else if (view == _documents)
        _documents->refresh();
    else
        _placeholder->refresh();

    // A load runs on this thread and can take a while on a busy year: the loading state is on
    // screen before it starts.
    if (_reports.isLoading() && isVisible())
        repaint();
}

// The export runs to its end on this thread, between a first message and one for its outcome. The
// view is taken once, so both messages go to the same widget.
void ReportsPage::handleExportCsv() {
    // The messages are the shown report's: they leave when another report is chosen.
    QWidget* view = _views->currentWidget();
    SnackBar::enqueue(view, {QStringLiteral("Generating CSV export..."), SnackBar::Kind::info, 1000, {}});
    const ReportCsvExportResult result = _reports.exportCurrentReportToCsv();
    // The page may have been hidden by the time the export returns; the outcome is then not
    // announced.
    if (!isVisible())
        return;
    // A success stays until it is closed, while a failure is given a limited time.
    if (result.success)
        SnackBar::enqueue(
            view, {result.message, SnackBar::Kind::success, SnackBar::untilClosed, QStringLiteral("OK")});
    else
        SnackBar::enqueue(view, {result.message, SnackBar::Kind::failure, 4000, {}});
}

void ReportsPage::showReportPicker() {
    // The sheet is built once with the page, so it is brought up to date before each opening.
    _picker->refresh();
    _picker->open();
}

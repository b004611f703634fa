/*
 * Shows a period's GST position as four figure cards, a headline and a table by tax component. The
 * constructor creates the widgets with zero or no figures, and refresh() fills them all from the
 * one GstSummaryData the provider holds. Wording and colour of the headline and of the
 * lines-awaited notice come from GstHeadline, the table from ReportTables. A refresh request from
 * the state stack starts a provider load; the new figures appear when refresh() is called again.
 */
#include "features/reports/presentation/widgets/gst_summary_view.h"

#include "core/models/gst_summary_data.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/kpi_grid.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/wrap_row.h"
#include "features/reports/presentation/models/report_tables.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/reports/presentation/widgets/gst_headline.h"
#include "features/reports/presentation/widgets/report_state_stack.h"
#include "features/reports/presentation/widgets/report_table_view.h"

#include <QLabel>
#include <QVBoxLayout>

GstSummaryView::GstSummaryView(ReportsProvider& reports, QWidget* parent)
    : QWidget(parent), _reports(reports),
      _states(new ReportStateStack(QStringLiteral("Calculating GST Summary..."), QStringLiteral("pie_chart"),
                                   QStringLiteral("No GST Data Available"),
                                   QStringLiteral("No sales or purchases recorded for the selected period."),
                                   this)),
      _headline(new NoticeBox(NoticeBox::TextStyle::headline)),
      _table(new ReportTableView(ReportTableView::Height::fitRows)), _linesAwaited(new NoticeBox) {
    auto* grid = new KpiGrid(GstHeadline::kpiPolicy());
    // The order of this list is a contract with refresh(), which assigns its values to the cards
    // by position.
    const struct {
        const char* title;
        const char* subtitle;
        const char* icon;
        QRgb accent;
    } cards[] = {
        {"Taxable Sales", "Outward supplies", "trending_up", 0xFF1976D2},
        {"Taxable Purchases", "Inward procurement", "shopping_bag", 0xFF7B1FA2},
        {"Output GST", "Tax collected on sales", "outbox", 0xFFF57C00},
        {"Eligible ITC", "Input tax credit", "input", 0xFF00897B},
    };
    // Cards start at a zero amount and are kept in _cards as well as in the grid, so that
    // refresh() can reach them by index.
    for (const auto& c : cards) {
        auto* card = new KpiCard(QString::fromUtf8(c.title), GstHeadline::rupees(0),
                                 QString::fromUtf8(c.icon), QColor(c.accent), QString::fromUtf8(c.subtitle));
        grid->addCard(card);
        _cards.append(card);
    }

    auto* tableCard = new QFrame;
    tableCard->setProperty("card", true);
    auto* heading = new QLabel(QStringLiteral("Component-Wise Tax & ITC Breakdown"));
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = AppTheme::current().textStyle(AppTheme::TextRole::titleSmall).font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto* note = new QLabel(QStringLiteral("All amounts in INR (₹)"));
    note->setTextFormat(Qt::PlainText);
    note->setForegroundRole(QPalette::PlaceholderText);
    auto* headingRow = new WrapRow(16, 4);
    headingRow->addWidget(heading);
    headingRow->addWidget(note);
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;")
                               .arg(AppTheme::css(AppTheme::current().color(AppTheme::ColorRole::divider))));
    auto* cardLayout = new QVBoxLayout(tableCard);
    // No side margins, so that the divider and the table run the full width of the card; the
    // heading gets its own 16 pixels from headingBox below.
    cardLayout->setContentsMargins(0, 12, 0, 0);
    cardLayout->setSpacing(8);
    auto* headingBox = new QVBoxLayout;
    headingBox->setContentsMargins(16, 0, 16, 0);
    headingBox->addWidget(headingRow);
    cardLayout->addLayout(headingBox);
    cardLayout->addWidget(divider);
    cardLayout->addWidget(_table);

    QVBoxLayout* column = _states->contentColumn();
    // Placed above the cards, so a reader learns that documents are left out before reading the
    // amounts.
    column->addWidget(_linesAwaited);
    column->addWidget(grid);
    column->addWidget(_headline);
    column->addWidget(tableCard);
    column->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_states);
    connect(_states, &ReportStateStack::refreshRequested, &_reports, &ReportsProvider::loadActiveReport);
}

void GstSummaryView::refresh() {
    // A running load or an error takes precedence over the stored summary, which the provider
    // keeps from the last successful load.
    if (_reports.isLoading())
        return _states->showLoading();
    if (_reports.errorMessage())
        return _states->showError(*_reports.errorMessage());
    // Only an unset summary counts as empty. One whose amounts are all zero still shows its cards
    // and table.
    if (!_reports.gstSummaryData())
        return _states->showEmpty();
    const GstSummaryData& d = *_reports.gstSummaryData();
    GstHeadline::showLinesAwaited(*_linesAwaited, _reports.linesAwaited());
    // In card order: taxable sales, taxable purchases, output GST, eligible ITC. The loop runs
    // over the cards, so a fifth card needs a fifth value here or the read goes past the end of
    // the array.
    const double values[] = {d.outwardTaxableValue, d.itcTaxableValue, d.totalOutputTax, d.totalItc};
    for (int i = 0; i < _cards.size(); ++i)
        _cards[i]->setValue(GstHeadline::rupees(values[i]));
    // The net total affects the headline only when there is neither cash payable nor closing
    // credit.
    GstHeadline::apply(*_headline, GstHeadline::summary(d.totalCashPayable, d.totalClosingItc, d.netTotal));
    // Built in two steps: the full summary table from the figures first, then the component table
    // derived from it, so both rest on the same rows.
    _table->setTable(ReportTables::gstSummaryComponents(ReportTables::gstSummary(d)));
    _states->showContent();
}

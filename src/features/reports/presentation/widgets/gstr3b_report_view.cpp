/*
 * Lays out a tax return as a scrolling column of notices and three titled tables, and fills it
 * from the provider's summary. The constructor builds the widgets once and hangs them on the
 * content column of the state stack. After that refresh() picks which page of the stack shows and
 * rewrites the figures. A pull to refresh goes the other way: the stack's signal asks the provider
 * to load, and the result appears here when refresh() is next called.
 */
#include "features/reports/presentation/widgets/gstr3b_report_view.h"

#include "core/services/gst_tax_liability_summary.h"
#include "core/theme/app_theme.h"
#include "core/widgets/notice_box.h"
#include "features/reports/presentation/models/report_tables.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/reports/presentation/widgets/gst_headline.h"
#include "features/reports/presentation/widgets/report_state_stack.h"
#include "features/reports/presentation/widgets/report_table_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// A numbered section: its title over a dimmed subtitle, then its table in a card.
void addSection(QVBoxLayout* column, const QString& title, const QString& subtitle, ReportTableView* table) {
    // None of these widgets is given a parent here. The card takes the table through its layout,
    // and the heading, hint and card get their parent when the section is added to the column
    // below. That works because the column is already the layout of a widget, which must stay so
    // for Qt to own and delete them.
    auto* heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    QFont font = AppTheme::current().textStyle(AppTheme::TextRole::titleSmall).font();
    font.setBold(true);
    heading->setFont(font);
    auto* hint = new QLabel(subtitle);
    hint->setTextFormat(Qt::PlainText);
    hint->setForegroundRole(QPalette::PlaceholderText);
    auto* card = new QFrame;
    card->setProperty("card", true);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(table);
    auto* section = new QVBoxLayout;
    section->setSpacing(4);
    section->addWidget(heading);
    section->addWidget(hint);
    section->addSpacing(4);
    section->addWidget(card);
    column->addLayout(section);
}
} // namespace

// The constructor does not fill in figures: the stack starts on its content page, so refresh() has
// to run before the tables and notices hold anything.
Gstr3bReportView::Gstr3bReportView(ReportsProvider& reports, QWidget* parent)
    : QWidget(parent), _reports(reports),
      _states(new ReportStateStack(QStringLiteral("Compiling GSTR-3B Summary Return..."),
                                   QStringLiteral("account_balance"), QStringLiteral("No GSTR-3B Data Found"),
                                   QStringLiteral("No transactions found for the selected period."), this)),
      _headline(new NoticeBox(NoticeBox::TextStyle::headline)),
      _outward(new ReportTableView(ReportTableView::Height::fitRows)),
      _credit(new ReportTableView(ReportTableView::Height::fitRows)),
      _payment(new ReportTableView(ReportTableView::Height::fitRows)), _closing(new NoticeBox),
      _linesAwaited(new NoticeBox) {
    _closing->setAccent(QColor(0xFF388E3C));
    _closing->setIcon(QStringLiteral("account_balance_wallet"));
    QVBoxLayout* column = _states->contentColumn();
    // The order of the calls from here on is the order on screen, so the notice of documents left
    // out stands above the figures it qualifies.
    column->addWidget(_linesAwaited);
    column->addWidget(_headline);
    addSection(column, QStringLiteral("3.1 Outward Supplies (Output Tax Liability)"),
               QStringLiteral("Turnover and taxes payable on sales"), _outward);
    addSection(column, QStringLiteral("4. Eligible Input Tax Credit (ITC)"),
               QStringLiteral("Input tax credit from purchase invoices"), _credit);
    addSection(column, QStringLiteral("6.1 Payment of Tax (Net Payable in Cash)"),
               QStringLiteral("Tax payable after offsetting eligible Input Tax Credit"), _payment);
    column->addWidget(_closing);
    column->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_states);
    connect(_states, &ReportStateStack::refreshRequested, &_reports, &ReportsProvider::loadActiveReport);
}

void Gstr3bReportView::refresh() {
    // The checks run in order of precedence: loading hides an error, and an error hides a summary.
    // Each early return leaves the tables as they were, since their page is not the one shown.
    if (_reports.isLoading())
        return _states->showLoading();
    if (_reports.errorMessage())
        return _states->showError(*_reports.errorMessage());
    if (!_reports.taxLiabilitySummary())
        return _states->showEmpty();
    // The summary was checked just above, so it can be read here. This is a reference into the
    // provider, so nothing below may make the provider replace it before the method ends.
    const GstTaxLiabilitySummary& s = *_reports.taxLiabilitySummary();
    GstHeadline::showLinesAwaited(*_linesAwaited, _reports.linesAwaited());
    GstHeadline::apply(*_headline, GstHeadline::gstr3b(s.totalCashPayable, s.totalClosingItc, s.netTotal));
    // All three sections are cut from this one table, so a change to how it is built reaches each
    // of them.
    const ReportTable exported = ReportTables::gstr3b(s, _reports.gstr3bOutwardTaxable());
    _outward->setTable(ReportTables::gstr3bOutward(exported));
    _credit->setTable(ReportTables::gstr3bCredit(exported));
    _payment->setTable(ReportTables::gstr3bPayment(exported));
    // The notice shows only for a total above zero. With a total of 500 made up of 200, 200, 100
    // and 0, it appears and lists all four parts, the zero cess included; with 0 it is hidden,
    // though its text is still set. The total comes from the summary and is not added up from the
    // parts here.
    _closing->setVisible(s.totalClosingItc > 0);
    _closing->setText(QStringLiteral("Closing ITC Carried Forward to Next Period: ") +
                      GstHeadline::rupees(s.totalClosingItc) + QStringLiteral(" (CGST: ") +
                      GstHeadline::rupees(s.closingItcCgst) + QStringLiteral(", SGST: ") +
                      GstHeadline::rupees(s.closingItcSgst) + QStringLiteral(", IGST: ") +
                      GstHeadline::rupees(s.closingItcIgst) + QStringLiteral(", Cess: ") +
                      GstHeadline::rupees(s.closingItcCess) + QStringLiteral(")"));
    _states->showContent();
}

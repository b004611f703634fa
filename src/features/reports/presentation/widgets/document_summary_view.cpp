/*
 * Builds the documents-issued report once in the constructor and refills it from the provider on
 * each refresh(). The constructor lays out a header with three count badges above a table, and
 * refresh() picks the loading, error, empty or content state before it touches either. The badge
 * totals are summed here from the provider's rows, while the table comes from ReportTables and
 * gets its own TOTAL row. The view holds no figures beyond what its widgets show, and it does not
 * listen to the provider's changed() signal, so its owner calls refresh().
 */
#include "features/reports/presentation/widgets/document_summary_view.h"

#include "core/models/gst_document_summary_row.h"
#include "core/theme/app_theme.h"
#include "core/widgets/wrap_row.h"
#include "features/reports/presentation/models/report_tables.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/reports/presentation/widgets/report_state_stack.h"
#include "features/reports/presentation/widgets/report_table_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// A small caption over a count in the badge's colour.
QWidget* countBadge(const QString& caption, const QColor& color, QLabel*& count) {
    // The object name ties the style sheet below to this frame. A rule without the selector would
    // cascade to both labels inside and give them the background and rounded corners too.
    auto* badge = new QFrame;
    badge->setObjectName(QStringLiteral("count_badge"));
    badge->setStyleSheet(QStringLiteral("#count_badge { background: %1; border-radius: 8px; }")
                             .arg(AppTheme::css(color, 0.1)));
    auto* column = new QVBoxLayout(badge);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(0);
    auto* title = new QLabel(caption, badge);
    title->setTextFormat(Qt::PlainText);
    title->setFont(AppTheme::current().textStyle(AppTheme::TextRole::labelSmall).font());
    // Handed back through the reference parameter, so the caller keeps the label whose number
    // changes. It has no text until refresh() sets one.
    count = new QLabel(badge);
    count->setTextFormat(Qt::PlainText);
    QFont font = AppTheme::current().textStyle(AppTheme::TextRole::titleMedium).font();
    font.setBold(true);
    count->setFont(font);
    count->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(color)));
    column->addWidget(title);
    column->addWidget(count);
    return badge;
}
} // namespace

// Matching ignores case, so "sales" and "SALES" give the same label.
QString DocumentSummaryView::formatDocType(const QString& documentType) {
    const QString type = documentType.toUpper();
    if (type == QStringLiteral("TAX_INVOICE") || type == QStringLiteral("SALES"))
        return QStringLiteral("Invoices for outward supply");
    if (type == QStringLiteral("CREDIT_NOTE") || type == QStringLiteral("SALES_RETURN"))
        return QStringLiteral("Credit Notes for sales returns");
    if (type == QStringLiteral("DEBIT_NOTE"))
        return QStringLiteral("Debit Notes");
    if (type == QStringLiteral("DELIVERY_CHALLAN"))
        return QStringLiteral("Delivery Challans");
    // Returns the argument rather than its upper-case copy, so "Proforma" stays "Proforma".
    return documentType;
}

// The provider is held by reference and must outlive the view. The table starts without a parent
// and gets one when its card's layout is installed and filled.
DocumentSummaryView::DocumentSummaryView(ReportsProvider& reports, QWidget* parent)
    : QWidget(parent), _reports(reports),
      _states(
          new ReportStateStack(QStringLiteral("Loading GST Document Summary..."),
                               QStringLiteral("format_list_numbered"), QStringLiteral("No Documents Found"),
                               QStringLiteral("No invoices or credit notes recorded in this period."), this)),
      _table(new ReportTableView(ReportTableView::Height::fitRows)) {
    auto* header = new QFrame;
    header->setProperty("card", true);
    auto* title = new QLabel(QStringLiteral("GST Table 13: Documents Issued"), header);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = AppTheme::current().textStyle(AppTheme::TextRole::titleMedium).font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* subtitle =
        new QLabel(QStringLiteral("Continuous sequence tracking for statutory compliance"), header);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    // These three calls are what set the badge pointers, which the initialiser list leaves out;
    // refresh() writes through them without a null check.
    badges->addWidget(countBadge(QStringLiteral("Total Issued"), QColor(0xFF1976D2), _issued));
    badges->addWidget(countBadge(QStringLiteral("Cancelled"), QColor(0xFFD32F2F), _cancelled));
    badges->addWidget(countBadge(QStringLiteral("Net Active"), QColor(0xFF388E3C), _net));
    auto* headerRow = new WrapRow(16, 8, header);
    // Each group gets a widget of its own, so the row handles the title with its subtitle as one
    // item and the three badges as another, and wrapping cannot split a group.
    auto* textBox = new QWidget;
    textBox->setLayout(texts);
    auto* badgeBox = new QWidget;
    badgeBox->setLayout(badges);
    headerRow->addWidget(textBox);
    headerRow->addWidget(badgeBox);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 12, 16, 12);
    headerLayout->addWidget(headerRow);

    auto* card = new QFrame;
    card->setProperty("card", true);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(_table);

    _states->contentColumn()->addWidget(header);
    _states->contentColumn()->addWidget(card);
    // Takes up the spare height, so the header and the table stay at the top when there are few
    // rows.
    _states->contentColumn()->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_states);
    // A refresh request goes to the provider, not to refresh(), which would only show the figures
    // already loaded.
    connect(_states, &ReportStateStack::refreshRequested, &_reports, &ReportsProvider::loadActiveReport);
}

void DocumentSummaryView::refresh() {
    // Loading and error are tested before the rows because the provider keeps its last figures
    // during a load and after a failed one. Testing the rows first would show old figures as if
    // they answered the current request.
    if (_reports.isLoading())
        return _states->showLoading();
    if (_reports.errorMessage())
        return _states->showError(*_reports.errorMessage());
    const QList<GstDocumentSummaryRow>& rows = _reports.documentSummaryRows();
    if (rows.isEmpty())
        return _states->showEmpty();
    QStringList labels;
    qint64 issued = 0, cancelled = 0, net = 0;
    for (const GstDocumentSummaryRow& row : rows) {
        // One label per row in the provider's order, to match the row indexes handed to slice()
        // below.
        labels.append(formatDocType(row.documentType));
        issued += row.totalIssued;
        cancelled += row.cancelledCount;
        net += row.netIssued();
    }
    const ReportTable exported = ReportTables::documents(rows);
    // Lists every row index, so three rows give 0, 1, 2: the slice narrows the columns and keeps
    // all rows. Column 0 is left out of the column list, and the readable labels are passed along
    // with it.
    QList<int> all;
    for (int i = 0; i < exported.rows.size(); ++i)
        all.append(i);
    _table->setTable(
        exported.slice(all, {1, 2, 3, 4, 5, 6}, {}, labels).withTotalRow(QStringLiteral("TOTAL")));
    _issued->setText(QString::number(issued));
    _cancelled->setText(QString::number(cancelled));
    _net->setText(QString::number(net));
    // Comes after the badges and the table are filled. The early returns above leave both as they
    // were last set.
    _states->showContent();
}

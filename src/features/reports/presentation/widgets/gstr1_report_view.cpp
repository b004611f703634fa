/*
 * Shows the seven GSTR-1 tables behind a strip of tabs, with a banner of sums above the chosen
 * table and an empty page for each tab. The provider owns the selected tab and the rows;
 * tabSpecs() says for each tab which columns to sum and what to print. A press on the strip only
 * stores the index in the provider, and refresh() then brings strip, banner and page in line with
 * it. The specs, the provider's tab constants and the pages of the stack share one order, so a new
 * tab has to be added to all of them at the same position.
 */
#include "features/reports/presentation/widgets/gstr1_report_view.h"

#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/pull_to_refresh_area.h"
#include "core/widgets/segmented_toggle.h"
#include "core/widgets/wrap_row.h"
#include "features/reports/presentation/models/report_table.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/reports/presentation/widgets/gst_headline.h"
#include "features/reports/presentation/widgets/report_state_stack.h"
#include "features/reports/presentation/widgets/report_table_view.h"

#include <QLabel>
#include <QPair>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// What a tab shows: its strip label, its banner caption, the columns its banner sums, and its empty
// state. A table of documents by rate (B2B, credit notes) names each document by its number and the
// date after it: the banner counts documents, and sums a document's value once. The banner's three
// figures are taxable value, tax and total unless a tab names its own.
struct Tab {
    QString label;
    QString caption;
    // Zero-based, like the other column numbers here, and counted in the rows that
    // ReportsProvider::gstr1Table() returns. A column moved there must be moved here too, or the
    // banner sums the wrong figures.
    int taxableColumn;
    QList<int> taxColumns;
    // Summed once per document when documentColumn is set, and over all rows otherwise.
    int totalColumn;
    // The column of the document's number, with its date expected in the next one: credit notes
    // use 1, so the date is read from column 2. A value of -1 marks a table whose rows are not
    // documents.
    int documentColumn;
    QString emptyIcon;
    QString emptyTitle;
    QString emptyHint;
    // The default lets a tab leave this last member out of its initialiser. The nil-rated tab
    // replaces it, because its three sums are nil-rated, exempted and non-GST amounts instead of
    // taxable, tax and total.
    QStringList figureTitles{QStringLiteral("Taxable: "), QStringLiteral("Tax: "), QStringLiteral("Total: ")};
};

// Columns as the tables of ReportTables lay them out; cess is part of every tax sum.
const QList<Tab>& tabSpecs() {
    // Indexed directly by the provider's tab constants, so the entries must stay in the order 0 to
    // 6. The list is built once and lives on, which lets tabOf() hand out references into it.
    static const QList<Tab> list{
        {QStringLiteral("B2B Invoices"),
         QStringLiteral("Total B2B Invoices: "),
         5,
         {7, 8, 9, 10},
         11,
         0,
         QStringLiteral("business"),
         QStringLiteral("No B2B Invoices Found"),
         QStringLiteral("No sales to registered customers with GSTIN recorded in this period.")},
        {QStringLiteral("B2C Large"),
         QStringLiteral("Total B2C Large Invoices: "),
         5,
         {6, 7},
         2,
         0,
         QStringLiteral("local_shipping"),
         QStringLiteral("No B2C Large Invoices Found"),
         QStringLiteral("No inter-state invoices to unregistered buyers above ₹1,00,000 (₹2,50,000 before "
                        "1 August 2024) recorded in this period.")},
        {QStringLiteral("B2C Summary"),
         QStringLiteral("Total B2C Categories: "),
         5,
         {6, 7, 8, 9},
         10,
         -1,
         QStringLiteral("people_outline"),
         QStringLiteral("No B2C Supplies Found"),
         QStringLiteral("No sales to retail or unregistered consumers recorded in this period.")},
        {QStringLiteral("HSN Summary"),
         QStringLiteral("Total HSN Groups: "),
         4,
         {6, 7, 8, 9},
         10,
         -1,
         QStringLiteral("format_list_bulleted"),
         QStringLiteral("No HSN Data Found"),
         QStringLiteral("No line item transactions with HSN recorded in this period.")},
        {QStringLiteral("Rate-Wise"),
         QStringLiteral("Total Tax Slabs: "),
         1,
         {6},
         7,
         -1,
         QStringLiteral("percent"),
         QStringLiteral("No Rate Summary Data Found"),
         QStringLiteral("No sales recorded in this period.")},
        {QStringLiteral("Credit Notes"),
         QStringLiteral("Total Credit Notes: "),
         7,
         {9, 10, 11, 12},
         13,
         1,
         QStringLiteral("receipt_long"),
         QStringLiteral("No Credit Notes Found"),
         QStringLiteral("No credit notes issued on sales in this period.")},
        // Its four rows stand whatever the period holds; the count is of those with a supply, and the
        // banner gives each kind's total.
        {QStringLiteral("Nil/Exempt/Non-GST"),
         QStringLiteral("Rows with Supplies: "),
         1,
         {2},
         3,
         -1,
         QStringLiteral("block"),
         QStringLiteral("No Nil Rated, Exempted or Non-GST Supplies Found"),
         QStringLiteral("No nil-rated, exempt or non-GST sales recorded in this period."),
         {QStringLiteral("Nil Rated: "), QStringLiteral("Exempted: "), QStringLiteral("Non-GST: ")}},
    };
    return list;
}

QStringList tabLabels() {
    QStringList labels;
    for (const Tab& tab : tabSpecs())
        labels.append(tab.label);
    return labels;
}

// Counts the provider's rows without building a table. An index that matches no case falls to the
// rate-wise rows, the same choice gstr1Table() makes.
int rowCountOf(int tab, const ReportsProvider& reports) {
    switch (tab) {
    case ReportsProvider::b2bTab:
        return int(reports.b2bRows().size());
    case ReportsProvider::b2cLargeTab:
        return int(reports.b2cLargeRows().size());
    case ReportsProvider::b2cTab:
        return int(reports.b2cRows().size());
    case ReportsProvider::hsnTab:
        return int(reports.hsnRows().size());
    case ReportsProvider::creditNotesTab:
        return int(reports.creditNoteRows().size());
    case ReportsProvider::nilRatedTab:
        // Counts rows with a supply rather than all of them: of four rows with a single nil-rated
        // amount of 500 the result is 1. The test is for non-zero, so a row that credit notes have
        // pushed below zero still counts.
        return int(std::count_if(
            reports.nilRatedRows().begin(), reports.nilRatedRows().end(),
            [](const NilRatedSupplyRow& r) { return r.nilRated != 0 || r.exempted != 0 || r.nonGst != 0; }));
    default:
        return int(reports.rateWiseRows().size());
    }
}

// An index outside the list is pulled to the nearest tab, -1 to 0 and 9 to 6, so at() stays in
// range.
const Tab& tabOf(int tabIndex) {
    return tabSpecs().at(std::clamp(tabIndex, 0, int(tabSpecs().size()) - 1));
}

// The documents of a table by rate, each once: the first row of each carries its value.
QList<int> documentRows(const Tab& tab, const ReportTable& table) {
    // Returns row indexes in table order. An invoice with a 5% row and an 18% row at 0 and 1,
    // followed by another invoice at 2, gives 0 and 2.
    QList<int> rows;
    QSet<QPair<QString, QString>> seen;
    for (int i = 0; i < table.rows.size(); ++i) {
        const ReportTable::Row& row = table.rows.at(i);
        // Without a document column nothing can repeat, so every row is kept and the total runs
        // over the whole table.
        if (tab.documentColumn < 0) {
            rows.append(i);
            continue;
        }
        // A column beyond the row, or a cell that holds something other than text, reads as an
        // empty string instead of failing.
        const auto textOf = [&](int column) {
            const auto* text = column < row.size() ? std::get_if<QString>(&row.at(column).value()) : nullptr;
            return text ? *text : QString();
        };
        // Number and date together identify a document, so the same number on two dates counts as
        // two documents.
        const QPair<QString, QString> document{textOf(tab.documentColumn), textOf(tab.documentColumn + 1)};
        if (!seen.contains(document)) {
            seen.insert(document);
            rows.append(i);
        }
    }
    return rows;
}

// The credit-note table's empty state: a period whose notes are all netted in other tables says where
// they went, not that none was issued.
QPair<QString, QString> creditNotesEmptyTexts(const CreditNotesNetted& netted) {
    const Tab& tab = tabSpecs().at(ReportsProvider::creditNotesTab);
    // With nothing netted elsewhere the tab's standing text is accurate and is used as it is.
    if (!netted.any())
        return {tab.emptyTitle, tab.emptyHint};
    // Words one sentence for a count and its destination: 1 gives "The credit note … is netted in
    // B2C Summary.", 3 gives "The 3 credit notes … are netted in B2C Summary."
    const auto netIn = [](qint64 count, const QString& supplies, const QString& table) {
        return count == 1 ? QStringLiteral("The credit note %1 is netted in %2.").arg(supplies, table)
                          : QStringLiteral("The %1 credit notes %2 are netted in %3.")
                                .arg(QString::number(count), supplies, table);
    };
    QStringList sentences{
        QStringLiteral("No credit notes to registered buyers or on large B2C invoices in this period.")};
    // Each destination adds its sentence only when it has notes, so a period with both kinds gets
    // three sentences in all.
    if (netted.inB2cSummary > 0)
        sentences << netIn(netted.inB2cSummary, QStringLiteral("on small sales to unregistered buyers"),
                           QStringLiteral("B2C Summary"));
    if (netted.inNilRated > 0)
        sentences << netIn(netted.inNilRated, QStringLiteral("on nil-rated, exempt or non-GST supplies"),
                           QStringLiteral("Nil/Exempt/Non-GST"));
    return {QStringLiteral("No Credit Notes to List"), sentences.join(QLatin1Char(' '))};
}

// What the strip and the banner count: documents for a table by rate, else rows.
int shownCountOf(int tabIndex, const ReportsProvider& reports) {
    // Tables without documents are counted straight from the provider's lists; the others have to
    // be built first, because repeated documents are found in the table's cells.
    if (tabOf(tabIndex).documentColumn < 0)
        return rowCountOf(tabIndex, reports);
    return int(documentRows(tabOf(tabIndex), reports.gstr1Table(tabIndex)).size());
}
} // namespace

// The state stack gets no empty icon or texts because refresh() does not use its empty state:
// whether there is anything to show is decided tab by tab, on the pages of _body. The provider is
// kept by reference and must outlive the view.
Gstr1ReportView::Gstr1ReportView(ReportsProvider& reports, QWidget* parent)
    : QWidget(parent), _reports(reports),
      _states(new ReportStateStack(QStringLiteral("Generating GSTR-1 Outward Supplies Return..."), QString(),
                                   QString(), QString(), this)),
      _tabs(new SegmentedToggle(tabLabels())), _body(new QStackedWidget), _tableArea(new QWidget),
      _caption(new QLabel), _figures(new QLabel), _table(new ReportTableView(ReportTableView::Height::fill)),
      _linesAwaited(new NoticeBox) {
    auto* banner = new QFrame;
    banner->setObjectName(QStringLiteral("gstr1_banner"));
    banner->setProperty("banner", true); // the theme's colours, light and dark
    _caption->setTextFormat(Qt::PlainText);
    QFont bold = _caption->font();
    bold.setBold(true);
    _caption->setFont(bold);
    _figures->setTextFormat(Qt::PlainText);
    auto* bannerRow = new WrapRow(24, 4);
    bannerRow->addWidget(_caption);
    bannerRow->addWidget(_figures);
    auto* bannerLayout = new QVBoxLayout(banner);
    bannerLayout->setContentsMargins(16, 10, 16, 10);
    bannerLayout->addWidget(bannerRow);

    auto* area = new QVBoxLayout(_tableArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(12);
    area->addWidget(banner);
    area->addWidget(_table, 1);
    // The order of pages is fixed from here on: the table area is page 0, the empty page of tab i
    // is page 1 + i, and a blank page comes last.
    _body->addWidget(_tableArea);
    for (const Tab& tab : tabSpecs()) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 40, 0, 0);
        auto* empty = new AppEmptyState(tab.emptyIcon, tab.emptyTitle, tab.emptyHint, page);
        column->addWidget(empty, 0, Qt::AlignTop);
        column->addStretch();
        // Kept in tab order, so refresh() can change the credit-note texts by tab index.
        _empties.append(empty);
        _body->addWidget(page);
    }
    // Must remain the last page added, since refresh() finds it as count() - 1.
    _body->addWidget(new QWidget); // an index outside the tabs shows nothing

    // The table scrolls itself: the strip stays put above it.
    QVBoxLayout* column = _states->contentColumn();
    column->addWidget(_linesAwaited);
    column->addWidget(_tabs);
    // The stretch factor gives the body all the height left over by the notice and the strip.
    column->addWidget(_body, 1);
    _states->contentArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Seven tables do not fit one row in a small window: each keeps its whole name on a further row.
    _tabs->setWrapping(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_states);
    // The press changes only the provider's index, and refresh() moves the page. Pressing the tab
    // already selected is ignored, so it sets nothing in the provider.
    connect(_tabs, &SegmentedToggle::indexPressed, this, [this](int index) {
        if (index != _reports.gstr1TabIndex())
            _reports.setGstr1TabIndex(index);
    });
    connect(_states, &ReportStateStack::refreshRequested, &_reports, &ReportsProvider::loadActiveReport);
}

AppEmptyState* Gstr1ReportView::shownEmptyState() const {
    // isVisibleTo() asks whether the widget would show if this view did, so the answer does not
    // depend on the window being open. The stack hides the pages that are not current, so at most
    // one matches; null means none does.
    for (AppEmptyState* empty : _empties)
        if (empty->isVisibleTo(this))
            return empty;
    return nullptr;
}

// For one invoice with 1000 taxable at 5% and 2000 at 18%, the two rows give taxable 3000 and tax
// 50 + 360 = 410. Its value of 3410 stands on both rows and is added once.
QString Gstr1ReportView::bannerText(int tabIndex, const ReportsProvider& reports) {
    const Tab& tab = tabOf(tabIndex);
    const ReportTable table = reports.gstr1Table(tabIndex);
    double taxable = 0, tax = 0, total = 0;
    // Taxable value and tax are split by rate, so every row adds its own share.
    for (const ReportTable::Row& row : table.rows) {
        taxable += ReportTable::number(row.value(tab.taxableColumn));
        for (int column : tab.taxColumns)
            tax += ReportTable::number(row.value(column));
    }
    // Runs over the first row of each document only; summing all rows would count an invoice once
    // per rate.
    for (int row : documentRows(tab, table))
        total += ReportTable::number(table.rows.at(row).value(tab.totalColumn));
    return tab.figureTitles.at(0) + GstHeadline::rupees(taxable) + QStringLiteral("  |  ") +
           tab.figureTitles.at(1) + GstHeadline::rupees(tax) + QStringLiteral("  |  ") +
           tab.figureTitles.at(2) + GstHeadline::rupees(total);
}

void Gstr1ReportView::refresh() {
    // Comes before any row is read, because the provider still holds the previous figures during a
    // load and after a failed one.
    if (_reports.isLoading())
        return _states->showLoading();
    if (_reports.errorMessage())
        return _states->showError(*_reports.errorMessage());
    // All the labels are renewed, not just the current one, so the strip shows which other tabs
    // have something in this period.
    for (int i = 0; i < tabSpecs().size(); ++i)
        _tabs->setLabel(i, tabSpecs()[i].label + QStringLiteral(" (") +
                               QString::number(shownCountOf(i, _reports)) + QStringLiteral(")"));
    GstHeadline::showLinesAwaited(*_linesAwaited, _reports.linesAwaited());
    const int index = _reports.gstr1TabIndex();
    _tabs->setCurrentIndex(index);
    // The range is checked before the index is used on the specs and the pages. tabOf() would
    // clamp a bad index and show a neighbouring tab instead of nothing.
    if (index < 0 || index >= tabSpecs().size()) {
        _body->setCurrentIndex(_body->count() - 1);
    } else if (rowCountOf(index, _reports) == 0) {
        // The credit-note texts depend on the period, so they are set each time the page is shown;
        // otherwise the sentences of an earlier period would remain. The other empty pages keep
        // the texts given at construction.
        if (index == ReportsProvider::creditNotesTab) {
            const auto [title, hint] = creditNotesEmptyTexts(_reports.creditNotesNetted());
            _empties.at(index)->setTexts(title, hint);
        }
        // Page 0 is the table area, so the pages of the tabs are shifted by one: credit notes, tab
        // 5, is page 6.
        _body->setCurrentIndex(1 + index);
    } else {
        // Uses the same count as the strip's label, so the two agree: documents for tables by
        // rate, rows otherwise.
        _caption->setText(tabSpecs()[index].caption + QString::number(shownCountOf(index, _reports)));
        _figures->setText(bannerText(index, _reports));
        _table->setTable(_reports.gstr1Table(index));
        _body->setCurrentWidget(_tableArea);
    }
    // The last step in both the table and the empty cases, since an empty tab is still content
    // here and the strip must stay usable.
    _states->showContent();
}

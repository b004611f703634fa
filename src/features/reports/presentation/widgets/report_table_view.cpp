/*
 * Fills a table widget from a ReportTable and paints it by the flags its model reports for each
 * cell. setTable hands the data to the model first, then settles each column's visibility and
 * delegate, then has the header size its sections. A table that fits its rows fixes its own height
 * last, and does so again whenever the horizontal scroll range changes.
 */
#include "features/reports/presentation/widgets/report_table_view.h"

#include "core/theme/app_theme.h"
#include "core/widgets/cell_delegate.h"
#include "core/widgets/two_line_cell_delegate.h"
#include "core/widgets/weighted_header_view.h"
#include "features/reports/presentation/models/report_table_model.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

namespace {
// Draws what a report table's roles ask beyond the shared cell painting.
class ReportCellDelegate : public CellDelegate {
public:
    using CellDelegate::CellDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The shade is filled before the base class paints, so the cell's text lands on top of it.
        if (index.data(ReportTableModel::ShadedRole).toBool())
            painter->fillRect(option.rect,
                              AppTheme::current().color(AppTheme::ColorRole::surfaceContainerHigh));
        CellDelegate::paint(painter, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        CellDelegate::initStyleOption(option, index);
        if (index.data(ReportTableModel::MonospaceRole).toBool()) {
            QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            // The system's fixed font comes with a size of its own; taking the cell's keeps codes
            // level with the other text.
            mono.setPointSizeF(option->font.pointSizeF());
            option->font = mono;
        }
        // Comes after the font swap, which would otherwise discard the bold.
        if (index.data(ReportTableModel::BoldRole).toBool())
            option->font.setBold(true);
    }
};
} // namespace

ReportTableView::ReportTableView(Height height, QWidget* parent)
    : DataTable(parent), _height(height), _model(new ReportTableModel(this)),
      _twoLines(new TwoLineCellDelegate(ReportTableModel::SecondLineRole, {}, this)),
      _twoLinesBold(
          new TwoLineCellDelegate(ReportTableModel::SecondLineRole, {.boldFirstLine = true}, this)) {
    setItemDelegate(new ReportCellDelegate(this));
    setNaturalWidth(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setModel(_model);
    if (height == Height::fitRows) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A horizontal bar takes room below the rows, so the height must follow when it comes or
        // goes.
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ReportTableView::fitHeight);
    }
}

void ReportTableView::setTable(const ReportTable& table) {
    _model->setTable(table);
    QList<int> names;
    for (int column = 0; column < table.columns.size(); ++column) {
        const ReportColumn& shown = table.columns.at(column);
        setColumnHidden(column, !shown.onScreen);
        // Passing nullptr returns the column to the view-wide delegate, so it does not keep a
        // two-line delegate from the table shown before.
        setItemDelegateForColumn(column, shown.under.isEmpty() ? nullptr
                                         : shown.bold          ? _twoLinesBold
                                                               : _twoLines);
        if (shown.name)
            names.append(column);
    }
    weightedHeader()->setNameColumns(names);
    weightedHeader()->fitSections();
    if (_height == Height::fitRows)
        fitHeight();
}

void ReportTableView::fitHeight() {
    // A maximum above 0 means the columns overflow sideways. Five rows that do not overflow need
    // the header, five row heights and both frame edges.
    const int scrollBar =
        horizontalScrollBar()->maximum() > 0 ? horizontalScrollBar()->sizeHint().height() : 0;
    setFixedHeight(WeightedHeaderView::height + _model->rowCount() * DataTable::standardRowHeight +
                   scrollBar + 2 * frameWidth());
}

/*
 * Shows one recorded purchase bill read-only: the supplier, a two-column table of lines with
 * amounts, and the bill's stored totals. The widgets are built first and handed to the base
 * dialog, and the constructor then finds them again among its children to fill them. Line texts
 * come ready-made from the bills table's model, so both places word a line the same way. The table
 * is filled before its height, the dialog's width and the scroll bars are worked out, since all
 * three depend on the rows.
 */
#include "features/purchase/presentation/dialogs/purchase_items_dialog.h"

#include "core/services/gst_invoice_summary_result.h"
#include "core/theme/app_theme.h"
#include "core/widgets/data_table.h"
#include "core/widgets/emphasis_cell_delegate.h"
#include "features/purchase/presentation/models/purchase_table_model.h"
#include "features/purchase/presentation/widgets/purchase_tax_summary.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Caps the table's height, not its content: further lines are reached by scrolling.
constexpr int kVisibleLines = 8;
constexpr int kNarrowest = 500;

// A free function because it runs while the base class is still being constructed, before this
// dialog's own members exist. Adding the table and totals to the layout makes them children of the
// returned widget, which then owns them.
QWidget* contentFor(const PurchaseWithDetails& bill, DataTable* table, PurchaseTaxSummary* totals) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* about = new QLabel(QStringLiteral("Supplier: ") + bill.supplierName + QStringLiteral(" • Date: ") +
                             bill.purchase.purchaseDate);
    // Plain text keeps a supplier name containing markup characters from being rendered as rich
    // text, which QLabel would otherwise detect by itself.
    about->setTextFormat(Qt::PlainText);
    about->setWordWrap(true);
    column->addWidget(about);
    // A missing GSTIN and one of spaces only are treated alike: no label is added, so no empty row
    // is left in the column.
    if (const QString gstin = bill.purchase.supplierGstin.value_or(QString()).trimmed(); !gstin.isEmpty()) {
        auto* registration = new QLabel(QStringLiteral("Supplier GSTIN: ") + gstin);
        registration->setObjectName(QStringLiteral("purchase_items_gstin"));
        registration->setTextFormat(Qt::PlainText);
        column->addWidget(registration);
    }
    auto* heading = new QLabel(QStringLiteral("Items Breakdown:"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(AppTheme::current().textStyle(AppTheme::TextRole::titleSmall).font());
    column->addWidget(heading);
    column->addWidget(table);
    column->addWidget(totals);
    return content;
}

QPushButton* closeButton() {
    auto* close = new QPushButton(QStringLiteral("Close"));
    // The constructor looks the button up by this name to connect it, so the two strings must stay
    // equal.
    close->setObjectName(QStringLiteral("purchase_items_close"));
    close->setProperty("variant", "outlined");
    return close;
}
} // namespace

// The base initialiser must come first: findChild returns the table and totals only once the
// content belongs to this dialog. The bill and format are read during construction only, and no
// reference to them is kept.
PurchaseItemsDialog::PurchaseItemsDialog(const PurchaseWithDetails& bill, const PurchaseTableModel& format,
                                         QWidget* parent)
    : ResponsiveDialog(QStringLiteral("Purchase Bill ") + bill.purchase.invoiceNumber,
                       contentFor(bill, new DataTable, new PurchaseTaxSummary), {closeButton()}, kNarrowest,
                       parent),
      _table(findChild<DataTable*>()), _model(new QStandardItemModel(0, 2, this)),
      _totals(findChild<PurchaseTaxSummary*>()) {
    setObjectName(QStringLiteral("purchase_items_dialog"));
    // Titled: a hidden header is never told of the table's width, and would leave the columns cut.
    _model->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Amount")});
    // Each entry is one string, split at its first tab: "Soap\t50" gives the name "Soap" and the
    // amount "50". Further tabs would stay in the amount, and an entry without a tab leaves the
    // amount empty.
    for (const QString& entry : format.lineEntries(bill, true)) {
        auto* name = new QStandardItem(entry.section(QLatin1Char('\t'), 0, 0));
        auto* amount = new QStandardItem(entry.section(QLatin1Char('\t'), 1));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QStandardItem* item : {name, amount})
            item->setEditable(false);
        _model->appendRow({name, amount});
    }
    // The bold amounts' delegate first: the whole column is measured in the font it is painted in.
    _table->setItemDelegateForColumn(1,
                                     new EmphasisCellDelegate(EmphasisCellDelegate::Emphasis::bold, _table));
    _table->setModel(_model);
    _table->setColumnWeights({1, 1});
    _table->setWholeColumns({1});
    // Three entries give three row heights plus the header and 4 pixels; twelve entries give eight
    // row heights, and the rest scroll.
    _table->setFixedHeight(std::min(_model->rowCount(), kVisibleLines) * DataTable::standardRowHeight +
                           _table->horizontalHeader()->height() + 4);
    // As wide as the longest name and figures need, so neither is cut, within the window.
    QStyleOptionViewItem option;
    option.initFrom(_table);
    option.font = _table->font();
    // Widths are asked of each cell's own delegate, so the second column is measured by the bold
    // one set above. That is why the delegate has to be installed before this loop.
    int widest[2] = {0, 0};
    for (int row = 0; row < _model->rowCount(); ++row)
        for (int c = 0; c < 2; ++c) {
            const QModelIndex index = _model->index(row, c);
            widest[c] =
                std::max(widest[c], _table->itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
    // Uses the same row test as the vertical scroll bar policy below. If the two differed, a
    // scroll bar could appear without room for it and take width from the columns.
    const int scrollBar =
        _model->rowCount() > kVisibleLines ? _table->verticalScrollBar()->sizeHint().width() : 0;
    // With columns of 300 and 120 and a frame of 1, the sum is 422 and the minimum of 500 wins;
    // with 480 and 130 it is 612, plus any scroll bar.
    setMaxWidth(std::max(kNarrowest, widest[0] + widest[1] + 2 * _table->frameWidth() + scrollBar));
    // The amounts take their width and the names the rest: nothing to scroll sideways, and the lines
    // scroll only when there are more than the table shows.
    _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _table->setVerticalScrollBarPolicy(_model->rowCount() > kVisibleLines ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    // The bill's recorded figures with its tax heads, as the entry form previewed them.
    _totals->setCurrencySymbol(format.currencySymbol());
    // These are the amounts stored with the bill, copied rather than calculated again from its
    // lines, so the dialog shows what was recorded.
    GstInvoiceSummaryResult figures;
    figures.taxableValue = bill.purchase.taxableAmount;
    figures.cgstAmount = bill.purchase.cgstAmount;
    figures.sgstAmount = bill.purchase.sgstAmount;
    figures.igstAmount = bill.purchase.igstAmount;
    figures.cessAmount = bill.purchase.cessAmount;
    figures.taxAmount = bill.purchase.taxAmount;
    figures.grandTotal = bill.purchase.totalAmount;
    _totals->setFigures(figures);
    _totals->addRow(QStringLiteral("paid"), QStringLiteral("Paid:"));
    _totals->addRow(QStringLiteral("due"), QStringLiteral("Due:"));
    _totals->setAmount(QStringLiteral("paid"), bill.purchase.paidAmount);
    _totals->setAmount(QStringLiteral("due"), bill.purchase.dueAmount);
    // Only a positive balance is marked; a due amount of zero or below keeps the row's normal
    // tone.
    if (bill.purchase.dueAmount > 0)
        _totals->setTone(QStringLiteral("due"), CellTone::error);
    connect(findChild<QPushButton*>(QStringLiteral("purchase_items_close")), &QPushButton::clicked, this,
            &QDialog::accept);
}

// Defined here because the header only forward-declares PurchaseTaxSummary, and converting the
// pointer to its base needs the full type.
AmountRows* PurchaseItemsDialog::totals() const {
    return _totals;
}

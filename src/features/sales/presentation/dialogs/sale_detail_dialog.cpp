/*
 * Builds the detail of one sale and wraps it in a responsive dialog. The public constructor
 * settles the currency symbol and has makeParts build the content and both buttons; the private
 * one passes them to the base class and keeps pointers to the widgets it needs later. Amounts come
 * from the record handed in; only the items' value and each line's tax sum are added up here. The
 * return button just emits a signal, so the caller decides what opens.
 */
#include "features/sales/presentation/dialogs/sale_detail_dialog.h"

#include "core/utils/line_figures.h"
#include "core/utils/number_format.h"
#include "core/widgets/amount_rows.h"
#include "core/widgets/app_icons.h"
#include "features/gst/data/sale_billing.h"
#include "features/sales/presentation/models/sales_invoice_table_model.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kOrange(0xFFEA580C);
const QColor kBlue(0xFF2563EB);
// Used both as the gap between the two grid columns and in the width sum, so the measured width
// stays in step with the layout.
constexpr int kLineSpacing = 12;
// The width the detail opens at, and the widest it grows to for lines that read on one line beside
// their figures.
constexpr int kNarrowest = 540;
constexpr int kWidest = 840;

// Plain text format matters because names come from stored data: QLabel would otherwise guess from
// the text whether to render it as rich text. A pixelSize of 0 keeps the inherited size.
QLabel* plain(const QString& text, QWidget* parent, int weight = 400, int pixelSize = 0) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setWeight(QFont::Weight(weight));
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// The width `label` takes with its text on one line.
int oneLine(const QLabel* label) {
    // Measures with the label's own font, so weight and pixel size have to be set before this is
    // called. The advance covers the text alone, hence the added margins.
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) + label->contentsMargins().left() +
           label->contentsMargins().right();
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}
} // namespace

// Static because it runs before the dialog exists: the base class takes the content, the buttons
// and the width in its constructor. Labels and amount rows are children of the content widget; the
// two buttons are made without a parent and handed on with it.
SaleDetailDialog::Parts SaleDetailDialog::makeParts(const SaleWithDetails& details,
                                                    const SaleBilling& billing, const QString& symbol) {
    const Sale& sale = details.sale;
    // The braces zero the struct. linesWidth has to start at 0, since each line below only raises
    // it.
    Parts parts{};
    parts.content = new QWidget;
    QWidget* content = parts.content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* first = new QHBoxLayout;
    QLabel* customer = plain(QStringLiteral("Customer: ") + details.customerName, content, 700);
    customer->setWordWrap(true);
    first->addWidget(customer, 1);
    first->addWidget(plain(QStringLiteral("Date: ") + sale.saleDate, content));
    column->addLayout(first);
    // A missing GSTIN and an empty one are treated alike: no row.
    if (const QString gstin = sale.customerGstin.value_or(QString()); !gstin.isEmpty()) {
        QLabel* label = plain(QStringLiteral("Customer GSTIN: ") + gstin, content, 700, 12);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(kBlue.name()));
        column->addWidget(label);
    }
    auto* second = new QHBoxLayout;
    if (billing.placeOfSupply)
        second->addWidget(
            plain(QStringLiteral("Place of Supply: ") + *billing.placeOfSupply, content, 400, 12));
    // The stretch keeps the payment mode at the right edge whether or not a place of supply stands
    // before it.
    second->addStretch(1);
    second->addWidget(plain(QStringLiteral("Mode: ") + sale.paymentMethod.toUpper(), content, 400, 12));
    column->addLayout(second);
    column->addWidget(divider(content));
    column->addWidget(plain(QStringLiteral("Items Sold:"), content, 700));

    for (const SaleItemWithProduct& line : details.items) {
        const SaleItem& item = line.item;
        auto* row = new QGridLayout;
        row->setHorizontalSpacing(kLineSpacing);
        // The name and its batch line wrap beside the figures, which always stand whole.
        QLabel* name = plain(line.productName, content, 700);
        name->setWordWrap(true);
        row->addWidget(name, 0, 0);
        // An absent HSN code and an empty one both read "N/A" below.
        const QString hsn = item.hsnCode.value_or(QString());
        QLabel* about = plain(QStringLiteral("Batch: ") + line.batchNum + QStringLiteral(" • HSN: ") +
                                  (hsn.isEmpty() ? QStringLiteral("N/A") : hsn) + QStringLiteral(" • GST: ") +
                                  NumberFormat::decimal(item.gstRate) + QLatin1Char('%'),
                              content, 400, 11);
        about->setWordWrap(true);
        row->addWidget(about, 1, 0);
        // The line's value before discount, then what its share of the discount takes off and its tax
        // puts on, so each line adds up on its face.
        QLabel* figures =
            plain(LineFigures::value(symbol, item.quantity, item.unitPrice, item.subtotal), content, 700);
        figures->setObjectName(QStringLiteral("sale_detail_line_value"));
        row->addWidget(figures, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
        // The four taxes go in as one sum. A line of 2 × 50.00 with 10.00 off and 8.10 each of
        // CGST and SGST passes 10.00, 16.20 and 106.20. An empty answer means there is nothing to
        // break down, and the second row is left out.
        const QString toTotal = LineFigures::toTotal(
            symbol, item.discountAmount,
            item.cgstAmount + item.sgstAmount + item.igstAmount + item.cessAmount, item.totalAmount);
        int figuresWidth = oneLine(figures);
        if (!toTotal.isEmpty()) {
            QLabel* breakdown = plain(toTotal, content, 400, 11);
            breakdown->setObjectName(QStringLiteral("sale_detail_line_total"));
            row->addWidget(breakdown, 1, 1, Qt::AlignRight | Qt::AlignVCenter);
            figuresWidth = qMax(figuresWidth, oneLine(breakdown));
        }
        // Only the name column stretches, so spare width goes to the text and the figures keep
        // their natural size.
        row->setColumnStretch(0, 1);
        // Keeps the widest line so far: the longer of the two left texts, the gap and the wider of
        // the figures. Texts of 300 and 350 pixels beside figures of 180 and 220 need 350 + 12 +
        // 220 = 582.
        parts.linesWidth =
            qMax(parts.linesWidth, qMax(oneLine(name), oneLine(about)) + kLineSpacing + figuresWidth);
        column->addLayout(row);
        column->addWidget(divider(content));
    }

    parts.amounts = new AmountRows(content);
    AmountRows* amounts = parts.amounts;
    amounts->setCurrencySymbol(symbol);
    // Summed from the lines listed above; subtotal is the value before discount.
    double itemsValue = 0;
    for (const SaleItemWithProduct& line : details.items)
        itemsValue += line.item.subtotal;
    // The first argument is the key by which setAmount, setTone and setRowVisible find the row
    // below, so a renamed key has to change in all of them.
    amounts->addRow(QStringLiteral("items"), QStringLiteral("Items Value:"));
    amounts->addRow(QStringLiteral("discount"), QStringLiteral("Discount:"));
    amounts->addRow(QStringLiteral("taxable"), QStringLiteral("Taxable Amount:"));
    amounts->addRow(QStringLiteral("cgst"), QStringLiteral("CGST:"));
    amounts->addRow(QStringLiteral("sgst"), QStringLiteral("SGST:"));
    amounts->addRow(QStringLiteral("igst"), QStringLiteral("IGST:"));
    amounts->addRow(QStringLiteral("cess"), QStringLiteral("Cess:"));
    amounts->addRow(QStringLiteral("roundOff"), QStringLiteral("Round Off:"), AmountRows::Style::normal,
                    true);
    amounts->addDivider();
    amounts->addRow(QStringLiteral("total"), QStringLiteral("NET TOTAL:"), AmountRows::Style::total);
    amounts->addRow(QStringLiteral("paid"), QStringLiteral("Paid:"));
    amounts->addRow(QStringLiteral("due"), QStringLiteral("Due:"));
    amounts->setAmount(QStringLiteral("items"), itemsValue);
    // Taken off, so shown with its minus.
    amounts->setAmount(QStringLiteral("discount"), -sale.discountAmount);
    amounts->setAmount(QStringLiteral("taxable"), sale.taxableAmount);
    amounts->setAmount(QStringLiteral("cgst"), sale.cgstAmount);
    amounts->setAmount(QStringLiteral("sgst"), sale.sgstAmount);
    amounts->setAmount(QStringLiteral("igst"), sale.igstAmount);
    amounts->setAmount(QStringLiteral("cess"), sale.cessAmount);
    amounts->setAmount(QStringLiteral("roundOff"), sale.roundOff);
    amounts->setAmount(QStringLiteral("total"), sale.totalAmount);
    amounts->setTone(QStringLiteral("total"), CellTone::success);
    amounts->setAmount(QStringLiteral("paid"), sale.paidAmount);
    amounts->setAmount(QStringLiteral("due"), sale.dueAmount);
    // Only an amount still owed turns red; a due of 0 or less keeps the normal tone.
    if (sale.dueAmount > 0)
        amounts->setTone(QStringLiteral("due"), CellTone::error);
    // The items' value and the discount appear together, so the reduction is never shown without
    // the value it comes off.
    amounts->setRowVisible(QStringLiteral("items"), sale.discountAmount != 0);
    amounts->setRowVisible(QStringLiteral("discount"), sale.discountAmount != 0);
    // The two halves show as a pair as soon as either is above 0. A sale without tax shows no tax
    // row at all.
    const bool halves = sale.cgstAmount > 0 || sale.sgstAmount > 0;
    amounts->setRowVisible(QStringLiteral("cgst"), halves);
    amounts->setRowVisible(QStringLiteral("sgst"), halves);
    amounts->setRowVisible(QStringLiteral("igst"), sale.igstAmount > 0);
    amounts->setRowVisible(QStringLiteral("cess"), sale.cessAmount > 0);
    // Compared with 0 rather than tested as positive, because rounding down gives a negative
    // amount: -0.40 has to show as well as 0.40.
    amounts->setRowVisible(QStringLiteral("roundOff"), sale.roundOff != 0);
    column->addWidget(amounts);

    parts.returnButton = new QPushButton(QStringLiteral("Process Return / Credit Note"));
    parts.returnButton->setProperty("variant", "outlined");
    parts.returnButton->setIcon(AppIcons::icon(QStringLiteral("undo"), kOrange, 18));
    parts.returnButton->setObjectName(QStringLiteral("sale_detail_return"));
    parts.close = new QPushButton(QStringLiteral("Close"));
    return parts;
}

// Delegates so that makeParts runs once and its result serves both the base class and the members.
// The symbol is settled first from the sale's own and the caller's, since makeParts writes it into
// the labels.
SaleDetailDialog::SaleDetailDialog(const SaleWithDetails& sale, const SaleBilling& billing,
                                   const QString& currencySymbol, QWidget* parent)
    : SaleDetailDialog(makeParts(sale, billing,
                                 SalesInvoiceTableModel::symbolOf(sale.sale.currencySymbol, currencySymbol)),
                       sale, billing, parent) {}

// The title follows the billing, and the width is held between the two limits: lines needing 300
// open at 540, 582 stays 582, and 1200 is cut to 840, where long names wrap.
SaleDetailDialog::SaleDetailDialog(const Parts& parts, const SaleWithDetails& sale,
                                   const SaleBilling& billing, QWidget* parent)
    : ResponsiveDialog(
          (billing.taxInvoice ? QStringLiteral("Tax Invoice: ") : QStringLiteral("Cash Memo: ")) +
              sale.sale.invoiceNumber,
          parts.content, {parts.returnButton, parts.close}, qBound(kNarrowest, parts.linesWidth, kWidest),
          parent),
      _amounts(parts.amounts), _return(parts.returnButton), _close(parts.close) {
    setObjectName(QStringLiteral("sale_detail_dialog"));
    connect(_close, &QPushButton::clicked, this, &QDialog::accept);
    // The id is copied into the lambda, because the sale is only a reference and may be gone by
    // the time of the click. A sale without an id emits an empty string. The dialog is not closed
    // here.
    connect(_return, &QPushButton::clicked, this,
            [this, id = sale.sale.id.value_or(QString())] { emit returnRequested(id); });
}

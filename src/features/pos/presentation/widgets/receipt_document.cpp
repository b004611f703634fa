#include "features/pos/presentation/widgets/receipt_document.h"

#include "core/utils/number_format.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <cmath>

namespace {
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString row(const QString& label, const QString& value, bool strong = false) {
    const QString open = strong ? QStringLiteral("<b>") : QString();
    const QString close = strong ? QStringLiteral("</b>") : QString();
    return QStringLiteral("<tr><td>%1%2%3</td><td align=\"right\">%1%4%3</td></tr>")
        .arg(open, esc(label), close, esc(value));
}

// Stored text, escaped and kept on one line.
QString unbroken(const QString& text) {
    return QStringLiteral("<span style=\"white-space:nowrap\">%1</span>").arg(esc(text));
}

QString dateText(const QString& isoDate) {
    const QDate date = QDate::fromString(isoDate.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd MMM yyyy")) : isoDate;
}

// Quantities and rates without a fraction show whole ("2", "18"), others as they are ("2.5").
QString figure(double value) {
    return value == std::floor(value) ? NumberFormat::fixed(value, 0) : NumberFormat::decimal(value);
}

constexpr double kPointsPerMm = 72.0 / 25.4;
} // namespace

ReceiptDocument::ReceiptDocument(SaleReceipt receipt, QString currencySymbol)
    : _receipt(std::move(receipt)), _currencySymbol(std::move(currencySymbol)) {}

QString ReceiptDocument::money(double value) const {
    return _currencySymbol + QLatin1Char(' ') + NumberFormat::money(value);
}

// Each tax head at each of its rates, with the taxable value it was charged on and its amount, in the
// order first billed.
QString ReceiptDocument::taxHeadsTable() const {
    struct Head {
        QString name;
        double rate = 0;
        double taxable = 0;
        double amount = 0;
    };
    QList<Head> heads;
    const auto add = [&heads](const QString& name, double rate, double taxable, double amount) {
        if (amount == 0)
            return;
        for (Head& head : heads) {
            if (head.name == name && head.rate == rate) {
                head.taxable += taxable;
                head.amount += amount;
                return;
            }
        }
        heads.append({name, rate, taxable, amount});
    };
    for (const SaleReceipt::Line& line : _receipt.lines) {
        add(QStringLiteral("CGST"), line.cgstRate, line.taxableValue, line.cgstAmount);
        add(QStringLiteral("SGST"), line.sgstRate, line.taxableValue, line.sgstAmount);
        add(QStringLiteral("IGST"), line.igstRate, line.taxableValue, line.igstAmount);
        add(QStringLiteral("Cess"), line.cessRate, line.taxableValue, line.cessAmount);
    }
    if (heads.isEmpty())
        return {};
    QString h =
        QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\"><tr>"
                       "<th align=\"left\" width=\"25%\">Tax</th><th align=\"right\" width=\"20%\">Rate</th>"
                       "<th align=\"right\" width=\"30%\">Taxable</th>"
                       "<th align=\"right\" width=\"25%\">Amount</th></tr>");
    for (const Head& head : heads)
        h += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2%</td><td align=\"right\">%3</td>"
                            "<td align=\"right\">%4</td></tr>")
                 .arg(head.name, figure(head.rate), NumberFormat::money(head.taxable),
                      NumberFormat::money(head.amount));
    return h + QStringLiteral("</table><hr/>");
}

QString ReceiptDocument::html(Paper paper) const {
    const Sale& sale = _receipt.sale;
    const bool roll = paper == Paper::Roll80mm;
    const bool billOfSupply = _receipt.documentType == QLatin1String("BILL_OF_SUPPLY");
    QString h;
    h += QStringLiteral("<html><body style=\"font-size:%1pt\">").arg(roll ? 8 : 10);

    // The seller, as registered.
    h += QStringLiteral("<p align=\"center\" style=\"margin:0\"><b style=\"font-size:%1pt\">%2</b></p>")
             .arg(roll ? 11 : 15)
             .arg(esc(_receipt.sellerName));
    if (_receipt.sellerAddress)
        h +=
            QStringLiteral("<p align=\"center\" style=\"margin:0\">%1</p>").arg(esc(*_receipt.sellerAddress));
    if (_receipt.sellerGstin)
        h += QStringLiteral("<p align=\"center\" style=\"margin:0\">GSTIN: <b>%1</b></p>")
                 .arg(esc(*_receipt.sellerGstin));
    if (_receipt.registeredSeller) {
        h += QStringLiteral("<p align=\"center\" style=\"margin-top:4px\"><b>%1</b></p>")
                 .arg(billOfSupply ? QStringLiteral("BILL OF SUPPLY") : QStringLiteral("TAX INVOICE"));
    } else {
        // Without the seller's registration the bill names no GSTIN, so it must not pass for one.
        h += QStringLiteral("<p align=\"center\" style=\"margin-top:4px\"><b>CASH MEMO</b><br/>%1</p>")
                 .arg(notTaxInvoiceText);
    }
    h += QStringLiteral("<hr/>");

    // The invoice and the buyer.
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
    if (roll) {
        h += row(QStringLiteral("Invoice #:"), sale.invoiceNumber, true);
        h += row(QStringLiteral("Date:"), dateText(sale.saleDate));
    } else {
        h += row(QStringLiteral("Invoice #: ") + sale.invoiceNumber,
                 QStringLiteral("Date: ") + dateText(sale.saleDate));
    }
    h += QStringLiteral("</table>");
    if (sale.customerNameSnapshot && !sale.customerNameSnapshot->isEmpty())
        h += QStringLiteral("<p style=\"margin:0\">Customer: %1</p>").arg(esc(*sale.customerNameSnapshot));
    if (sale.customerGstin && !sale.customerGstin->isEmpty())
        h += QStringLiteral("<p style=\"margin:0\">Customer GSTIN: <b>%1</b></p>")
                 .arg(esc(*sale.customerGstin));
    if (_receipt.buyerAddress)
        h +=
            QStringLiteral("<p style=\"margin:0\">Customer Address: %1</p>").arg(esc(*_receipt.buyerAddress));
    h += QStringLiteral("<p style=\"margin:0\">Place of Supply: %1</p>").arg(esc(_receipt.placeOfSupply));
    h += QStringLiteral("<p style=\"margin:0\">Payment Mode: %1</p>").arg(esc(sale.paymentMethod.toUpper()));
    h += QStringLiteral("<hr/>");

    // The lines. A roll is too narrow for one row per line: the name and HSN take a row of their own.
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
    // Fixed shares of the width, so no heading breaks inside a word on a roll.
    const QString head = QStringLiteral("<th align=\"%1\" width=\"%2%\">%3</th>");
    h += QStringLiteral("<tr>");
    if (!roll)
        h += head.arg(QStringLiteral("left")).arg(34).arg(QStringLiteral("Item")) +
             head.arg(QStringLiteral("left")).arg(10).arg(QStringLiteral("HSN"));
    h += head.arg(roll ? QStringLiteral("left") : QStringLiteral("right"))
             .arg(roll ? 16 : 8)
             .arg(QStringLiteral("Qty")) +
         head.arg(QStringLiteral("right")).arg(roll ? 20 : 12).arg(QStringLiteral("Rate")) +
         head.arg(QStringLiteral("right")).arg(roll ? 24 : 14).arg(QStringLiteral("Taxable")) +
         head.arg(QStringLiteral("right")).arg(roll ? 16 : 10).arg(QStringLiteral("GST %")) +
         head.arg(QStringLiteral("right")).arg(roll ? 24 : 12).arg(QStringLiteral("Tax"));
    h += QStringLiteral("</tr>");
    const QString cell = QStringLiteral("<td align=\"%1\">%2</td>");
    for (const SaleReceipt::Line& line : _receipt.lines) {
        // An HSN code is read digit by digit against the tariff: it never breaks across lines.
        const QString hsn =
            unbroken(line.hsnCode && !line.hsnCode->isEmpty() ? *line.hsnCode : QStringLiteral("-"));
        const QString quantity = line.unit.isEmpty()
                                     ? figure(line.quantity)
                                     : figure(line.quantity) + QLatin1Char(' ') + esc(line.unit);
        const QString figures = cell.arg(roll ? QStringLiteral("left") : QStringLiteral("right"), quantity) +
                                cell.arg(QStringLiteral("right"), NumberFormat::money(line.unitPrice)) +
                                cell.arg(QStringLiteral("right"), NumberFormat::money(line.taxableValue)) +
                                cell.arg(QStringLiteral("right"), figure(line.gstRate) + QLatin1Char('%')) +
                                cell.arg(QStringLiteral("right"), NumberFormat::money(line.taxAmount));
        if (roll) {
            h += QStringLiteral("<tr><td colspan=\"5\"><b>%1</b> %2</td></tr>")
                     .arg(esc(line.productName), unbroken(QStringLiteral("(HSN ")) + hsn + QLatin1Char(')'));
            h += QStringLiteral("<tr>") + figures + QStringLiteral("</tr>");
        } else {
            h += QStringLiteral("<tr>") + cell.arg(QStringLiteral("left"), esc(line.productName)) +
                 cell.arg(QStringLiteral("left"), hsn) + figures + QStringLiteral("</tr>");
        }
    }
    h += QStringLiteral("</table><hr/>");
    h += taxHeadsTable();

    // The totals: the tax by head, then what the buyer owes, paid and still owes.
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
    if (_receipt.discountAmount > 0)
        h += row(QStringLiteral("Discount:"), QStringLiteral("- ") + money(_receipt.discountAmount));
    h += row(QStringLiteral("Taxable Amount:"), money(sale.taxableAmount));
    if (sale.cgstAmount > 0 || sale.sgstAmount > 0) {
        h += row(QStringLiteral("CGST:"), money(sale.cgstAmount));
        h += row(QStringLiteral("SGST:"), money(sale.sgstAmount));
    }
    if (sale.igstAmount > 0)
        h += row(QStringLiteral("IGST:"), money(sale.igstAmount));
    if (sale.cessAmount > 0)
        h += row(QStringLiteral("Cess:"), money(sale.cessAmount));
    if (sale.roundOff != 0)
        h += row(QStringLiteral("Round Off:"),
                 (sale.roundOff > 0 ? QStringLiteral("+") : QString()) + money(sale.roundOff));
    h += QStringLiteral("</table><hr/>");
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\" style=\"font-size:%1pt\">")
             .arg(roll ? 10 : 12);
    h += row(QStringLiteral("TOTAL:"), money(sale.totalAmount), true);
    h += row(QStringLiteral("Paid:"), money(_receipt.paidAmount));
    h += row(QStringLiteral("Due:"), money(_receipt.dueAmount), _receipt.dueAmount > 0.001);
    h += QStringLiteral("</table><hr/>");

    h += QStringLiteral("<p align=\"center\" style=\"margin:0\">Thank you for shopping with us!</p>");
    h += QStringLiteral("</body></html>");
    return h;
}

void ReceiptDocument::build(QTextDocument& document, Paper paper) const {
    document.setDocumentMargin(0);
    const double widthMm = paper == Paper::Roll80mm ? rollWidthMm - 2 * rollMarginMm : 210 - 2 * 15;
    document.setPageSize(QSizeF(widthMm * kPointsPerMm, -1));
    document.setTextWidth(widthMm * kPointsPerMm);
    document.setHtml(html(paper));
}

bool ReceiptDocument::print(QPrinter& printer, Paper paper, QString* error) const {
    QTextDocument document;
    build(document, paper);
    if (paper == Paper::Roll80mm) {
        // One page as long as the receipt, so the roll is cut once, after the last line.
        const double heightMm = document.size().height() / kPointsPerMm + 2 * rollMarginMm;
        printer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(rollWidthMm, heightMm), QPageSize::Millimeter), QPageLayout::Portrait,
            QMarginsF(rollMarginMm, rollMarginMm, rollMarginMm, rollMarginMm), QPageLayout::Millimeter));
    } else {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    }
    printer.setFullPage(false);

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = printer.outputFileName().isEmpty()
                         ? QStringLiteral("The printer could not be started.")
                         : QStringLiteral("The file could not be written: ") + printer.outputFileName();
        return false;
    }
    // The document is laid out in points; the printer paints in its own device pixels.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double scale = page.width() / document.textWidth();
    const double pageHeight = page.height() / scale;
    painter.scale(scale, scale);
    const double height = document.size().height();
    for (double top = 0; top < height; top += pageHeight) {
        if (top > 0)
            printer.newPage();
        painter.save();
        painter.translate(0, -top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, document.textWidth(), pageHeight);
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("Printing failed.");
        return false;
    }
    return true;
}

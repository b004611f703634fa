#include "features/pos/presentation/widgets/receipt_document.h"

#include "core/platform/private_files.h"
#include "core/utils/number_format.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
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

QString dateText(const QString& isoDate) {
    const QDate date = QDate::fromString(isoDate.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd MMM yyyy")) : isoDate;
}

// Quantities and rates without a fraction show whole ("2", "18"), others as they are ("2.5").
QString figure(double value) {
    return value == std::floor(value) ? NumberFormat::fixed(value, 0) : NumberFormat::decimal(value);
}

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
    if (_receipt.placeOfSupply)
        h +=
            QStringLiteral("<p style=\"margin:0\">Place of Supply: %1</p>").arg(esc(*_receipt.placeOfSupply));
    h += QStringLiteral("<p style=\"margin:0\">Payment Mode: %1</p>").arg(esc(sale.paymentMethod.toUpper()));
    h += QStringLiteral("<hr/>");

    // The lines. A roll is too narrow for one row per line: the name and HSN take a row of their own,
    // and the quantity with its unit shares a cell with the rate. Every figure, the HSN code (read
    // digit by digit against the tariff) and every heading stay on one line, their column widening
    // when the type needs it; only the names and the roll's quantity and rate wrap, between words.
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\"><tr>");
    const QString head =
        QStringLiteral("<th align=\"%1\" width=\"%2%\" style=\"white-space:nowrap\">%3</th>");
    const QString left = QStringLiteral("left");
    const QString right = QStringLiteral("right");
    if (roll)
        h += head.arg(left).arg(44).arg(QStringLiteral("Qty × Rate")) +
             head.arg(right).arg(22).arg(QStringLiteral("Taxable")) +
             head.arg(right).arg(12).arg(QStringLiteral("GST")) +
             head.arg(right).arg(22).arg(QStringLiteral("Tax"));
    else
        h += head.arg(left).arg(30).arg(QStringLiteral("Item")) +
             head.arg(left).arg(12).arg(QStringLiteral("HSN")) +
             head.arg(right).arg(12).arg(QStringLiteral("Qty")) +
             head.arg(right).arg(11).arg(QStringLiteral("Rate")) +
             head.arg(right).arg(13).arg(QStringLiteral("Taxable")) +
             head.arg(right).arg(9).arg(QStringLiteral("GST %")) +
             head.arg(right).arg(13).arg(QStringLiteral("Tax"));
    h += QStringLiteral("</tr>");
    const QString wrapping = QStringLiteral("<td align=\"%1\">%2</td>");
    const QString cell = QStringLiteral("<td align=\"%1\" style=\"white-space:nowrap\">%2</td>");
    for (const SaleReceipt::Line& line : _receipt.lines) {
        const QString hsn =
            esc(line.hsnCode && !line.hsnCode->isEmpty() ? *line.hsnCode : QStringLiteral("-"));
        const QString quantity = line.unit.isEmpty()
                                     ? figure(line.quantity)
                                     : figure(line.quantity) + QLatin1Char(' ') + esc(line.unit);
        const QString taxFigures = cell.arg(right, NumberFormat::money(line.taxableValue)) +
                                   cell.arg(right, figure(line.gstRate) + QLatin1Char('%')) +
                                   cell.arg(right, NumberFormat::money(line.taxAmount));
        if (roll) {
            h += QStringLiteral("<tr><td colspan=\"4\"><b>%1</b> <nobr>(HSN %2)</nobr></td></tr>")
                     .arg(esc(line.productName), hsn);
            h += QStringLiteral("<tr>") +
                 wrapping.arg(left, quantity + QStringLiteral(" × ") + NumberFormat::money(line.unitPrice)) +
                 taxFigures + QStringLiteral("</tr>");
        } else {
            h += QStringLiteral("<tr>") + wrapping.arg(left, esc(line.productName)) + cell.arg(left, hsn) +
                 cell.arg(right, quantity) + cell.arg(right, NumberFormat::money(line.unitPrice)) +
                 taxFigures + QStringLiteral("</tr>");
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

// The layout's units: the pixels of the paint device the document is laid out for, else points.
double ReceiptDocument::unitsPerMm(const QTextDocument& document) {
    const QPaintDevice* device = document.documentLayout()->paintDevice();
    return (device ? device->logicalDpiX() : 72.0) / 25.4;
}

void ReceiptDocument::build(QTextDocument& document, Paper paper) const {
    document.setDocumentMargin(0);
    const double widthMm = paper == Paper::Roll80mm ? rollWidthMm - 2 * rollMarginMm : 210 - 2 * a4MarginMm;
    const double width = widthMm * unitsPerMm(document);
    document.setPageSize(QSizeF(width, -1));
    document.setTextWidth(width);
    document.setHtml(html(paper));
}

ReceiptPages ReceiptDocument::pages(Paper paper, QPaintDevice& device,
                                    const std::function<QRectF(const QPageLayout&)>& printableOf,
                                    std::unique_ptr<QPaintDevice> owned) const {
    auto document = std::make_unique<QTextDocument>();
    // Laid out at the device's resolution, so the type has the size in points that the paper's width
    // was planned for; a layout in screen pixels would print it a third larger and wrap the columns.
    document->documentLayout()->setPaintDevice(&device);
    build(*document, paper);
    if (paper == Paper::A4) {
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(a4MarginMm, a4MarginMm, a4MarginMm, a4MarginMm),
                                 QPageLayout::Millimeter);
        const QRectF printable = printableOf(layout);
        return ReceiptPages(std::move(document), layout, printable, device.logicalDpiX(), std::move(owned));
    }
    // One page as long as the receipt, so the roll is cut once, after the last line. The paper is
    // sized in whole points and the receipt is scaled to its printable width, which can leave the page
    // a hair shorter than the receipt (its last line on a page of its own): the page is then made
    // longer by what it lacks.
    double heightMm = document->size().height() / unitsPerMm(*document) + 2 * rollMarginMm;
    QPageLayout layout;
    QRectF printable;
    for (int attempt = 0; attempt < 3; ++attempt) {
        layout = QPageLayout(
            QPageSize(QSizeF(rollWidthMm, heightMm), QPageSize::Millimeter), QPageLayout::Portrait,
            QMarginsF(rollMarginMm, rollMarginMm, rollMarginMm, rollMarginMm), QPageLayout::Millimeter);
        printable = printableOf(layout);
        const double needed = document->size().height() * printable.width() / document->textWidth();
        if (printable.height() >= needed)
            break;
        heightMm += (needed - printable.height()) / unitsPerMm(*document) + 0.5;
    }
    return ReceiptPages(std::move(document), layout, printable, device.logicalDpiX(), std::move(owned));
}

ReceiptPages ReceiptDocument::pages(Paper paper) const {
    // As the PDF writer lays it out, at its resolution.
    auto device = std::make_unique<QImage>(1, 1, QImage::Format_Mono);
    const int dotsPerMeter = qRound(pdfResolution / 0.0254);
    device->setDotsPerMeterX(dotsPerMeter);
    device->setDotsPerMeterY(dotsPerMeter);
    QImage& metrics = *device;
    return pages(
        paper, metrics,
        [](const QPageLayout& layout) { return QRectF(layout.paintRectPixels(pdfResolution)); },
        std::move(device));
}

bool ReceiptDocument::print(QPrinter& printer, Paper paper, QString* error) const {
    printer.setFullPage(false);
    const ReceiptPages laidOut = pages(paper, printer, [&printer](const QPageLayout& layout) {
        printer.setPageLayout(layout);
        return printer.pageRect(QPrinter::DevicePixel);
    });

    // A PDF holds the customer's name and GSTIN: made the owner's alone before the printer writes it,
    // which keeps the file's rights.
    const QString fileName = printer.outputFileName();
    QFile pdf(fileName);
    const bool pdfReady = fileName.isEmpty() || PrivateFiles::openForWriting(pdf);
    pdf.close();
    const auto unwritten = [&] {
        return QStringLiteral("The file could not be written: ") + QDir::toNativeSeparators(fileName) +
               (pdfReady ? QString() : QStringLiteral(" (") + pdf.errorString() + QStringLiteral(")")) +
               QLatin1Char('.');
    };
    QPainter painter;
    if (!pdfReady || !painter.begin(&printer)) {
        if (error)
            *error = fileName.isEmpty() ? QStringLiteral("The printer could not be started.") : unwritten();
        return false;
    }
    for (int page = 0; page < laidOut.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        laidOut.paint(painter, page);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = fileName.isEmpty() ? QStringLiteral("The printer reported an error.") : unwritten();
        return false;
    }
    return true;
}

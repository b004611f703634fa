#pragma once

#include "features/pos/data/sale_receipt.h"
#include "features/pos/presentation/widgets/receipt_pages.h"

#include <QString>

#include <functional>

class QPaintDevice;
class QPrinter;
class QTextDocument;

// The GST tax invoice of one sale as a text document, laid out for an 80 mm thermal roll or for an
// A4 sheet; the receipt dialog shows and prints the paper chosen. It names the seller and, for
// a registered buyer, the buyer with GSTIN and address; the place of supply; each line's HSN code
// (never broken across lines), quantity with unit, rate, taxable value and tax; each tax head with its
// rate and amount; and the totals. A sale billed without the seller's GST registration is headed as a
// cash memo, never as a tax invoice. Every text that comes from the file is escaped, so a name is
// printed as written, never read as markup.
class ReceiptDocument {
public:
    enum class Paper { Roll80mm, A4 };

    ReceiptDocument(SaleReceipt receipt, QString currencySymbol);

    QString html(Paper paper) const;
    // Fills `document` with the layout for `paper` at the paper's printable width, in points, or in the
    // pixels of the paint device the document's layout was given.
    void build(QTextDocument& document, Paper paper) const;
    // The receipt on the pages of `paper` as a PDF of it is printed, which the preview shows.
    ReceiptPages pages(Paper paper) const;
    // Prints on `printer`, set up here for the paper (a roll is one page as long as the receipt).
    // False, with the reason in `error`, when the printer cannot be started or fails, or the PDF file
    // cannot be written.
    bool print(QPrinter& printer, Paper paper, QString* error) const;

    static constexpr double rollWidthMm = 80;
    static constexpr double rollMarginMm = 3;
    static constexpr double a4MarginMm = 15;
    // Of the PDF writer, in dots per inch.
    static constexpr int pdfResolution = 1200;

    static inline const QString notTaxInvoiceText =
        QStringLiteral("Not a tax invoice: billed without the shop's GST registration.");

private:
    // Laid out on `device`; `printableOf` gives a page layout's printable rectangle in its pixels. The
    // pages keep `owned`, the device when no one else keeps it.
    ReceiptPages pages(Paper paper, QPaintDevice& device,
                       const std::function<QRectF(const QPageLayout&)>& printableOf,
                       std::unique_ptr<QPaintDevice> owned = nullptr) const;
    QString money(double value) const;
    QString taxHeadsTable() const;
    static double unitsPerMm(const QTextDocument& document);

    SaleReceipt _receipt;
    QString _currencySymbol;
};

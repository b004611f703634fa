#pragma once

#include "core/widgets/responsive_dialog.h"
#include "features/pos/presentation/widgets/receipt_document.h"

class QPrinter;
class QPushButton;
class ReceiptPreview;
class SegmentedToggle;

// The receipt of one sale, opened as a modal dialog after the checkout: the GST tax invoice on the
// paper chosen (80 mm roll or A4) as it will print, "Print Receipt" through the system print dialog,
// "Save as PDF" without a printer, and "Close". A print that fails says so.
class ReceiptDialog : public ResponsiveDialog {
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("GST Tax Invoice Receipt");
    // The title of a sale billed without the shop's GST registration, which is no tax invoice.
    static inline const QString cashMemoTitle = QStringLiteral("Cash Memo Receipt");

    // `currencySymbol` is the sale's own symbol when it has one, else the one chosen in the settings.
    ReceiptDialog(const SaleReceipt& receipt, const QString& currencySymbol, QWidget* parent = nullptr);

    const SaleReceipt& receipt() const { return _receipt; }
    ReceiptDocument::Paper paper() const;
    void setPaper(ReceiptDocument::Paper paper);
    // Prints on a printer that is set up already (the print dialog's, or a PDF file); the outcome is
    // shown in a snack bar over the dialog.
    bool printOn(QPrinter& printer);
    // The PDF file "Save as PDF" proposes, by its full path: the invoice number in the documents
    // folder (made when it is missing as the dialog opens).
    QString suggestedPdfPath() const;

private:
    static const QString& titleOf(const SaleReceipt& receipt);
    // The receipt on the chosen paper, as it will print.
    void showPaper();
    void printReceipt();
    void saveAsPdf();

    SaleReceipt _receipt;
    ReceiptDocument _document;
    ReceiptPreview* _view;
    SegmentedToggle* _paper;
};

/*
 * Shows a finished sale's receipt on the chosen paper and sends it to a printer or a PDF file. The
 * paper toggle is the one place that holds the choice: paper() reads it for both the preview and
 * the output, so what is printed matches what is shown. Changing it goes through setPaper to
 * showPaper, which lays out the pages again and fits the dialog's width. Printing and saving
 * differ only in how they set up the QPrinter; both finish in printOn, which reports the outcome
 * in a snack bar.
 */
#include "features/pos/presentation/dialogs/receipt_dialog.h"

#include "core/platform/folders.h"
#include "core/platform/platform.h"
#include "core/platform/private_files.h"
#include "core/theme/app_theme.h"
#include "core/utils/file_name_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/segmented_toggle.h"
#include "core/widgets/snack_bar.h"
#include "features/pos/presentation/widgets/receipt_preview.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The dialog's usual width, and the lower bound that showPaper keeps.
constexpr int kContentWidth = 440;

// Built before the dialog exists (the frame takes them in its constructor), so they are found by name.
QWidget* titleRow(const QString& title) {
    const AppTheme theme = AppTheme::current();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title, row);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme.textStyle(AppTheme::TextRole::titleLarge).font());
    layout->addWidget(heading, 1);
    auto* close = new QToolButton(row);
    // The object names here and in the helpers below are what the constructor looks up; a renamed
    // one would make findChild return null.
    close->setObjectName(QStringLiteral("receipt_close_x"));
    close->setAutoRaise(true);
    close->setIcon(AppIcons::icon(QStringLiteral("close"), AppTheme::ColorRole::onSurface));
    close->setToolTip(QStringLiteral("Close"));
    layout->addWidget(close);
    return row;
}

// The paper choice over the receipt as it will print.
QWidget* receiptContent() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Position 0 is the roll and 1 is A4; paper(), setPaper and the constructor's handler all
    // count on this order.
    auto* paper = new SegmentedToggle({QStringLiteral("80 mm roll"), QStringLiteral("A4")}, content);
    paper->setObjectName(QStringLiteral("receipt_paper"));
    // Set before the dialog connects to the toggle, so showPaper is not run by this and the
    // constructor calls it itself.
    paper->setCurrentIndex(0);
    column->addWidget(paper);
    auto* view = new ReceiptPreview(content);
    view->setObjectName(QStringLiteral("receipt_view"));
    column->addWidget(view);
    return content;
}

QWidget* actionBar() {
    const QColor text = AppTheme::current().color(AppTheme::ColorRole::onSurface);
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* save = new QPushButton(AppIcons::icon(QStringLiteral("picture_as_pdf"), text, 18),
                                 QStringLiteral("Save as PDF"), bar);
    save->setObjectName(QStringLiteral("receipt_save_pdf"));
    layout->addWidget(save);
    auto* print = new QPushButton(AppIcons::icon(QStringLiteral("print"), text, 18),
                                  QStringLiteral("Print Receipt"), bar);
    print->setObjectName(QStringLiteral("receipt_print"));
    layout->addWidget(print);
    auto* close = new QPushButton(QStringLiteral("Close"), bar);
    close->setObjectName(QStringLiteral("receipt_close"));
    // Enter closes the dialog unless another button has the focus, so a stray key does not print.
    close->setDefault(true);
    layout->addWidget(close);
    return bar;
}
} // namespace

const QString& ReceiptDialog::titleOf(const SaleReceipt& receipt) {
    // Gives back a reference, so both choices must be stored strings that outlive the call.
    return receipt.registeredSeller ? title : cashMemoTitle;
}

// titleOf runs before the base class is built, so it may depend only on the receipt passed in. The
// receipt is kept as well as the document, since the PDF's proposed name needs the invoice number.
ReceiptDialog::ReceiptDialog(const SaleReceipt& receipt, const QString& currencySymbol, QWidget* parent)
    : ResponsiveDialog(titleRow(titleOf(receipt)), receiptContent(), {actionBar()}, kContentWidth, parent),
      _receipt(receipt), _document(receipt, currencySymbol),
      _view(findChild<ReceiptPreview*>(QStringLiteral("receipt_view"))),
      _paper(findChild<SegmentedToggle*>(QStringLiteral("receipt_paper"))) {
    connect(_paper, &SegmentedToggle::indexPressed, this, [this](int index) {
        setPaper(index == 1 ? ReceiptDocument::Paper::A4 : ReceiptDocument::Paper::Roll80mm);
    });
    setWindowTitle(titleOf(receipt));
    showPaper();

    // The X rejects and the Close button accepts: both close the dialog, but with different result
    // codes.
    connect(findChild<QToolButton*>(QStringLiteral("receipt_close_x")), &QToolButton::clicked, this,
            &QDialog::reject);
    connect(findChild<QPushButton*>(QStringLiteral("receipt_close")), &QPushButton::clicked, this,
            &QDialog::accept);
    connect(findChild<QPushButton*>(QStringLiteral("receipt_print")), &QPushButton::clicked, this,
            &ReceiptDialog::printReceipt);
    connect(findChild<QPushButton*>(QStringLiteral("receipt_save_pdf")), &QPushButton::clicked, this,
            &ReceiptDialog::saveAsPdf);
}

ReceiptDocument::Paper ReceiptDialog::paper() const {
    // Any index other than 1 counts as the roll.
    return _paper->currentIndex() == 1 ? ReceiptDocument::Paper::A4 : ReceiptDocument::Paper::Roll80mm;
}

void ReceiptDialog::setPaper(ReceiptDocument::Paper paper) {
    // Choosing the paper already shown does not lay out the pages again.
    if (paper == this->paper())
        return;
    _paper->setCurrentIndex(paper == ReceiptDocument::Paper::A4 ? 1 : 0);
    showPaper();
}

void ReceiptDialog::showPaper() {
    // The new pages go in before paperWidth() is read below. A paper 300 wide leaves the limit at
    // 440, one 800 wide raises it to 800.
    _view->setPages(_document.pages(paper()));
    // A roll shows at its own width in the dialog's usual one; an A4 sheet widens the dialog up to the
    // sheet's width where the window has the room.
    setMaxWidth(std::max(kContentWidth, _view->paperWidth()));
}

bool ReceiptDialog::printOn(QPrinter& printer) {
    // The printer's own format picks the wording, so callers must set it before they come here.
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    QString error;
    // print fills in the error text on failure, and that message stays up a second longer than a
    // success.
    if (!_document.print(printer, paper(), &error)) {
        SnackBar::show(this,
                       (pdf ? QStringLiteral("The receipt could not be saved as PDF: ")
                            : QStringLiteral("Printing failed: ")) +
                           error,
                       SnackBar::Kind::failure, 4000);
        return false;
    }
    const QString message =
        pdf ? QStringLiteral("Receipt saved as ") + QDir::toNativeSeparators(printer.outputFileName())
            : QStringLiteral("Receipt sent to the printer");
    SnackBar::show(this, message, SnackBar::Kind::success, 3000);
    return true;
}

QString ReceiptDialog::suggestedPdfPath() const {
    // The invoice number may come from another device: made a plain file name, it cannot point elsewhere.
    const QString name = _receipt.sale.invoiceNumber.isEmpty()
                             ? QStringLiteral("receipt")
                             : FileNameText::safe(_receipt.sale.invoiceNumber);
    // A platform that names no documents folder: the home folder, so the proposal is never relative
    // to wherever the program was started.
    const QString documents = Platform::folders().documents();
    // A sale without an invoice number in the home folder is proposed as "receipt.pdf" there.
    const QString folder = documents.isEmpty() ? QDir::homePath() : documents;
    return QDir::cleanPath(QDir(folder).absoluteFilePath(name + QStringLiteral(".pdf")));
}

void ReceiptDialog::printReceipt() {
    QPrinter printer(QPrinter::HighResolution);
    // The dialog writes the cashier's choices into the printer. It is declared after the printer,
    // so it is destroyed first and does not outlive what it points to.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Receipt"));
    // Cancelling prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    printOn(printer);
}

void ReceiptDialog::saveAsPdf() {
    // The proposal is saved to as it stands: its folder is made (the owner's alone, as the business
    // files') when it is missing, as the report exports do, so the file dialog opens in it too.
    const QString proposed = suggestedPdfPath();
    PrivateFiles::makeFolder(QFileInfo(proposed).absolutePath());
    QFileDialog dialog(this, QStringLiteral("Save as PDF"), proposed, QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets one: "bill" becomes "bill.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(proposed);
    // The second test guards first() below, which needs at least one file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The format is set outright, so a chosen name with another ending is still written as PDF,
    // and printOn words its message for a file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dialog.selectedFiles().first());
    printOn(printer);
}

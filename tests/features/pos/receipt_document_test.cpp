/*
 * Follows a completed sale to its receipt: the printed text, the page counts, the dialog's preview
 * and the place, name and permissions of the saved PDF. The tests sell through the point of sale
 * or a sale fixture, load the SaleReceipt back through its repository and hand it to a
 * ReceiptDocument or a ReceiptDialog. Printed output is judged from outside, by running pdftotext
 * and pdfinfo on the written file, so both programs must be installed. The fixture sets the clock,
 * the registration and two products before each test. The tests that step through both themes set
 * the light one again at their end, because the theme belongs to the whole application.
 */
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/platform.h"
#include "core/platform/private_files.h"
#include "core/theme/app_theme.h"
#include "core/widgets/segmented_toggle.h"
#include "core/widgets/snack_bar.h"
#include "features/pos/data/sale_receipt_repository.h"
#include "features/pos/presentation/dialogs/receipt_dialog.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/receipt_document.h"
#include "features/pos/presentation/widgets/receipt_preview.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "pos_test_data.h"
#include "support/catalogue_fixture.h"
#include "support/file_mode.h"
#include "support/platform_fixture.h"
#include "support/sale_fixture.h"
#include "support/shop_tills.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtMath>

namespace {
// The text of a printed PDF as a reader extracts it, blanks collapsed.
QString pdfText(const QString& path) {
    // A failure comes back as text instead of stopping the test: the caller's contains() check
    // then fails and prints the reason. The -layout option keeps the cells of a table row on one
    // line, and simplified() turns the runs of blanks, line breaks and form feeds between them
    // into single spaces, so a whole row can be matched as one string.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: ") + QString::fromUtf8(process.readAllStandardError()) +
               QLatin1Char('>');
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// A shop registered in state 27 with two taxable products in stock, and helpers that sell them and
// open the receipt over a window. GoogleTest builds a new object for each test, so stock,
// customers and the temporary folder start afresh.
class ReceiptDocumentTest : public PlatformFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, because the steps below use the clock it provides.
        PlatformFixture::SetUp();
        // With the time fixed, the tests can expect "Date: 10 May 2025" and need not work out
        // today's date.
        clock.setNow(QDateTime(QDate(2025, 5, 10), QTime(10, 15)));
        // The customer that sell() creates is in state 27 too, so the sale stays within one state
        // and its tax is split into equal CGST and SGST parts.
        const QString registration = PosTestData::addRegistration(QStringLiteral("27"));
        // The receipt joins address, state name and pincode into one line, "12 Market Road, Pune,
        // Maharashtra, 411001", which the first test expects word for word.
        PosTestData::db().execute(
            QStringLiteral(
                "UPDATE gst_registrations SET gstin = '27AAPFU0939F1ZV', state_name = 'Maharashtra', "
                "address = '12 Market Road, Pune', pincode = '411001' WHERE id = ?"),
            {registration});
        // The tags are part of the name and have to appear on paper as typed, which fails if the
        // name reaches the document's HTML unescaped. The values follow the recipe's field order:
        // name, GST rate, cess rate, tax category, HSN code, selling price, cost price. Stock
        // stays at its default of 10.
        tea = PosTestData::addProduct({"Tea <b>1kg</b>", 18, 0, "TAXABLE", "0902", 100, 70});
        pen = PosTestData::addProduct({"Gel Pen", 12, 0, "TAXABLE", "9608", 25, 15});
    }

    // Sells two teas and one pen to a new customer and loads the receipt from the database, so the
    // tests see what was stored and not what the cart held. Adding the same batch twice raises the
    // quantity of one line: the teas print as a single row of 2.
    SaleReceipt sell(const QString& paymentMethod, std::optional<double> paid) {
        PosProvider pos;
        pos.addToCart(tea, tea.batches.first());
        pos.addToCart(tea, tea.batches.first());
        pos.addToCart(pen, pen.batches.first());
        pos.setSelectedCustomer(PosTestData::addCustomer(QStringLiteral("Asha Traders"), QStringLiteral("27"),
                                                         QStringLiteral("27AABCU9603R1ZN")));
        pos.setPaymentMethod(paymentMethod);
        // Without an amount the provider's own rule for the payment method stands: the first test
        // expects 264 paid for cash and 0 for credit.
        if (paid)
            pos.setPaidAmount(*paid);
        const std::optional<Sale> sale = pos.submitSale(QStringLiteral("INR"), QStringLiteral("₹"));
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed sale is
        // recorded here and the function goes on. The value_or() calls then pass an empty id
        // instead of reading an empty optional.
        EXPECT_TRUE(sale.has_value()) << pos.error().value_or(QString()).toStdString();
        return SaleReceiptRepository().receiptFor(sale.value_or(Sale{}).id.value_or(QString()),
                                                  QStringLiteral("Sharma General Store"));
    }

    // A screenshot's name: what it shows, the window's width and the theme.
    static QString shotName(const QString& what, QSize size, ThemeMode mode) {
        // A roll preview in a window 800 wide in the dark theme gives
        // "receipt_preview_roll_800_dark". The height is not part of the name, so two sizes of
        // equal width would share a file.
        return QStringLiteral("%1_%2_%3")
            .arg(what)
            .arg(size.width())
            .arg(mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
    }
    // A shop's window of `size` in the theme of `mode`, shown.
    static std::unique_ptr<QWidget> shownWindow(QSize size, ThemeMode mode) {
        // The theme is set before the window exists, so the window and a dialog opened over it are
        // built with it from the start.
        AppTheme::apply(*qApp, mode);
        auto window = std::make_unique<QWidget>();
        window->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    // The receipt's window opened over `window`, as the checkout opens it.
    static std::unique_ptr<ReceiptDialog> openOver(QWidget& window, const SaleReceipt& receipt) {
        // The dialog is a child of the window and is owned by the returned pointer as well, so it
        // must be destroyed before the window. Callers get this by declaring the window first,
        // since locals are destroyed in reverse order.
        auto dialog = std::make_unique<ReceiptDialog>(receipt, QStringLiteral("₹"), &window);
        // Unlike exec(), open() returns at once, so the test can go on working with the dialog.
        dialog->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    Product tea;
    Product pen;
    // Removed with everything in it when the test object is destroyed, so the written PDFs need no
    // cleanup.
    QTemporaryDir dir;
};
} // namespace

// The printed invoice names the seller as registered, every line with its tax and what was paid and
// is still due, on both papers. 2 teas at 100 + 18 % and a pen at 25 + 12 %: 264 in all.
TEST_F(ReceiptDocumentTest, PrintedInvoiceHoldsTheSellerEveryLineAndTotalPaidAndDue) {
    struct Case {
        const char* name;
        QString method;
        std::optional<double> paid;
        QString paidText;
        QString dueText;
    };
    // The teas cost 200 plus 36 tax and the pen 25 plus 3, so 225 + 39 = 264. A part payment of
    // 100 leaves 164 due.
    const Case cases[] = {
        {"paid in full", QStringLiteral("cash"), std::nullopt, QStringLiteral("Paid: ₹ 264.00"),
         QStringLiteral("Due: ₹ 0.00")},
        {"part-paid", QStringLiteral("upi"), 100.0, QStringLiteral("Paid: ₹ 100.00"),
         QStringLiteral("Due: ₹ 164.00")},
        {"credit", QStringLiteral("credit"), std::nullopt, QStringLiteral("Paid: ₹ 0.00"),
         QStringLiteral("Due: ₹ 264.00")},
    };
    // Each round makes a new sale from the same stock: three rounds take 6 of the 10 teas and 3 of
    // the 10 pens. A further case has to fit in what is left.
    for (const Case& c : cases) {
        const SaleReceipt receipt = sell(c.method, c.paid);
        const ReceiptDocument document(receipt, QStringLiteral("₹"));
        for (const auto paper : {ReceiptDocument::Paper::Roll80mm, ReceiptDocument::Paper::A4}) {
            SCOPED_TRACE(std::string(c.name) + (paper == ReceiptDocument::Paper::A4 ? " A4" : " roll"));
            // The roll's quantity shares a cell with the rate.
            const bool roll = paper == ReceiptDocument::Paper::Roll80mm;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            // Both papers and all three cases write to this one name, so the text has to be read
            // before the next print replaces the file.
            const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
            printer.setOutputFileName(path);
            QString error;
            // Stops the test on failure, because the PDF of the round before may still lie at this
            // path and would be read in its place.
            ASSERT_TRUE(document.print(printer, paper, &error)) << error.toStdString();

            const QString text = pdfText(path);
            // A row reads quantity, rate, taxable value, tax rate and tax: 2 × 100.00 makes
            // 200.00, and 18% of that is 36.00. Matching it as one string also checks the order of
            // the columns. The tax of 36 + 3 = 39 splits into 19.50 CGST and 19.50 SGST.
            for (const QString& expected : {QStringLiteral("Sharma General Store"),
                                            QStringLiteral("GSTIN: 27AAPFU0939F1ZV"),
                                            QStringLiteral("12 Market Road, Pune, Maharashtra, 411001"),
                                            QStringLiteral("TAX INVOICE"),
                                            QStringLiteral("Invoice #: ") + receipt.sale.invoiceNumber,
                                            QStringLiteral("Date: 10 May 2025"),
                                            QStringLiteral("Customer: Asha Traders"),
                                            QStringLiteral("Customer GSTIN: 27AABCU9603R1ZN"),
                                            QStringLiteral("Place of Supply: 27 - Maharashtra"),
                                            QStringLiteral("Payment Mode: ") + c.method.toUpper(),
                                            QStringLiteral("Tea <b>1kg</b>"),
                                            QStringLiteral("0902"),
                                            roll ? QStringLiteral("2 × 100.00 200.00 18% 36.00")
                                                 : QStringLiteral("2 100.00 200.00 18% 36.00"),
                                            QStringLiteral("Gel Pen"),
                                            QStringLiteral("9608"),
                                            roll ? QStringLiteral("1 × 25.00 25.00 12% 3.00")
                                                 : QStringLiteral("1 25.00 25.00 12% 3.00"),
                                            QStringLiteral("Taxable Amount: ₹ 225.00"),
                                            QStringLiteral("CGST: ₹ 19.50"),
                                            QStringLiteral("SGST: ₹ 19.50"),
                                            QStringLiteral("TOTAL: ₹ 264.00"),
                                            c.paidText,
                                            c.dueText})
                EXPECT_TRUE(text.contains(expected))
                    << expected.toStdString() << "\nin: " << text.toStdString();
        }
    }
}

// A sale that names no place of supply (written elsewhere) shows the seller's registered state,
// never a fixed one; a walk-in bill shows no customer lines.
TEST_F(ReceiptDocumentTest, PlaceOfSupplyFallsBackToTheRegistrationsState) {
    // No customer is selected, which makes this a walk-in bill.
    PosProvider pos;
    pos.addToCart(pen, pen.batches.first());
    const std::optional<Sale> sale = pos.submitSale(QStringLiteral("INR"), QStringLiteral("₹"));
    ASSERT_TRUE(sale.has_value());
    // The columns are cleared after the sale but before the receipt is loaded, because the
    // fallback is applied on loading: the receipt's placeOfSupply already holds the registration's
    // state.
    PosTestData::db().execute(QStringLiteral("UPDATE sales SET place_of_supply_state_code = NULL, "
                                             "place_of_supply_state_name = NULL WHERE id = ?"),
                              {*sale->id});
    const SaleReceipt receipt = SaleReceiptRepository().receiptFor(*sale->id, QString());
    EXPECT_EQ(receipt.placeOfSupply, QStringLiteral("27 - Maharashtra"));
    // Without a signed-in business name the registration names the seller.
    EXPECT_EQ(receipt.sellerName, QStringLiteral("Registered Seller"));
    // Looking for the bare word "Customer" covers the name line and the "Customer GSTIN" line at
    // once.
    const QString html = ReceiptDocument(receipt, QStringLiteral("₹")).html(ReceiptDocument::Paper::Roll80mm);
    EXPECT_FALSE(html.contains(QStringLiteral("Customer")));
    EXPECT_EQ(receipt.lines.size(), 1);

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The parent folder does not exist, so the write must fail. print() then returns false and
    // fills the error text; just its beginning is compared here, as the rest names the path and
    // the reason.
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/receipt.pdf")));
    QString error;
    EXPECT_FALSE(
        ReceiptDocument(receipt, QStringLiteral("₹")).print(printer, ReceiptDocument::Paper::A4, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The file could not be written: "))) << error.toStdString();
}

// "Save as PDF" asks where, writes the invoice there on the chosen paper and says so.
TEST_F(ReceiptDocumentTest, DialogSavesTheInvoiceAsPdfWhereTheCashierSays) {
    const SaleReceipt receipt = sell(QStringLiteral("cash"), std::nullopt);
    ReceiptDialog dialog(receipt, QStringLiteral("₹"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), ReceiptDialog::title);
    EXPECT_TRUE(dialog.suggestedPdfPath().endsWith(receipt.sale.invoiceNumber + QStringLiteral(".pdf")));
    // Button 1 of the switch is A4 and button 0 the 80 mm roll.
    QTest::mouseClick(dialog.findChild<SegmentedToggle*>(QStringLiteral("receipt_paper"))->button(1),
                      Qt::LeftButton);
    EXPECT_EQ(dialog.paper(), ReceiptDocument::Paper::A4);

    // A file the cashier chooses to replace, readable by everyone so far.
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    // The file has to exist beforehand, or the file dialog would not ask whether to replace it.
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    // Starting from wider permissions makes the mode check below meaningful: it passes just when
    // saving narrows the mode of a file that was already there.
    ASSERT_TRUE(
        QFile::setPermissions(path, PrivateFiles::kFile | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The click on Save runs the file dialog in a nested event loop and does not return until that
    // is closed. The answer is therefore queued before the click, and the zero timer fires once
    // the nested loop runs.
    QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        files->selectFile(path);
        // The file dialog asks before it replaces the file; the cashier says yes.
        QTimer::singleShot(0, [] {
            auto* replace = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(replace, nullptr);
            replace->button(QMessageBox::Yes)->click();
        });
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        // It blocks in turn while the replace question is open, which is why the timer that
        // answers the question is queued before this call.
        QMetaObject::invokeMethod(files, "accept");
    });
    // When the click returns, both nested dialogs have closed and the save has finished, so the
    // file can be checked straight away.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("receipt_save_pdf")), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    // The customer's name and GSTIN: the owner's alone, as the shop's own files are.
    EXPECT_EQ(fileMode(path), PrivateFiles::kFile);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("GSTIN: 27AAPFU0939F1ZV"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice #: ") + receipt.sale.invoiceNumber))
        << text.toStdString();
    // The message is looked up on the receipt dialog, as that is where the cashier is still
    // working after the save.
    ASSERT_NE(SnackBar::current(&dialog), nullptr);
    EXPECT_TRUE(SnackBar::current(&dialog)->message().startsWith(QStringLiteral("Receipt saved as ")));
}

// The roll is cut once, after the last line, whatever the bill holds; an A4 sheet takes the pages
// its lines need. Counted by the PDF reader in what was really printed, "Thank you…" included.
TEST_F(ReceiptDocumentTest, AReceiptIsAsManyPagesAsItsContentNeeds) {
    // As the program prints: with its theme's type, whose heights do not round the way the plain
    // default's do.
    AppTheme::apply(*qApp, ThemeMode::light);
    // A nil-rated product sold alone makes the document a "BILL OF SUPPLY" instead of a "TAX
    // INVOICE".
    const Product rice = PosTestData::addProduct({"Loose Rice", 0, 0, "NIL_RATED", "1006", 60, 45, 500});
    // Each pair is a product and the number of units. Units are added one at a time and join one
    // line, so {rice, 3} gives a single line of quantity 3.
    const auto saleOf = [](const QList<std::pair<Product, int>>& lines) {
        PosProvider pos;
        for (const auto& [product, times] : lines)
            for (int i = 0; i < times; ++i)
                pos.addToCart(product, product.batches.first());
        const std::optional<Sale> sale = pos.submitSale(QStringLiteral("INR"), QStringLiteral("₹"));
        EXPECT_TRUE(sale.has_value()) << pos.error().value_or(QString()).toStdString();
        return SaleReceiptRepository().receiptFor(sale.value_or(Sale{}).id.value_or(QString()),
                                                  QStringLiteral("Sharma General Store"));
    };
    // Forty-five different products are needed, because repeated units of one product would raise
    // a quantity and leave the bill just as short.
    QList<std::pair<Product, int>> many;
    for (int i = 0; i < 45; ++i)
        many.append({PosTestData::addProduct(
                         {QStringLiteral("Spice Mix %1").arg(i), 5, 0, "TAXABLE", "0910", 20, 12, 50}),
                     1});
    struct Case {
        const char* name;
        QList<std::pair<Product, int>> lines;
        QString heading;
        int rollPages;
        int a4Pages;
    };
    // One taxable line is enough for the heading "TAX INVOICE", as the mixed bill with rice shows.
    // The forty-five lines still make one page on the roll, whose length follows the content, but
    // run on to a second A4 sheet.
    const Case cases[] = {
        {"one-line bill of supply", {{rice, 1}}, QStringLiteral("BILL OF SUPPLY"), 1, 1},
        {"one-line tax invoice", {{pen, 1}}, QStringLiteral("TAX INVOICE"), 1, 1},
        {"three lines", {{tea, 2}, {pen, 1}, {rice, 3}}, QStringLiteral("TAX INVOICE"), 1, 1},
        {"forty-five lines", many, QStringLiteral("TAX INVOICE"), 1, 2},
    };
    // Returns -1 when pdfinfo cannot be run, fails or prints no page count. No case expects that
    // number, so the comparison fails instead of passing by accident. The multiline option lets ^
    // and $ match at each line of the output, not just at its two ends.
    const auto pagesOf = [](const QString& path) {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {path});
        if (!process.waitForFinished(20000) || process.exitCode() != 0)
            return -1;
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(process.readAllStandardOutput()));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    for (const Case& c : cases) {
        const SaleReceipt receipt = saleOf(c.lines);
        // The expected page counts rest on the number of lines, so a cart that merged or dropped
        // one stops the test here.
        ASSERT_EQ(receipt.lines.size(), c.lines.size()) << c.name;
        const ReceiptDocument document(receipt, QStringLiteral("₹"));
        for (const auto paper : {ReceiptDocument::Paper::Roll80mm, ReceiptDocument::Paper::A4}) {
            const bool roll = paper == ReceiptDocument::Paper::Roll80mm;
            SCOPED_TRACE(std::string(c.name) + (roll ? " roll" : " A4"));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QString path = dir.filePath(QStringLiteral("pages.pdf"));
            printer.setOutputFileName(path);
            QString error;
            ASSERT_TRUE(document.print(printer, paper, &error)) << error.toStdString();
            EXPECT_EQ(pagesOf(path), roll ? c.rollPages : c.a4Pages);
            const QString text = pdfText(path);
            EXPECT_TRUE(text.contains(c.heading)) << text.toStdString();
            // The closing words must be the very last text, so nothing may spill over behind them.
            // This works because pdfText() strips the form feed that pdftotext writes after a
            // page.
            EXPECT_TRUE(text.endsWith(QStringLiteral("Thank you for shopping with us!")))
                << text.toStdString();
        }
    }
}

// The invoice number may arrive from another device; the name proposed for its PDF stays a plain file
// name in the documents folder, made safe as the report exports' names are.
TEST_F(ReceiptDocumentTest, TheProposedPdfNameStaysInTheDocumentsFolder) {
    // Not const, because each case below puts another invoice number into this copy. The stored
    // sale keeps its own.
    SaleReceipt receipt = sell(QStringLiteral("cash"), std::nullopt);
    const QString documents = QDir(folders.documents()).absolutePath();
    struct Case {
        const char* invoiceNumber;
        const char* fileName;
    };
    // Separators, the colon, the blank, "?" and "*" each become one underscore, while dots and
    // hyphens stay. So "C:/INV 1?*" turns into "C__INV_1__": two underscores for ":/", one for the
    // blank and two for "?*". Dots may stay because ".." without a separator beside it is just
    // part of a name.
    const Case cases[] = {
        {"../../x", ".._.._x.pdf"},
        {"..\\..\\Windows\\x", ".._.._Windows_x.pdf"},
        {"C:/INV 1?*", "C__INV_1__.pdf"},
        {"INV-20250510-0001", "INV-20250510-0001.pdf"},
        {"", "receipt.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invoiceNumber);
        receipt.sale.invoiceNumber = QString::fromUtf8(c.invoiceNumber);
        const ReceiptDialog dialog(receipt, QStringLiteral("₹"));
        const QFileInfo proposed(dialog.suggestedPdfPath());
        // Folder and name are checked apart: a separator left in the name would move the folder,
        // even if the last part still looked right.
        EXPECT_EQ(proposed.absolutePath(), documents);
        EXPECT_EQ(proposed.fileName(), QString::fromUtf8(c.fileName));
    }
}

// The same number arriving the way it can: another till of the shop changes it, and this till pulls it.
TEST_F(ReceiptDocumentTest, ANumberPulledFromAnotherTillIsProposedInsideTheDocumentsFolder) {
    ShopTills tills;
    // open() returns the reason when it fails and nothing when it succeeds, hence ASSERT_FALSE on
    // the optional.
    const std::optional<QString> failed = tills.open();
    ASSERT_FALSE(failed) << failed.value_or(QString()).toStdString();
    const Product rice = CatalogueFixture::product(QStringLiteral("RICE"), 10, 100, 5);
    const QString id = SaleFixture::cashSale({{rice, rice.batches.first(), 1}}).id.value_or(QString());
    // The change goes through the outbox repository, so that the push below has something to send.
    // The number is set to the hostile form on the first till, after the sale was made normally.
    withTransaction(*tills.first().db(), [&](SqlConnection& tx) {
        SyncOutboxRepository::instance().updateRecorded(tx, QStringLiteral("sales"), id,
                                                        RowMap{{"invoice_number", "../../x"}});
    });
    ASSERT_TRUE(ShopTills::push().success);

    // The steps must keep this order: the first till pushes, then the second becomes the active
    // one, then it pulls. The repository below reads from the active till.
    tills.second().activate();
    ASSERT_TRUE(ShopTills::pull().success);
    const SaleReceipt receipt = SaleReceiptRepository().receiptFor(id, QStringLiteral("Asha Kirana"));
    // The number has to arrive unchanged. This shows that the cleaning happens when the file name
    // is proposed and not during the sync.
    ASSERT_EQ(receipt.sale.invoiceNumber, QStringLiteral("../../x"));
    const ReceiptDialog dialog(receipt, QStringLiteral("₹"));
    const QFileInfo proposed(dialog.suggestedPdfPath());
    EXPECT_EQ(proposed.absolutePath(), QDir(Platform::folders().documents()).absolutePath());
    EXPECT_EQ(proposed.fileName(), QStringLiteral(".._.._x.pdf"));
}

// A home without a Documents folder: "Save as PDF" proposes the invoice in that folder, by its full
// path, and accepting the proposal as it stands writes the file there; the folder is made for its
// owner alone.
TEST_F(ReceiptDocumentTest, SavingThePdfWhereItIsProposedWritesItWhenTheDocumentsFolderIsMissing) {
    const SaleReceipt receipt = sell(QStringLiteral("cash"), std::nullopt);
    const QString documents = folders.documents();
    // The test means something just while the folder is missing, so a fixture or a sale that
    // created it would stop the test here.
    ASSERT_FALSE(QFileInfo::exists(documents));
    ReceiptDialog dialog(receipt, QStringLiteral("₹"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QString proposed = dialog.suggestedPdfPath();
    EXPECT_TRUE(QFileInfo(proposed).isAbsolute()) << proposed.toStdString();
    EXPECT_EQ(proposed, QDir(documents).filePath(receipt.sale.invoiceNumber + QStringLiteral(".pdf")));
    // Filled in while the file dialog is open and compared after it has closed, when its widgets
    // can no longer be asked.
    QString shownName;
    QString shownFolder;
    QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        shownFolder = files->directory().absolutePath();
        // This is the object name Qt gives the name field of its own file dialog, so the test
        // depends on that dialog being shown and not the platform's native one.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        shownName = name->text();
        // The cashier takes the proposal with Enter.
        QTest::keyClick(name, Qt::Key_Return);
    });
    auto* save = dialog.findChild<QPushButton*>(QStringLiteral("receipt_save_pdf"));
    // A key press goes to the button as the cashier's would. Space presses it, and the call
    // returns once the file dialog that it opens has closed.
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Space);
    EXPECT_EQ(shownFolder, documents);
    EXPECT_EQ(shownName, receipt.sale.invoiceNumber + QStringLiteral(".pdf"));
    ASSERT_TRUE(QFile::exists(proposed));
    // The folder was missing before, so its mode comes from the save itself and not from an
    // earlier setup.
    EXPECT_EQ(fileMode(documents), PrivateFiles::kFolder);
    EXPECT_TRUE(pdfText(proposed).contains(QStringLiteral("Invoice #: ") + receipt.sale.invoiceNumber));
    ASSERT_NE(SnackBar::current(&dialog), nullptr);
    // The message spells the path with the platform's separators, while the proposal uses Qt's
    // forward slashes.
    EXPECT_EQ(SnackBar::current(&dialog)->message(),
              QStringLiteral("Receipt saved as ") + QDir::toNativeSeparators(proposed));
}

// A platform that names no documents folder: the proposal is still a full path, in the home folder,
// never one relative to wherever the program was started.
TEST_F(ReceiptDocumentTest, WithoutADocumentsFolderThePdfIsProposedInTheHomeFolder) {
    const SaleReceipt receipt = sell(QStringLiteral("cash"), std::nullopt);
    // Set before the dialog is built and asked for its proposal, but after the sale, which does
    // not concern the folder.
    folders.setDocumentsUnavailable();
    const ReceiptDialog dialog(receipt, QStringLiteral("₹"));
    const QFileInfo proposed(dialog.suggestedPdfPath());
    EXPECT_TRUE(proposed.isAbsolute()) << dialog.suggestedPdfPath().toStdString();
    EXPECT_EQ(proposed.absolutePath(), QDir::homePath());
    EXPECT_EQ(proposed.fileName(), receipt.sale.invoiceNumber + QStringLiteral(".pdf"));
}

// The preview shows the paper chosen as Print and Save as PDF make it: the page size and the number
// of pages of the PDF written next, each sheet with the paper's proportions and whole in the window,
// at the window sizes a shop has and in both themes.
TEST_F(ReceiptDocumentTest, ThePreviewShowsThePagesOfTheChosenPaperAsTheyPrint) {
    PosProvider pos;
    // Three products with very long names give lines that have to wrap, which makes the height of
    // the roll depend on the layout and not just on the number of lines.
    for (int i = 0; i < 3; ++i) {
        const Product product = PosTestData::addProduct(
            {QStringLiteral(
                 "Premium Kashmiri Saffron Strands in a Gift Box for Festive Hampers and Weddings %1")
                 .arg(i),
             5, 0, "TAXABLE", "0910", 900, 700});
        pos.addToCart(product, product.batches.first());
    }
    const std::optional<Sale> sale = pos.submitSale(QStringLiteral("INR"), QStringLiteral("₹"));
    ASSERT_TRUE(sale.has_value()) << pos.error().value_or(QString()).toStdString();
    const SaleReceipt receipt =
        SaleReceiptRepository().receiptFor(*sale->id, QStringLiteral("Punjab Dry Fruits"));
    // The page size and count of a written PDF, in points.
    const auto pdfPages = [](const QString& path) {
        // If pdfinfo fails, nothing matches and the result is a size of 0 by 0 with 0 pages, which
        // the comparisons below reject.
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {path});
        process.waitForFinished(20000);
        const QString info = QString::fromUtf8(process.readAllStandardOutput());
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return std::make_pair(QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()),
                              pages.captured(1).toInt());
    };
    QDir().mkpath(QStringLiteral(RETAIL_BINARY_DIR "/screenshots"));
    // Two sizes, two themes and two papers make eight rounds, each with its own window and dialog,
    // so no round inherits the layout of the one before.
    for (const QSize size : {QSize(1366, 768), QSize(800, 600)})
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark})
            for (const int paper : {1, 0}) {
                const bool a4 = paper == 1;
                const QString shot = shotName(a4 ? QStringLiteral("receipt_preview_a4")
                                                 : QStringLiteral("receipt_preview_roll"),
                                              size, mode);
                SCOPED_TRACE(shot.toStdString());
                const std::unique_ptr<QWidget> window = shownWindow(size, mode);
                const std::unique_ptr<ReceiptDialog> opened = openOver(*window, receipt);
                ReceiptDialog& dialog = *opened;
                // From the other paper, so the choice is what changes the preview.
                auto* toggle = dialog.findChild<SegmentedToggle*>(QStringLiteral("receipt_paper"));
                // For A4, paper is 1, so button 0 is clicked first and then button 1; for the roll
                // it is the other way round.
                QTest::mouseClick(toggle->button(1 - paper), Qt::LeftButton);
                QTest::mouseClick(toggle->button(paper), Qt::LeftButton);
                // Lets the event loop run so that resizing and layout queued by the switch are
                // done before anything is measured.
                QTest::qWait(20);
                ASSERT_EQ(dialog.paper(), a4 ? ReceiptDocument::Paper::A4 : ReceiptDocument::Paper::Roll80mm);
                // Widened for the sheet or narrowed for the roll, the window stays whole over the one it
                // was opened from, centred on it: its controls never go off the screen's edge.
                const QRect host(window->mapToGlobal(QPoint(0, 0)), window->size());
                const QRect frame(dialog.mapToGlobal(QPoint(0, 0)), dialog.size());
                EXPECT_TRUE(host.contains(frame))
                    << frame.x() << "+" << frame.width() << " over " << host.x() << "+" << host.width();
                // A few pixels are allowed, because halving odd widths rounds.
                EXPECT_LE(std::abs(frame.center().x() - host.center().x()), 4) << "centred";

                auto* view = dialog.findChild<ReceiptPreview*>(QStringLiteral("receipt_view"));
                ASSERT_NE(view, nullptr);
                // pages() is optional and is dereferenced further down, so its absence has to stop
                // the test here.
                ASSERT_TRUE(view->pages().has_value());
                const QString path = dir.filePath(shot + QStringLiteral(".pdf"));
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                // Printed through the dialog and not through a ReceiptDocument, so the paper is
                // the one chosen on the switch.
                ASSERT_TRUE(dialog.printOn(printer));
                const auto [printed, printedPages] = pdfPages(path);
                // Taken in points because pdfinfo reports points, and as the full sheet, margins
                // included.
                const QSizeF shown = view->pages()->pageLayout().fullRect(QPageLayout::Point).size();
                EXPECT_NEAR(shown.width(), printed.width(), 1);
                EXPECT_NEAR(shown.height(), printed.height(), 1);
                EXPECT_EQ(view->pages()->pageCount(), printedPages);
                // An A4 sheet is 297 by 210 mm, a ratio of about 1.414. The roll is 80 mm wide,
                // and 80 / 25.4 × 72 gives about 226.8 points. Its height has no fixed value to
                // compare with, since it follows the content.
                if (a4)
                    EXPECT_NEAR(printed.height() / printed.width(), 297.0 / 210, 0.01) << "an A4 sheet";
                else
                    EXPECT_NEAR(printed.width(), 80 / 25.4 * 72, 1) << "the 80 mm roll";

                // Each sheet with the page's proportions, whole in the dialog's width, side by side with
                // nothing: white paper, in either theme.
                const QRect sheet = view->sheetRect(0);
                // The cast keeps this from being an integer division, which would cut the ratio to
                // a whole number.
                EXPECT_NEAR(double(sheet.height()) / sheet.width(), printed.height() / printed.width(), 0.01);
                // sheetRect() is in the preview's own coordinates and has to be moved into the
                // dialog's before the two widths can be compared.
                const QRect inDialog(view->mapTo(&dialog, sheet.topLeft()), sheet.size());
                EXPECT_GE(inDialog.left(), 0);
                EXPECT_LE(inDialog.right(), dialog.width());
                // Three pixels in from the corner lies on the sheet but still in its blank margin,
                // so text cannot change the colour read there.
                EXPECT_EQ(view->grab().toImage().pixelColor(sheet.topLeft() + QPoint(3, 3)),
                          QColor(Qt::white));
                // The pictures go to the build folder for people to look at; the test does not
                // depend on them being saved.
                dialog.grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/") + shot +
                                   QStringLiteral(".png"));
            }
    AppTheme::apply(*qApp, ThemeMode::light);
}

// The receipt window opens at the receipt's first line (the shop's name whole, not sliced at the
// top) on white paper, and the toasts of a print leave its title, its × and its paper switch in view, at the
// window sizes a shop has and in both themes.
TEST_F(ReceiptDocumentTest, TheReceiptOpensAtItsFirstLineAndItsToastsLeaveTheControlsInView) {
    PosProvider pos;
    // Six lines make the receipt taller than even the 768 pixel window, which the scrolling check
    // below needs.
    for (int i = 0; i < 6; ++i) {
        const Product product = PosTestData::addProduct(
            {QStringLiteral("Handwoven Tussar Silk Saree %1").arg(i), 5, 0, "TAXABLE", "5007", 2400, 1800});
        pos.addToCart(product, product.batches.first());
    }
    pos.setPaymentMethod(QStringLiteral("cash"));
    const std::optional<Sale> sale = pos.submitSale(QStringLiteral("INR"), QStringLiteral("₹"));
    ASSERT_TRUE(sale.has_value()) << pos.error().value_or(QString()).toStdString();
    const SaleReceipt receipt =
        SaleReceiptRepository().receiptFor(*sale->id, QStringLiteral("Sharma Saree Ghar"));
    const QString written = dir.filePath(QStringLiteral("receipt.pdf"));
    // The folder "missing" is not created in this test, so printing to this path fails in each
    // round.
    const QString unwritable = dir.filePath(QStringLiteral("missing/receipt.pdf"));
    QDir().mkpath(QStringLiteral(RETAIL_BINARY_DIR "/screenshots"));
    for (const QSize size : {QSize(1366, 768), QSize(800, 600)})
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            const QString shot = shotName(QStringLiteral("receipt"), size, mode);
            SCOPED_TRACE(shot.toStdString());
            const std::unique_ptr<QWidget> window = shownWindow(size, mode);
            const std::unique_ptr<ReceiptDialog> opened = openOver(*window, receipt);
            ReceiptDialog& dialog = *opened;
            QTest::qWait(20);
            auto* view = dialog.findChild<ReceiptPreview*>(QStringLiteral("receipt_view"));
            auto* scroll = dialog.findChild<QScrollArea*>();
            ASSERT_NE(view, nullptr);
            ASSERT_NE(scroll, nullptr);
            ASSERT_TRUE(view->pages().has_value());
            // A receipt that fitted its window would stand at 0 in any case, so there must be
            // something to scroll before the next check proves that the window opens at the top.
            EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the receipt is taller than its window";
            EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
            // The preview is as tall as its width requires, which leaves the surrounding scroll
            // area as the one place that scrolls.
            EXPECT_EQ(view->height(), view->heightForWidth(view->width()))
                << "nothing of the receipt scrolls inside it";
            const QRect sheet = view->sheetRect(0);
            EXPECT_EQ(view->grab().toImage().pixelColor(sheet.topLeft() + QPoint(3, 3)), QColor(Qt::white))
                << "the paper as it prints, in either theme";
            // The shop's name is the receipt's first line: from the sheet's top to the line's foot.
            const ReceiptPages& pages = *view->pages();
            const QTextDocument& document = pages.document();
            // Makes sure that the first block really is the shop's name, since the measurement
            // below is taken from that block.
            ASSERT_TRUE(document.begin().text().contains(receipt.sellerName));
            // Pixels on screen per unit of the page layout. With a sheet 300 pixels wide, a paper
            // 600 units wide, a top margin of 20 and a first line ending at 60, the scale is 0.5
            // and the line's foot lies (20 + 60) × 0.5 = 40 pixels below the sheet's top. Rounding
            // up counts a partly covered pixel as part of the line.
            const double scale = sheet.width() / pages.paperRect().width();
            const QRectF first = document.documentLayout()->blockBoundingRect(document.begin());
            const QRect line(view->mapTo(scroll->viewport(), sheet.topLeft()),
                             QSize(sheet.width(), qCeil((pages.printable().top() + first.bottom()) * scale)));
            EXPECT_TRUE(scroll->viewport()->rect().contains(line)) << "the shop's name whole in view";
            dialog.grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/") + shot +
                               QStringLiteral(".png"));

            // The title label is found by its text. Without a match the result is null, which the
            // assertion below catches before the label is used.
            auto* title = [&]() -> QLabel* {
                for (QLabel* label : dialog.findChildren<QLabel*>())
                    if (label->text() == ReceiptDialog::title)
                        return label;
                return nullptr;
            }();
            ASSERT_NE(title, nullptr);
            // findChild() gives null for a name that does not exist; the loop over the controls
            // checks for that before it measures one.
            const QList<QWidget*> controls{
                title, dialog.findChild<QToolButton*>(QStringLiteral("receipt_close_x")),
                dialog.findChild<SegmentedToggle*>(QStringLiteral("receipt_paper")),
                dialog.findChild<QPushButton*>(QStringLiteral("receipt_save_pdf")),
                dialog.findChild<QPushButton*>(QStringLiteral("receipt_close"))};
            // The good path comes first, so the second print also shows that a failure message
            // takes the place of the success message still on screen.
            for (const QString& path : {written, unwritable}) {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                EXPECT_EQ(dialog.printOn(printer), path == written);
                // Fetched again after each print, because a new message may have replaced the bar
                // seen before.
                const SnackBar* bar = SnackBar::current(&dialog);
                ASSERT_NE(bar, nullptr);
                EXPECT_EQ(bar->kind(), path == written ? SnackBar::Kind::success : SnackBar::Kind::failure);
                // A file that cannot be written is a failed save, with the reason, never a failed print.
                if (path == unwritable) {
                    EXPECT_EQ(bar->message(),
                              QStringLiteral("The receipt could not be saved as PDF: The file could not be "
                                             "written: %1 (No such file or directory).")
                                  .arg(QDir::toNativeSeparators(path)));
                }
                // geometry() is relative to the bar's parent, so this check and the next one count
                // on the bar lying directly in the dialog.
                EXPECT_TRUE(dialog.rect().contains(bar->geometry()));
                for (const QWidget* control : controls) {
                    ASSERT_NE(control, nullptr);
                    // Controls may sit inside nested layouts or containers, so their position is
                    // mapped to the dialog before it is compared with the bar.
                    const QRect area(control->mapTo(&dialog, QPoint()), control->size());
                    EXPECT_FALSE(bar->geometry().intersects(area)) << control->metaObject()->className();
                }
                // Saved while the message is showing, as "_saved" or "_failed", beside the picture
                // taken before printing.
                dialog.grab().save(
                    QStringLiteral(RETAIL_BINARY_DIR "/screenshots/") + shot +
                    (path == written ? QStringLiteral("_saved.png") : QStringLiteral("_failed.png")));
            }
        }
    // The rounds end in the dark theme, which would otherwise stay in force for the tests that run
    // after this one.
    AppTheme::apply(*qApp, ThemeMode::light);
}

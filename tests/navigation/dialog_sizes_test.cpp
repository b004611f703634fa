/*
 * Opens two forms and a receipt over a parent window, in the light and the dark theme, and checks
 * each dialog's height and scroll range against the window's height. Each combination gets a new
 * window and a new dialog, measured once it has been shown and closed before the next begins.
 * Where the window is tall, the dialog's picture is also saved to disk.
 */
#include "core/theme/app_theme.h"
#include "features/party/presentation/dialogs/party_form_dialog.h"
#include "features/party/presentation/models/party_kind.h"
#include "features/pos/data/sale_receipt.h"
#include "features/pos/presentation/dialogs/receipt_dialog.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"
#include "navigation/shell_fixture.h"

#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace {
class DialogSizesTest : public ShellFixture {
protected:
    void TearDown() override {
        // The theme is set on the application object, which outlives a single test, so the dark
        // theme from the last round would otherwise carry over into later tests.
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }
};

// A receipt of a few lines, as the till shows it after a sale.
SaleReceipt receipt() {
    SaleReceipt receipt;
    receipt.sale.id = QStringLiteral("S1");
    receipt.sale.invoiceNumber = QStringLiteral("INV-WV6-0000003");
    receipt.sale.saleDate = QStringLiteral("2026-12-25");
    receipt.documentType = QStringLiteral("TAX_INVOICE");
    receipt.registeredSeller = true;
    receipt.sellerName = QStringLiteral("Asha General Stores");
    receipt.sellerAddress = QStringLiteral("12 Station Road, Patna, Bihar 800001");
    receipt.sellerGstin = QStringLiteral("10AAAPL1234C1ZT");
    receipt.placeOfSupply = QStringLiteral("10 - Bihar");
    for (const char* name : {"Basmati Rice 5kg", "Toor Dal 1kg", "Sunflower Oil 1L", "Bath Soap 100g"}) {
        SaleReceipt::Line line;
        line.productName = QString::fromLatin1(name);
        line.hsnCode = QStringLiteral("1006");
        // The amounts agree with each other: 2 × 250 = 500 taxable, 5% of that is 25, split into
        // 12.5 and 12.5, and 500 + 25 = 525.
        line.quantity = 2;
        line.unitPrice = 250;
        line.taxableValue = 500;
        line.gstRate = 5;
        line.cgstRate = 2.5;
        line.cgstAmount = 12.5;
        line.sgstRate = 2.5;
        line.sgstAmount = 12.5;
        line.taxAmount = 25;
        line.totalAmount = 525;
        receipt.lines.append(line);
    }
    // Four lines of 525 make 2100; change this and the paid amount together with the lines.
    receipt.sale.totalAmount = 2100;
    receipt.paidAmount = 2100;
    return receipt;
}
} // namespace

// On a 768-pixel screen the forms and the receipt open at the height their content needs, with
// nothing to scroll; on a window too short for them they fit inside it and scroll.
TEST_F(DialogSizesTest, DialogsOpenAtTheHeightTheirContentNeedsWhenTheWindowHasRoom) {
    const struct {
        const char* name;
        std::function<QDialog*(QWidget*)> make;
        // Taller than a 768-pixel window: it takes all the height it may and scrolls the rest.
        bool tallerThanTheWindow = false;
    } cases[] = {
        {"product_form", [](QWidget* p) { return new ProductFormDialog(std::nullopt, p); }, true},
        {"customer_form",
         [](QWidget* p) {
             return new PartyFormDialog(
                 PartyKind::customer(), std::nullopt,
                 [](const PartyFields&) { return std::optional<QString>(); }, p);
         }},
        {"receipt", [](QWidget* p) { return new ReceiptDialog(receipt(), QStringLiteral("₹"), p); }},
    };
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, theme);
        for (const auto& c : cases) {
            for (const QSize size : {QSize(1366, 768), QSize(1366, 420)}) {
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.height()));
                // Declared inside the loop and made the dialog's parent, so a dialog still open
                // when the assertion below returns early is deleted with it.
                QWidget window;
                showActive(window, size.width(), size.height());
                QDialog* dialog = c.make(&window);
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                // open() returns at once, where exec() would block here until the dialog closed.
                dialog->open();
                settle();
                auto* scroll = dialog->findChild<QScrollArea*>();
                ASSERT_NE(scroll, nullptr);
                const bool roomy = size.height() == 768;
                if (roomy && c.tallerThanTheWindow) {
                    // At 768 pixels the limit is 768 - 48 = 720, and a form with more content than
                    // that must use all of it.
                    EXPECT_EQ(dialog->height(), size.height() - 2 * 24);
                } else if (roomy) {
                    // A maximum of 0 means the content fits its viewport whole.
                    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0)
                        << "opens at " << dialog->height() << " px, its content needs "
                        << scroll->widget()->sizeHint().height();
                }
                if (roomy) {
                    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
                    QDir().mkpath(folder);
                    // The theme is part of the name, as in dialog_receipt_1366x768_dark.png, so
                    // the second theme's picture does not overwrite the first's.
                    dialog->grab().save(folder + QStringLiteral("/dialog_%1_1366x768_%2.png")
                                                     .arg(QLatin1String(c.name),
                                                          theme == ThemeMode::dark ? "dark" : "light"));
                } else {
                    // Holds for all three dialogs: content beyond the short window's height must
                    // stay reachable by scrolling.
                    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
                }
                // Checked at both heights: at most 720 pixels in the tall window and 372 in the
                // short one.
                EXPECT_LE(dialog->height(), size.height() - 2 * 24);
                dialog->close();
                settle();
            }
        }
    }
}

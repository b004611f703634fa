#include "core/widgets/busy_button.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/number_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/quantity_stepper.h"
#include "core/widgets/snack_bar.h"
#include "features/dues/presentation/dialogs/settle_due_dialog.h"
#include "features/dues/presentation/models/dues_table_model.h"
#include "features/inventory/presentation/dialogs/stock_adjustment_dialog.h"
#include "features/ledger/presentation/dialogs/journal_entry_dialog.h"
#include "features/partnership/data/partner_transfer.h"
#include "features/partnership/presentation/dialogs/accept_transfer_dialog.h"
#include "features/partnership/presentation/dialogs/reject_transfer_dialog.h"
#include "features/partnership/presentation/widgets/transfer_stock_sheet.h"
#include "features/purchase/presentation/dialogs/purchase_form_dialog.h"
#include "features/purchase/presentation/models/purchase_lines_model.h"
#include "features/sales/presentation/dialogs/sales_return_dialog.h"
#include "navigation/one_line_sale.h"
#include "navigation/shell_fixture.h"
#include "support/catalogue_fixture.h"
#include "support/held_key.h"
#include "support/purchase_fixture.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>
#include <vector>

namespace {
QString describe(const QWidget* widget) {
    return widget ? QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                        widget->objectName()
                  : QStringLiteral("nothing");
}

// One form that records something: the control a held Enter starts on, the one that then holds the
// keyboard, what the form has sent so far, and the keys that fill it once it is open.
struct Form {
    QDialog* dialog = nullptr;
    QWidget* start = nullptr;
    QWidget* stop = nullptr;
    std::function<int()> sent;
    std::function<void()> fill = [] {};
};

struct Case {
    const char* name;
    std::function<Form(QWidget* parent, int& sends)> make;
};

// A form dialog whose submit is counted instead of written: the keys reach it as they reach a write.
Form counted(FormDialog* dialog, QWidget* start, int& sends) {
    dialog->setSubmit([&sends] {
        ++sends;
        return std::optional<QString>();
    });
    return {dialog, start, dialog->saveButton(), [&sends] { return sends; }};
}

void typeInto(QWidget* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}
class HeldEnterTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ButtonKeys::install(); // as the program runs: Enter presses a focused button
        due.billId = QStringLiteral("S1");
        due.invoiceNumber = QStringLiteral("INV-1");
        due.partyName = QStringLiteral("Asha");
        due.total = 500;
        due.paid = 300;
        due.due = 200;
        gupta = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"));
        rice = CatalogueFixture::product(QStringLiteral("RICE"), 20);
        transfer.id = QStringLiteral("T1");
        transfer.status = QStringLiteral("pending");
        transfer.product_name = QStringLiteral("Product DAL");
        transfer.product_sku = QStringLiteral("DAL");
        transfer.quantity = 3;
        transfer.transfer_cost_price = 60;
    }

    // The forms that record money, stock or a tax document.
    std::vector<Case> forms() {
        return {
            {"Collect Payment",
             [this](QWidget* p, int& sends) {
                 auto* dialog = new SettleDueDialog(true, due, QStringLiteral("₹"), p);
                 return counted(dialog, dialog->amountField(), sends);
             }},
            {"Pay Supplier",
             [this](QWidget* p, int& sends) {
                 auto* dialog = new SettleDueDialog(false, due, QStringLiteral("₹"), p);
                 return counted(dialog, dialog->amountField(), sends);
             }},
            {"sales return",
             [](QWidget* p, int& sends) {
                 auto* dialog = new SalesReturnDialog(
                     oneLineSale(), {}, std::nullopt, QStringLiteral("₹"),
                     [](const QList<SalesReturnDraftItem>&, const QString&) {
                         return std::optional<QString>();
                     },
                     p);
                 Form form = counted(dialog, dialog->stepper(0)->field(), sends);
                 form.fill = [dialog] {
                     // Two units taken back.
                     QWidget* field = dialog->stepper(0)->field();
                     field->setFocus(Qt::TabFocusReason);
                     QTest::keyClick(field, Qt::Key_Up);
                     QTest::keyClick(field, Qt::Key_Up);
                     ASSERT_EQ(dialog->stepper(0)->value(), 2);
                 };
                 return form;
             }},
            {"Adjust Stock",
             [this](QWidget* p, int& sends) {
                 auto* dialog = new StockAdjustmentDialog(
                     [&](const QString&, int) { return QList<Product>{rice}; },
                     [](const StockAdjustment&) { return std::optional<QString>(); }, p);
                 Form form = counted(dialog, dialog->productPicker(), sends);
                 form.fill = [dialog] {
                     // The product chosen from its list, then the quantity typed.
                     PickerField* picker = dialog->productPicker();
                     picker->setFocus();
                     QTest::keyClicks(picker, QStringLiteral("RICE"));
                     ASSERT_TRUE(picker->popup()->isVisible());
                     QTest::keyClick(picker->popup(), Qt::Key_Return);
                     dialog->activateWindow();
                     ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                     typeInto(dialog->quantityField(), QStringLiteral("2"));
                 };
                 return form;
             }},
            {"purchase, from the paid amount",
             [this](QWidget* p, int& sends) {
                 auto* dialog =
                     new PurchaseFormDialog(registry->get<SupplierProvider>(),
                                            registry->get<ProductProvider>(), QStringLiteral("₹"), p);
                 dialog->chooseSupplier(gupta);
                 dialog->chooseProduct(rice);
                 dialog->addLineItem();
                 return counted(dialog, dialog->paidField()->lineEdit(), sends);
             }},
            {"accept transfer",
             [this](QWidget* p, int& sends) {
                 auto* dialog = new AcceptTransferDialog(registry->get<PartnerProvider>(), transfer,
                                                         QStringLiteral("₹"), p);
                 return counted(dialog, dialog->saveButton(), sends);
             }},
            {"reject transfer",
             [this](QWidget* p, int& sends) {
                 auto* dialog = new RejectTransferDialog(registry->get<PartnerProvider>(), transfer, p);
                 return counted(dialog, dialog->reasonField()->editor(), sends);
             }},
            {"journal entry",
             [](QWidget* p, int& sends) {
                 auto* dialog = new JournalEntryDialog(QStringLiteral("JV-1"), QDate(2026, 5, 15),
                                                       QStringLiteral("₹"), p);
                 dialog->descriptionField()->setText(QStringLiteral("Owner's cash brought in"));
                 dialog->amountField()->setText(QStringLiteral("500"));
                 return counted(dialog, dialog->referenceField()->editor(), sends);
             }},
        };
    }

    // The purchase form's line: Enter in "GST %" adds it, as "Add Item" does; a line added counts as a
    // send. Ctrl+Enter saves nothing there: the form has no line to save yet.
    Case purchaseLine() {
        return {"purchase, the line from its quantity", [this](QWidget* p, int& sends) {
                    auto* dialog =
                        new PurchaseFormDialog(registry->get<SupplierProvider>(),
                                               registry->get<ProductProvider>(), QStringLiteral("₹"), p);
                    dialog->chooseSupplier(gupta);
                    dialog->chooseProduct(rice);
                    Form form = counted(dialog, dialog->quantityField()->lineEdit(), sends);
                    form.stop = dialog->gstField()->lineEdit();
                    form.sent = [dialog, &sends] { return sends + int(dialog->linesModel()->rowCount()); };
                    return form;
                }};
    }

    // Opens the form as the program does, gives it the keyboard, fills it and puts the keyboard on the
    // control the keys start at.
    static void openForm(const Form& form) {
        form.dialog->setAttribute(Qt::WA_DeleteOnClose);
        form.dialog->open();
        settle();
        form.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.dialog));
        settle();
        form.fill();
        form.start->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), form.start);
    }

    DueRow due;
    Supplier gupta;
    Product rice;
    PartnerTransfer transfer;
};
} // namespace

// Enter held a moment too long in a form that records money, stock or a tax document sends nothing: the
// press and its repeats walk the fields to the form's button and stop there, as the first repeat on
// the button presses nothing. So too on a busy machine, where the window system flags only some of
// the repeats and the others come as a plain release and press at one moment. The form was ready to
// go all along: a held Ctrl+Enter sends it once, and so does the next Enter after a real release.
TEST_F(HeldEnterTest, AHeldEnterWalksToTheButtonAndSendsNothing) {
    QWidget window;
    showActive(window, 1366, 768);
    const struct {
        const char* name;
        std::function<void()> hold;
        std::function<void(const Form&)> sendOnce;
        bool line;
    } holds[] = {
        {"a keyboard's hold", [] { holdKey(Qt::Key_Return); },
         [](const Form& form) {
             form.start->setFocus(Qt::TabFocusReason);
             holdKey(Qt::Key_Return, Qt::ControlModifier);
         },
         false},
        {"a busy machine's hold", [] { holdKeyUnderLoad(Qt::Key_Return); },
         [](const Form&) { tapKey(Qt::Key_Return); }, true},
    };
    for (const auto& h : holds) {
        SCOPED_TRACE(h.name);
        std::vector<Case> cases = forms();
        if (h.line)
            cases.push_back(purchaseLine());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            int sends = 0;
            const Form form = c.make(&window, sends);
            const QPointer<QDialog> open(form.dialog);
            openForm(form);
            if (HasFatalFailure())
                return;

            h.hold();
            settle();
            if (form.start == form.stop) {
                // A form without fields opens on its button: the press sends it, once, and its repeats
                // press nothing behind it.
                EXPECT_EQ(form.sent(), 1);
                EXPECT_TRUE(!open || !open->isVisible());
                delete open;
                settle();
                continue;
            }
            ASSERT_TRUE(open && open->isVisible()) << "the held Enter closed the form";
            EXPECT_EQ(form.sent(), 0) << "the held Enter sent the form";
            EXPECT_EQ(QApplication::focusWidget(), form.stop)
                << describe(QApplication::focusWidget()).toStdString();

            h.sendOnce(form);
            settle();
            EXPECT_EQ(form.sent(), 1);
            delete open;
            settle();
        }
    }
}

// The transfer sheet keeps its own form: a held Enter in the note walks to "Confirm & Transfer Stock"
// and leaves it unpressed, so no send is tried (it would say the partner is missing); a fresh Enter on
// the button tries it.
TEST_F(HeldEnterTest, AHeldEnterInTheTransferSheetTriesNoSend) {
    QWidget window;
    showActive(window, 1366, 768);
    auto* sheet = new TransferStockSheet(registry->get<PartnerProvider>(), &window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<TransferStockSheet> open(sheet);
    sheet->open();
    settle();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QWidget* note = sheet->notesField()->editor();
    typeInto(note, QStringLiteral("weekly"));
    holdKey(Qt::Key_Return);
    settle();
    ASSERT_TRUE(open && open->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), sheet->sendButton())
        << describe(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(SnackBar::current(sheet), nullptr) << "the held Enter tried to send";
    EXPECT_EQ(sheet->notesField()->text(), QStringLiteral("weekly"));

    QTest::keyClick(sheet->sendButton(), Qt::Key_Return);
    settle();
    ASSERT_NE(SnackBar::current(sheet), nullptr);
    EXPECT_EQ(SnackBar::current(sheet)->message(), QStringLiteral("Please select a partner business."));
}

/*
 * Drives the purchase list page, the purchase form and the bill detail through simulated keys and
 * clicks, then compares what the widgets show with the rows found in the database. A test usually
 * prepares suppliers, products and bills with the fixtures, shows a page, opens the form from it,
 * enters lines, saves and lets the event loop settle before it looks at the result. The fixture's
 * clock, database and providers are shared by the page and the checks, so times, bill numbers and
 * table rows can be predicted. Pages find their dialogs with `findChild`, so a closed dialog has
 * to be really gone before the next one of its type is looked up.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/theme/app_theme.h"
#include "core/widgets/amount_rows.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/data_table.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "features/party/presentation/dialogs/party_form_dialog.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"
#include "features/purchase/presentation/dialogs/purchase_form_dialog.h"
#include "features/purchase/presentation/dialogs/purchase_items_dialog.h"
#include "features/purchase/presentation/models/purchase_lines_model.h"
#include "features/purchase/presentation/models/purchase_table_model.h"
#include "features/purchase/presentation/pages/purchase_list_page.h"
#include "navigation/shell_fixture.h"
#include "support/catalogue_fixture.h"
#include "support/cut_cells.h"
#include "support/purchase_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>

namespace {
using Column = PurchaseTableModel::Column;

// The keyboard helpers contain fatal gtest assertions, and such an assertion leaves only the
// function it stands in. After a helper has failed the test body still runs on, which is why tests
// check the row count or the chosen record right after calling one.
class PurchaseScreensTest : public ShellFixture {
protected:
    // The order matters: the base fixture comes first because the clock and the registry are used
    // straight after it, and the providers load last so that they read the supplier and products
    // just written.
    void SetUp() override {
        ShellFixture::SetUp();
        // A fixed clock makes dated results exact: the form's suggested number can be expected to
        // start with "PUR-20260315-", and rows can be selected by the second they were written.
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        db = AppDatabase::instance().database();
        // The shop is registered under state code 10, the same as the supplier below, so a bill
        // from that supplier is taxed within the state. Tests that need IGST create a supplier
        // under code 27.
        PurchaseFixture::registration(QStringLiteral("10"));
        gupta = PurchaseFixture::supplier(QStringLiteral("Gupta Traders"), QStringLiteral("10"),
                                          QStringLiteral("10AAAPL1234C1ZT"));
        rice = CatalogueFixture::product(QStringLiteral("RICE"));
        oil = CatalogueFixture::product(QStringLiteral("OIL"));
        registry->get<ProductProvider>().loadProducts();
        registry->get<SupplierProvider>().loadSuppliers();
    }
    void TearDown() override {
        // The theme is set on the application object, which outlives a single test. Without this a
        // test that ended in the dark theme would hand it to the next one.
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }

    // The form the page opened, made the active window so it has the keyboard.
    static PurchaseFormDialog* openForm(PurchaseListPage& page) {
        // Returns null when the click opened no form, so callers assert on the result before using
        // it.
        QTest::mouseClick(page.recordButton(), Qt::LeftButton);
        settle();
        // `findChild` gives the first form among the page's children. An earlier form that is
        // still alive would be returned in place of the new one, so tests that open several let
        // the previous one be deleted first.
        auto* dialog = page.findChild<PurchaseFormDialog*>();
        if (dialog)
            activate(dialog);
        return dialog;
    }
    // Activation arrives through the event loop, so it is waited for. Key checks depend on it,
    // because the application reports no focus widget while none of its windows is active.
    static void activate(QWidget* window) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }
    // Types into a picker and chooses the first match with Enter, as a user does.
    static void pick(PurchaseFormDialog* dialog, PickerField* picker, const QString& text) {
        // Selecting the old text first makes the typed text replace an earlier choice instead of
        // being added to it, which lets the same picker be used for several lines.
        picker->setFocus();
        picker->selectAll();
        QTest::keyClicks(picker, text);
        ASSERT_TRUE(picker->popup()->isVisible()) << text.toStdString();
        // The key goes to the popup and not to the picker, since an open popup is what receives
        // the keyboard. No Down is sent before it, so the text has to be specific enough for the
        // wanted record to be the first match.
        QTest::keyClick(picker->popup(), Qt::Key_Return);
        settle();
        // The offscreen platform leaves the window inactive after a popup, and activating it again
        // gives the focus back to the picker: keep where the form moved it.
        const QPointer<QWidget> moved = QApplication::focusWidget();
        activate(dialog);
        if (moved && dialog->isAncestorOf(moved))
            moved->setFocus(Qt::OtherFocusReason);
    }
    // Replaces the content of a line edit by key events, so validators and edit signals act as
    // they do for a user. The box is passed as a plain widget, which lets callers hand in whatever
    // has the focus.
    static void type(QWidget* box, const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(box);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        // Typing an empty string sends no key at all and would leave the selected text standing,
        // so clearing needs an explicit Delete.
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        else
            QTest::keyClicks(line, text);
    }
    // Null when no widget of the application has the keyboard. The assertions that print the class
    // name of the result test for that first, so a lost focus is reported as "none" instead of
    // crashing the run.
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Lets the event loop run until `done` holds, at most a second.
    static bool waitFor(const std::function<bool()>& done) {
        // The condition is tested before each 10 ms wait, so one that already holds costs no time;
        // 100 rounds of 10 ms give the one second limit. It is evaluated once more for the result,
        // so a change during the last wait still counts.
        for (int i = 0; i < 100 && !done(); ++i)
            QTest::qWait(10);
        return done();
    }
    // An empty string stands for no message on show, so comparing with an expected text fails
    // cleanly when the snack bar never appeared.
    static QString snack(QWidget* context) {
        SnackBar* bar = SnackBar::current(context);
        return bar ? bar->message() : QString();
    }
    // One line entered from the keyboard: Enter moves from the product through the batch, the ITC
    // choice, quantity, cost and price, and Enter in "GST %" adds the line. `batchDowns` moves down the
    // batch list (0 keeps "+ New Batch"); empty texts keep what the choices filled in.
    void enterLine(PurchaseFormDialog* dialog, const QString& product, int batchDowns, bool ineligible,
                   const QString& quantity, const QString& cost, const QString& price, const QString& gst) {
        // Choosing the product has to move the focus to the batch list. The checks after each step
        // pin the order of the fields, so a field that is skipped fails there and not later as a
        // wrong amount.
        pick(dialog, dialog->productPicker(), product);
        ASSERT_EQ(focused(), dialog->batchField()->comboBox())
            << (focused() ? focused()->metaObject()->className() : "none");
        // The batch list starts on "+ New Batch", so one Down reaches the first existing batch.
        // For a product with a single batch, such as the fixture's rice, 1 is the only useful
        // value besides 0.
        for (int i = 0; i < batchDowns; ++i)
            QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Return);
        ASSERT_EQ(focused(), dialog->itcField()->comboBox());
        // One step down from the preselected choice is the ineligible one; the first test confirms
        // it by the INELIGIBLE value stored with the line.
        if (ineligible)
            QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Return);
        ASSERT_EQ(focused(), dialog->quantityField()->lineEdit());
        // Quantity, cost and price behave alike: each must hold the focus, takes the text if there
        // is one, and passes the focus on with Enter. The pairs hold their own copies of the
        // texts, so the temporary list is valid for the whole loop.
        for (const auto& [field, text] :
             {std::pair{dialog->quantityField(), quantity}, std::pair{dialog->costField(), cost},
              std::pair{dialog->priceField(), price}}) {
            ASSERT_EQ(focused(), field->lineEdit());
            if (!text.isEmpty())
                type(focused(), text);
            QTest::keyClick(focused(), Qt::Key_Return);
        }
        ASSERT_EQ(focused(), dialog->gstField()->lineEdit());
        // GST stands outside the loop because Enter here adds the line instead of moving to
        // another input. Afterwards the focus is back on the product picker, ready for a further
        // call.
        if (!gst.isEmpty())
            type(focused(), gst);
        QTest::keyClick(focused(), Qt::Key_Return);
    }

    // The statement has to name its result column `n`, for example `SELECT COUNT(*) AS n`. The
    // values are bound to the question marks in their order.
    qint64 count(const QString& sql, const QList<SqlValue>& values = {}) {
        return db->query(sql, values).value(0).value(QStringLiteral("n")).integer();
    }

    // The same database the providers use, so the checks see what the form has written without
    // going through the widgets.
    std::shared_ptr<SqlConnection> db;
    // Copies taken when the records were created. They identify records by id and do not follow
    // later changes, so prices and stock after a purchase are read from the database.
    Supplier gupta;
    Product rice;
    Product oil;
};
} // namespace

// Follows one bill from the keys to the stored rows. Its lines are rice 5 × 40 = 200 with 10 tax,
// oil 3 × 80 = 240 with 43.20 tax, and rice 10 × 80 = 800 with 144 tax. That makes 1240 taxable,
// 197.20 tax and 1437.20 in total, and the figures below all come from these three lines.
TEST_F(PurchaseScreensTest, AThreeLineBillEnteredFromTheKeyboardWritesItsStockLedgerAndOutboxRows) {
    clock.advanceMs(60000); // the bill's rows are told apart from the fixture's by their time
    PurchaseListPage page;
    showActive(page, 1280, 800);
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::empty);
    PurchaseFormDialog* dialog = openForm(page);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->invoiceField()->text().startsWith(QStringLiteral("PUR-20260315-")));
    // The prefix "PUR-20260315-" has 13 characters, so 17 leaves exactly four for the generated
    // ending. The ending itself is not compared.
    EXPECT_EQ(dialog->invoiceField()->text().size(), 17);
    EXPECT_EQ(dialog->paymentField()->currentValue().toString(), QStringLiteral("cash"));
    EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog->gstField()->text(), QStringLiteral("18.0"));

    pick(dialog, dialog->supplierPicker(), QStringLiteral("gup"));
    ASSERT_TRUE(dialog->chosenSupplier());
    EXPECT_EQ(dialog->chosenSupplier()->id, gupta.id);
    ASSERT_EQ(focused(), dialog->invoiceField()->lineEdit());
    // The spaces are deliberate: the bill is later looked up as 'GT-500', which finds it only if
    // the form trims the number before recording it.
    type(focused(), QStringLiteral(" GT-500 "));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->paymentField()->comboBox());

    // Into the existing batch of rice, whose prices and rates the batch choice fills in.
    enterLine(dialog, QStringLiteral("rice"), 1, false, QStringLiteral("5"), QStringLiteral("40"),
              QStringLiteral("55"), QStringLiteral("5"));
    ASSERT_EQ(dialog->linesModel()->rowCount(), 1);
    EXPECT_EQ(focused(), dialog->productPicker()) << "the editor is ready for the next line";
    // Adding a line puts the quantity back to its default of 10. The third line relies on that,
    // because no quantity is typed for it.
    EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("10"));
    // A new batch of oil without input tax credit.
    enterLine(dialog, QStringLiteral("oil"), 0, true, QStringLiteral("3"), QStringLiteral("80"),
              QStringLiteral("100"), QString());
    // A new batch of rice at the suggested number and the primary batch's prices.
    pick(dialog, dialog->productPicker(), QStringLiteral("rice"));
    // Rice has one stored batch, B-RICE, so the next suggestion is 002. The first line does not
    // use up a number, as it goes into the existing batch.
    EXPECT_EQ(dialog->batchNumberText(), QStringLiteral("BATCH-002"));
    // Still the stored 80 and 100, although the first line has just been entered at 40 and 55:
    // lines waiting in the form do not change a batch's prices until the bill is saved.
    EXPECT_EQ(dialog->costField()->text(), QStringLiteral("80.00"));
    EXPECT_EQ(dialog->priceField()->text(), QStringLiteral("100.00"));
    QTest::mouseClick(dialog->addItemButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->linesModel()->rowCount(), 3);

    const PurchaseLinesModel& lines = *dialog->linesModel();
    EXPECT_EQ(lines.index(0, PurchaseLinesModel::batch).data().toString(), QStringLiteral("B-RICE"));
    // 18 % of 240. The line has no input tax credit, yet its tax is shown and counted in the
    // totals; eligibility affects the credit and not what the supplier is paid.
    EXPECT_EQ(lines.index(1, PurchaseLinesModel::tax).data().toString(), QStringLiteral("₹ 43.20 (18.0%)"));
    EXPECT_EQ(dialog->totals()->amountText(QStringLiteral("taxable")), QStringLiteral("₹ 1240.00"));
    EXPECT_EQ(dialog->totals()->amountText(QStringLiteral("tax")), QStringLiteral("₹ 197.20"));
    EXPECT_EQ(dialog->totals()->amountText(QStringLiteral("total")), QStringLiteral("₹ 1437.20"));
    EXPECT_FALSE(dialog->dueBox()->isVisible()) << "an untouched paid field is a fully paid bill";

    // Part paid.
    dialog->paidField()->lineEdit()->setFocus();
    type(dialog->paidField()->lineEdit(), QStringLiteral("1000"));
    EXPECT_TRUE(dialog->dueBox()->isVisible());
    // 1437.20 less the 1000 just typed.
    EXPECT_EQ(dialog->dueBox()->textLabel()->text(), QStringLiteral("₹ 437.20"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // Null means that the form has been destroyed and not merely hidden, which is how a successful
    // save is recognised throughout these tests.
    EXPECT_EQ(page.findChild<PurchaseFormDialog*>(), nullptr);

    const RowMap bill =
        db->query(QStringLiteral("SELECT * FROM purchases WHERE invoice_number = 'GT-500'")).value(0);
    // `value(0)` on an empty result gives an empty row instead of failing, so this check separates
    // a bill that was not found from one with wrong amounts.
    ASSERT_FALSE(bill.isEmpty());
    EXPECT_DOUBLE_EQ(bill.value("total_amount").real(), 1437.2);
    EXPECT_DOUBLE_EQ(bill.value("paid_amount").real(), 1000);
    EXPECT_DOUBLE_EQ(bill.value("due_amount").real(), 437.2);
    EXPECT_EQ(bill.value("payment_status").text(), QStringLiteral("partial"));
    const QString billId = bill.value("id").text();

    const RowMap existing =
        db->query(QStringLiteral("SELECT * FROM product_batches WHERE batch_number = 'B-RICE'")).value(0);
    // The 10 in stock before the bill plus the 5 bought. The batch also takes over the bill's cost
    // and selling price, 40 and 55 in place of 80 and 100.
    EXPECT_DOUBLE_EQ(existing.value("current_stock").real(), 15);
    EXPECT_DOUBLE_EQ(existing.value("cost_price").real(), 40);
    EXPECT_DOUBLE_EQ(existing.value("selling_price").real(), 55);
    // Oil and rice each get a BATCH-002, with 3 and 10 in stock: batch numbers count per product
    // and may repeat between products. An opening stock of 0 shows that the quantity came in
    // through the purchase and is not counted twice.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) AS n FROM product_batches WHERE batch_number = 'BATCH-002' "
                             "AND opening_stock = 0 AND current_stock IN (3, 10)")),
        2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM purchase_items WHERE purchase_id = ? AND "
                                   "itc_eligibility = 'INELIGIBLE' AND itc_cgst_amount = 0"),
                    {billId}),
              1);
    // Stock movements refer to the bill by its invoice number, while the purchase items above and
    // the ledger rows below use the bill's id.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) AS n FROM inventory_movements WHERE reference_id = 'GT-500' "
                             "AND type = 'purchase'")),
        3);
    // A part payment is split over two credits, the 1000 paid from cash and the 437.20 owed to the
    // supplier, which together make the total of 1437.20. The explicit order makes the positions
    // checked below dependable.
    const QList<RowMap> ledger = db->query(
        QStringLiteral("SELECT account, credit FROM ledger_entries WHERE reference_id = ? ORDER BY rowid"),
        {billId});
    ASSERT_EQ(ledger.size(), 2);
    EXPECT_EQ(ledger[0].value("account").text(), QStringLiteral("Cash Account"));
    EXPECT_DOUBLE_EQ(ledger[0].value("credit").real(), 1000);
    EXPECT_EQ(ledger[1].value("account").text(), QStringLiteral("Accounts Payable"));
    EXPECT_DOUBLE_EQ(ledger[1].value("credit").real(), 437.2);
    // The header, per line the batch, the line and the movement, the document and two ledger rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_outbox WHERE created_at = ?"),
                    {clock.nowMs() / 1000}),
              1 + 3 * 3 + 1 + 2);

    // The bill on the screen, its lines named.
    ASSERT_EQ(page.frame()->state(), ListPageFrame::State::content);
    const PurchaseTableModel& model = *registry->get<PurchaseProvider>().tableModel();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, Column::invoice).data().toString(), QStringLiteral("GT-500"));
    EXPECT_EQ(model.index(0, Column::supplier).data().toString(), QStringLiteral("Gupta Traders"));
    EXPECT_EQ(model.index(0, Column::items).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(model.index(0, Column::total).data().toString(), QStringLiteral("₹ 1437.20"));
    // `visualRect` answers in the coordinates of the viewport, so the click has to be sent to the
    // viewport; sent to the table it would be off by the header.
    QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      page.table()->visualRect(model.index(0, Column::supplier)).center());
    settle();
    auto* items = page.findChild<PurchaseItemsDialog*>();
    ASSERT_NE(items, nullptr);
    const QStandardItemModel& named = *items->linesModel();
    ASSERT_EQ(named.rowCount(), 3);
    EXPECT_EQ(named.index(0, 0).data().toString(), QStringLiteral("• Product RICE (Batch: B-RICE)"));
    // 5 × 40 = 200, plus 5 % or 10, makes 210. The detail gets this from the stored bill, as the
    // form that entered it no longer exists.
    EXPECT_EQ(named.index(0, 1).data().toString(),
              QStringLiteral("5.0 × ₹ 40.00 = ₹ 200.00 + ₹ 10.00 tax = ₹ 210.00"));
    EXPECT_EQ(named.index(1, 0).data().toString(), QStringLiteral("• Product OIL (Batch: BATCH-002)"));
}

// Down opens a picker's list, Down again marks the next match and Enter chooses it; each key goes
// where the keyboard is, the open list or else the field.
TEST_F(PurchaseScreensTest, DownAndEnterInAPickersListChooseTheMarkedMatch) {
    PurchaseListPage page;
    showActive(page, 1280, 800);
    PurchaseFormDialog* dialog = openForm(page);
    ASSERT_NE(dialog, nullptr);
    // The receiver is worked out anew for each key, because a key may open or close the list and
    // so change who has the keyboard.
    const auto press = [](Qt::Key key) {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
        settle();
    };
    struct Case {
        const char* typed;
        // Both ways of opening the list are covered, by typing and by Down on an empty field, each
        // with and without moving the mark. The last case asks for more Downs than there are rows
        // to move to.
        int downs; // after the list opened
    } cases[] = {{"", 1}, {"", 0}, {"o", 0}, {"o", 1}, {"", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " and " + std::to_string(c.downs) + " downs");
        PickerField* picker = dialog->productPicker();
        picker->setFocus();
        // The form stays open between the cases, so the choice of the previous one is removed.
        // Otherwise the check for a chosen product could pass on an old choice.
        picker->setChoice(std::nullopt);
        if (*c.typed)
            QTest::keyClicks(picker, QString::fromUtf8(c.typed));
        else
            press(Qt::Key_Down);
        ASSERT_TRUE(picker->popup()->isVisible());
        const QAbstractItemModel* listed = picker->popup()->model();
        const int rows = listed->rowCount();
        ASSERT_GT(rows, 0);
        for (int i = 0; i < c.downs; ++i)
            press(Qt::Key_Down);
        const int marked = picker->popup()->currentIndex().row();
        // Opening the list marks row 0, and each further Down moves one row until the last. With
        // two products listed, two Downs give qMin(2, 1) = 1, so the mark stays at the end instead
        // of wrapping to the top.
        EXPECT_EQ(marked, qMin(c.downs, rows - 1));
        // Taken while the list is still open, to be compared with what Enter chooses. A label may
        // carry more than the name, such as the GST rate in brackets, so the comparisons are made
        // on its beginning.
        const QString label = listed->index(marked, 0).data().toString();
        press(Qt::Key_Return);
        EXPECT_FALSE(picker->popup()->isVisible());
        ASSERT_TRUE(dialog->chosenProduct()) << picker->text().toStdString();
        EXPECT_TRUE(label.startsWith(dialog->chosenProduct()->name)) << label.toStdString();
        EXPECT_TRUE(picker->text().startsWith(dialog->chosenProduct()->name)) << picker->text().toStdString();
        activate(dialog);
    }
}

// Checks that changing from local to interstate supply recomputes lines already entered, and that
// the previewed total is the one stored. The amounts are picked so that rounding tells the two
// kinds of tax apart.
TEST_F(PurchaseScreensTest, ACreditBillFromAnotherStateIsPreviewedWithIgstAsItIsRecorded) {
    const Supplier mumbai = PurchaseFixture::supplier(QStringLiteral("Mumbai Mills"), QStringLiteral("27"),
                                                      QStringLiteral("27AAAPL1234C1ZE"));
    PurchaseListPage page;
    showActive(page, 1280, 800);
    PurchaseFormDialog* dialog = openForm(page);
    ASSERT_NE(dialog, nullptr);
    // Lines entered before the supplier is chosen are taxed again once it is: 5 % of 0.10 is 0.01 as
    // IGST, but two halves of 0.0025 that round to nothing.
    enterLine(dialog, QStringLiteral("oil"), 0, false, QStringLiteral("3"), QStringLiteral("33.33"),
              QStringLiteral("45"), QString());
    enterLine(dialog, QStringLiteral("rice"), 0, false, QStringLiteral("1"), QStringLiteral("0.10"),
              QStringLiteral("1"), QStringLiteral("5"));
    // With no supplier chosen yet the lines are taxed as a supply within the state.
    EXPECT_EQ(dialog->linesModel()->supplyType(), SupplyType(SupplyType::intraState));
    const QString local = dialog->totals()->amountText(QStringLiteral("total"));
    pick(dialog, dialog->supplierPicker(), QStringLiteral("mumbai"));
    EXPECT_EQ(dialog->linesModel()->supplyType(), SupplyType(SupplyType::interState));
    const QString previewed = dialog->totals()->amountText(QStringLiteral("total"));
    // Only the rice line makes the difference. Oil is 99.99 with 18.00 tax either way, since two
    // halves of 8.9991 round to 9.00 each; rice adds 0.01 as IGST and nothing as two halves. The
    // totals are therefore 118.10 and 118.09.
    EXPECT_NE(previewed, local);

    // Credit, from the keyboard.
    dialog->paymentField()->comboBox()->setFocus();
    // Cash is preselected and credit is two steps below it. A credit bill has nothing paid at
    // entry, so the paid field disappears and the due box shows although no amount was typed.
    QTest::keyClick(dialog->paymentField()->comboBox(), Qt::Key_Down);
    QTest::keyClick(dialog->paymentField()->comboBox(), Qt::Key_Down);
    EXPECT_EQ(dialog->paymentField()->currentValue().toString(), QStringLiteral("credit"));
    EXPECT_FALSE(dialog->paidField()->isVisible());
    EXPECT_TRUE(dialog->dueBox()->isVisible());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // The refusal text is printed on failure, because a form still open here usually means that
    // recording the bill was refused.
    ASSERT_EQ(page.findChild<PurchaseFormDialog*>(), nullptr) << dialog->refusal().toStdString();

    const RowMap bill =
        db->query(QStringLiteral("SELECT * FROM purchases WHERE supplier_id = ?"), {*mumbai.id}).value(0);
    EXPECT_EQ(bill.value("supply_type").text(), QStringLiteral("INTER_STATE"));
    // The stored number is formatted like the form's label, with two decimals and the currency
    // sign, so the comparison is between exactly what was shown and what was kept.
    EXPECT_EQ(QStringLiteral("₹ ") + QString::number(bill.value("total_amount").real(), 'f', 2), previewed);
    EXPECT_DOUBLE_EQ(bill.value("paid_amount").real(), 0);
    EXPECT_EQ(bill.value("payment_status").text(), QStringLiteral("unpaid"));
    EXPECT_GT(bill.value("igst_amount").real(), 0);
}

// Works through the checks of the line editor, of the bill and finally of the recording itself.
// Four tables are captured before the form opens and compared after the last refusal, so a
// half-written bill would be noticed.
TEST_F(PurchaseScreensTest, RefusalsKeepTheFormOpenWithEveryLineAndWriteNothing) {
    PurchaseFixture::cashBill(*gupta.id, {PurchaseFixture::newBatch(rice, "R-1", 1, 10)},
                              QStringLiteral("GT-100"));
    // Taken after GT-100 has been recorded, so that bill belongs to the expected content. The
    // outbox is included because a refused bill must not leave anything waiting to be
    // synchronised.
    const QString before =
        CatalogueFixture::contents({QStringLiteral("purchases"), QStringLiteral("product_batches"),
                                    QStringLiteral("ledger_entries"), QStringLiteral("sync_outbox")});
    PurchaseListPage page;
    showActive(page, 1280, 800);
    PurchaseFormDialog* dialog = openForm(page);
    ASSERT_NE(dialog, nullptr);

    // Nothing to add yet, then each line value that is refused.
    QTest::mouseClick(dialog->addItemButton(), Qt::LeftButton);
    EXPECT_EQ(snack(dialog), QStringLiteral("Please select a product first"));
    struct LineCase {
        const char* quantity;
        const char* cost;
        const char* price;
        const char* message;
    };
    const LineCase lineCases[] = {
        {"0", "80", "100", "Quantity and Cost must be greater than 0"},
        {"2", "", "100", "Quantity and Cost must be greater than 0"},
        {"2", "80", "", "Selling price must be greater than 0"},
        {"2", "80", ".", "Selling price must be greater than 0"},
    };
    // The product is picked again in each round, and then the three values are overwritten. An
    // empty text clears what the choice had filled in, so the second and third cases test a
    // missing cost and a missing price; "." is text that is no number.
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(c.message);
        pick(dialog, dialog->productPicker(), QStringLiteral("oil"));
        type(dialog->quantityField()->lineEdit(), QString::fromUtf8(c.quantity));
        type(dialog->costField()->lineEdit(), QString::fromUtf8(c.cost));
        type(dialog->priceField()->lineEdit(), QString::fromUtf8(c.price));
        QTest::mouseClick(dialog->addItemButton(), Qt::LeftButton);
        EXPECT_EQ(snack(dialog), QString::fromUtf8(c.message));
        EXPECT_EQ(dialog->linesModel()->rowCount(), 0);
    }

    // The bill's own checks.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->supplierField()->error(), QStringLiteral("Required"));
    pick(dialog, dialog->supplierPicker(), QStringLiteral("gupta"));
    // Spaces alone count as a missing number.
    type(dialog->invoiceField()->lineEdit(), QStringLiteral("  "));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->invoiceField()->error(), QStringLiteral("Required"));
    type(dialog->invoiceField()->lineEdit(), QStringLiteral("GT-100"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Supplier and number are valid by now, so the missing lines are what is left to refuse. This
    // one is reported in a snack bar, while the two before it stand at their fields.
    EXPECT_EQ(snack(dialog), QStringLiteral("Please add at least one line item"));
    // The empty texts keep the values filled in by the product and batch, so both lines are valid
    // and the refusals that follow concern the bill and not its lines.
    enterLine(dialog, QStringLiteral("oil"), 0, false, QStringLiteral("2"), QString(), QString(), QString());
    enterLine(dialog, QStringLiteral("rice"), 1, false, QStringLiteral("1"), QString(), QString(), QString());
    ASSERT_EQ(dialog->linesModel()->rowCount(), 2);

    // A paid amount that is no amount is asked for again, never taken as paid in full.
    type(dialog->paidField()->lineEdit(), QStringLiteral("."));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->paidField()->error().isEmpty());
    // An empty refusal shows that the save stopped at the field's own check, before recording the
    // bill was attempted.
    EXPECT_EQ(dialog->refusal(), QString());

    // A bill number already used: the refusal stands inside the form.
    type(dialog->paidField()->lineEdit(), QString());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // The same form object, not a new one: nothing has to be entered again. The two lines are
    // still there and the save button can be used, so correcting the number is enough to try
    // again.
    ASSERT_EQ(page.findChild<PurchaseFormDialog*>(), dialog);
    EXPECT_EQ(dialog->refusal(),
              QStringLiteral(
                  "Failed to record purchase: Exception: A bill numbered \"GT-100\" is already recorded."));
    EXPECT_EQ(dialog->linesModel()->rowCount(), 2);
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_EQ(CatalogueFixture::contents({QStringLiteral("purchases"), QStringLiteral("product_batches"),
                                          QStringLiteral("ledger_entries"), QStringLiteral("sync_outbox")}),
              before);

    // A line can be removed; Escape asks before the bill is dropped.
    const QRect remove =
        dialog->linesTable()->visualRect(dialog->linesModel()->index(0, PurchaseLinesModel::remove));
    QTest::mouseClick(dialog->linesTable()->viewport(), Qt::LeftButton, Qt::NoModifier, remove.center());
    EXPECT_EQ(dialog->linesModel()->rowCount(), 1);
    // One line is left, so the form holds something to lose. Escape must raise the question and
    // leave the form visible behind it.
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();
    EXPECT_NE(confirmDialog(), nullptr);
    EXPECT_TRUE(dialog->isVisible());
}

// The name and the visible supplier list are both made useless for finding the new record. The
// form must therefore choose by the id that the save produced: by name it could take the namesake,
// and through the filtered list it would find nothing.
TEST_F(PurchaseScreensTest, QuickAddOfASupplierChoosesTheOneCreatedByItsId) {
    // A namesake exists, and the suppliers screen's search hides every supplier.
    PurchaseFixture::supplier(QStringLiteral("Sharma Traders"));
    registry->get<SupplierProvider>().setSearchQuery(QStringLiteral("zzz"));
    PurchaseListPage page;
    showActive(page, 1280, 800);
    PurchaseFormDialog* dialog = openForm(page);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->addSupplierButton(), Qt::LeftButton);
    settle();
    auto* party = dialog->findChild<PartyFormDialog*>();
    ASSERT_NE(party, nullptr);
    activate(party);
    type(party->nameField()->lineEdit(), QStringLiteral("Sharma Traders"));
    type(party->phoneField()->lineEdit(), QStringLiteral("9876543210"));
    type(party->gstinField()->lineEdit(), QStringLiteral("27AAAPL1234C1ZE"));
    // State and registration are not typed by the test. They follow from the GSTIN, whose first
    // two digits, 27, are the state code.
    EXPECT_EQ(party->stateField()->currentValue().toString(), QStringLiteral("27"));
    EXPECT_EQ(party->registrationField()->currentValue().toString(), QStringLiteral("REGULAR"));
    QTest::mouseClick(party->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog->findChild<PartyFormDialog*>(), nullptr);

    // Looked up by GSTIN because two suppliers now share the name and only the new one has been
    // given this GSTIN.
    const RowMap created =
        db->query(QStringLiteral("SELECT * FROM suppliers WHERE gstin = '27AAAPL1234C1ZE'")).value(0);
    ASSERT_FALSE(created.isEmpty());
    ASSERT_TRUE(dialog->chosenSupplier());
    EXPECT_EQ(dialog->chosenSupplier()->id, created.value("id").text());
    EXPECT_EQ(dialog->supplierPicker()->text(), QStringLiteral("Sharma Traders (Maharashtra)"));
}

// The new product has to be selected although the product screen's filter would hide it, and the
// line editor must be filled from its first batch, so that it can be added as a line without
// typing anything more.
TEST_F(PurchaseScreensTest, QuickAddOfAProductChoosesItWithItsFirstBatch) {
    // The products screen's search hides every product.
    registry->get<ProductProvider>().setSearchQuery(QStringLiteral("zzz"));
    PurchaseListPage page;
    showActive(page, 1280, 800);
    PurchaseFormDialog* dialog = openForm(page);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->addProductButton(), Qt::LeftButton);
    settle();
    auto* product = dialog->findChild<ProductFormDialog*>();
    ASSERT_NE(product, nullptr);
    activate(product);
    type(product->nameField()->lineEdit(), QStringLiteral("Sugar 1kg"));
    type(product->sellingPriceField()->lineEdit(), QStringLiteral("60"));
    type(product->costPriceField()->lineEdit(), QStringLiteral("45"));
    type(product->stockField()->lineEdit(), QStringLiteral("5"));
    QTest::mouseClick(product->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(dialog->findChild<ProductFormDialog*>(), nullptr) << product->refusal().toStdString();

    const RowMap created =
        db->query(QStringLiteral("SELECT * FROM products WHERE name = 'Sugar 1kg'")).value(0);
    ASSERT_FALSE(created.isEmpty());
    ASSERT_TRUE(dialog->chosenProduct());
    EXPECT_EQ(dialog->chosenProduct()->id, created.value("id").text());
    EXPECT_EQ(dialog->productPicker()->text(), QStringLiteral("Sugar 1kg (GST: 18.0%)"));
    // "+ New Batch" and the batch that was created with the opening stock of 5. As one batch
    // exists, the suggested number below is 002.
    EXPECT_EQ(dialog->batchField()->count(), 2);
    EXPECT_EQ(dialog->batchNumberText(), QStringLiteral("BATCH-002"));
    EXPECT_EQ(dialog->costField()->text(), QStringLiteral("45.00"));
    EXPECT_EQ(dialog->priceField()->text(), QStringLiteral("60.00"));
    QTest::mouseClick(dialog->addItemButton(), Qt::LeftButton);
    // Goes through the same checks as typed values, which shows that the filled-in quantity, cost
    // and price are enough for a valid line.
    EXPECT_EQ(dialog->linesModel()->rowCount(), 1);
}

// Three bills, two completed and one pending, are looked at through the figures on the cards, the
// status chips, the search field and both layouts. The rows are expected newest first, so the
// clock moves on between the bills.
TEST_F(PurchaseScreensTest, ThePurchasesScreenCountsFiltersAndShowsBillsAsTableOrCards) {
    const Supplier anand = PurchaseFixture::supplier(QStringLiteral("Anand Stores"));
    PurchaseFixture::cashBill(*gupta.id, {PurchaseFixture::newBatch(rice, "R-2", 10, 100)},
                              QStringLiteral("GT-1"));
    clock.advanceMs(1000);
    PurchaseFixture::creditBill(*anand.id, {PurchaseFixture::newBatch(oil, "O-2", 2, 50)},
                                QStringLiteral("AS-1"));
    // From the cloud, still pending.
    db->execute(QStringLiteral("INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, "
                               "total_amount, base_amount, tax_amount, status, created_at) VALUES "
                               "('P-SYNC', ?, 'SYNC-1', '2026-03-14', 50, 50, 0, 'pending', ?)"),
                {*anand.id, clock.nowMs() + 1000});
    PurchaseListPage page;
    showActive(page, 1280, 800);
    settle();
    const PurchaseTableModel& model = *registry->get<PurchaseProvider>().tableModel();
    ASSERT_EQ(model.rowCount(), 3);
    // 1000 plus 18 % is 1180, 100 plus 18 % is 118, and the pending bill adds its 50: 1348
    // altogether. Pending bills count towards the total.
    EXPECT_EQ(page.totalCard()->valueLabel()->text(), QStringLiteral("₹ 1348.00"));
    EXPECT_EQ(page.billsCard()->valueLabel()->text(), QStringLiteral("3"));
    EXPECT_EQ(page.completedCard()->valueLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(page.pendingCard()->valueLabel()->text(), QStringLiteral("1"));
    // The badge follows the status.
    EXPECT_EQ(model.index(0, Column::status).data().toString(), QStringLiteral("PENDING"));
    EXPECT_EQ(model.index(0, Column::status).data(TableModelBase::StateRole).value<CellTone>(),
              CellTone::warning);
    EXPECT_EQ(model.index(1, Column::status).data(TableModelBase::StateRole).value<CellTone>(),
              CellTone::success);
    EXPECT_EQ(model.index(1, Column::mode).data().toString(), QStringLiteral("CREDIT"));
    EXPECT_TRUE(page.searchRowIsOneLine());

    // The figures on the cards follow the filter: three bills become one here, and a search
    // without a match brings the total to 0.00.
    QTest::mouseClick(page.statusChips()->chip(QStringLiteral("pending")), Qt::LeftButton);
    settle();
    EXPECT_EQ(page.billsCard()->valueLabel()->text(), QStringLiteral("1"));
    QTest::mouseClick(page.statusChips()->chip(QStringLiteral("all")), Qt::LeftButton);
    QTest::keyClicks(page.searchField(), QStringLiteral("nothing like it"));
    settle();
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page.totalCard()->valueLabel()->text(), QStringLiteral("₹ 0.00"));
    // With the text selected, one Backspace empties the field and brings back the three bills. The
    // row positions used below depend on that.
    page.searchField()->selectAll();
    QTest::keyClick(page.searchField(), Qt::Key_Backspace);
    settle();

    // Narrow: cards that open to their named lines, and the search row stacked.
    page.resize(620, 800);
    settle();
    ASSERT_TRUE(page.frame()->isNarrow());
    EXPECT_FALSE(page.searchRowIsOneLine());
    const int gt1 = 2; // the oldest
    const QModelIndex card = model.index(gt1, 0);
    // Measured before the click, as the card is expected to grow when it opens.
    const int collapsed = page.cards()->visualRect(card).height();
    QTest::mouseClick(page.cards()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      page.cards()->visualRect(card).center());
    settle();
    // The open state is kept by bill id and not by row, so it is asked for with the id.
    EXPECT_TRUE(page.cards()->isExpanded(model.idAt(gt1)));
    EXPECT_GT(page.cards()->visualRect(card).height(), collapsed);
    // A tab separates the description from the amounts. Unlike the detail dialog, the card's text
    // ends at the value and leaves out the tax.
    EXPECT_EQ(model.index(gt1, Column::cardItems).data().toStringList(),
              QStringList{QStringLiteral("• Product RICE (Batch: R-2)\t10.0 × ₹ 100.00 = ₹ 1000.00")});
}

// A part-paid bill's detail opens over the middle of the window, as wide as its longest line needs,
// with the supplier's GSTIN, each line's value and tax to its total, and what was paid and is due.
TEST_F(PurchaseScreensTest, APartPaidBillsDetailOpensCentredWithItsLinesWholeAndWhatIsDue) {
    NewProduct draft = CatalogueFixture::draft(QStringLiteral("BASMATI-25"));
    draft.name = QStringLiteral("Premium Basmati Rice Extra Long Grain 25 kg Bag");
    const Product basmati = CatalogueFixture::create(draft);
    PurchaseFixture::Bill bill;
    // The id is optional in the record; a supplier that has been stored has one, so it can be
    // dereferenced here.
    bill.supplierId = *gupta.id;
    bill.lines = {PurchaseFixture::newBatch(basmati, QStringLiteral("MPT-501-BASMATI"), 10, 380),
                  PurchaseFixture::newBatch(rice, QStringLiteral("R-9"), 2, 50)};
    bill.paidAmount = 1000;
    bill.invoiceNumber = QStringLiteral("MPT/501");
    const Purchase purchase = PurchaseFixture::make(bill);
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    // `mkpath` also succeeds when the folder is already there, so repeated runs and the other
    // tests that write images do not get in each other's way.
    ASSERT_TRUE(QDir().mkpath(folder));
    // Over a window the screen holds whole, the detail stands in its middle, its amounts whole.
    {
        // The block ends the life of this page and its dialog before the larger pages are created.
        PurchaseListPage page;
        showActive(page, 800, 600);
        PurchaseItemsDialog* items = page.showItemsDialog(*purchase.id);
        ASSERT_NE(items, nullptr);
        settle();
        // Both geometries belong to top-level windows and so share screen coordinates. Up to 4
        // pixels in sum are allowed for rounding and window placement.
        const QPoint offset = items->geometry().center() - page.window()->geometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << ", " << offset.y();
        // In a window 800 wide the dialog has to be wider than 600; in the 1366 window below it
        // has to pass 800 and still fit. Both limits guard against a fixed small size that would
        // cut the long product name.
        EXPECT_GT(items->width(), 600);
        EXPECT_EQ(cutCells(*items->linesTable(), 1), QStringList());
        items->accept();
        settle();
    }
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        PurchaseListPage page;
        page.setAutoFillBackground(true);
        showActive(page, 1366, 768);
        settle();
        PurchaseItemsDialog* items = page.showItemsDialog(*purchase.id);
        ASSERT_NE(items, nullptr);
        settle();
        EXPECT_GT(items->width(), 800);
        EXPECT_LT(items->width(), 1366);

        const QStandardItemModel& lines = *items->linesModel();
        ASSERT_EQ(lines.rowCount(), 2);
        // 10 at 380 and 2 at 50, at 18 % within the state.
        EXPECT_EQ(lines.index(0, 1).data().toString(),
                  QStringLiteral("10.0 × ₹ 380.00 = ₹ 3800.00 + ₹ 684.00 tax = ₹ 4484.00"));
        EXPECT_EQ(lines.index(1, 1).data().toString(),
                  QStringLiteral("2.0 × ₹ 50.00 = ₹ 100.00 + ₹ 18.00 tax = ₹ 118.00"));
        // An empty list means that no cell of the column has its text shortened. The first column
        // holds the long names and batch numbers, the second the calculations.
        for (const int column : {0, 1})
            EXPECT_EQ(cutCells(*items->linesTable(), column), QStringList()) << column;

        const auto* gstin = items->findChild<QLabel*>(QStringLiteral("purchase_items_gstin"));
        ASSERT_NE(gstin, nullptr);
        EXPECT_EQ(gstin->text(), QStringLiteral("Supplier GSTIN: 10AAAPL1234C1ZT"));
        AmountRows* totals = items->totals();
        // The two lines give 3800 + 100 = 3900 and 684 + 18 = 702, so 4602 in total; with 1000
        // paid, 3602 remain due.
        const struct {
            const char* key;
            const char* amount;
        } foot[] = {{"taxable", "₹ 3900.00"},
                    {"tax", "₹ 702.00"},
                    {"total", "₹ 4602.00"},
                    {"paid", "₹ 1000.00"},
                    {"due", "₹ 3602.00"}};
        for (const auto& row : foot)
            EXPECT_EQ(totals->amountText(QString::fromUtf8(row.key)), QString::fromUtf8(row.amount))
                << row.key;
        EXPECT_TRUE(items->grab().save(folder + "/purchase_items_part_paid_" +
                                       (mode == ThemeMode::dark ? "dark" : "light") + ".png"));
        // Closing the dialog before the page goes out of scope keeps the dark round from starting
        // with anything left over from the light one.
        items->accept();
        settle();
    }
}

// Besides the images themselves this asserts that each dialog opens and each file can be written,
// in both themes and at a wide and a narrow size. How the images look is not compared.
TEST_F(PurchaseScreensTest, WritesScreenshotsOfTheScreenAndTheFormInLightDarkAndNarrow) {
    const Supplier anand = PurchaseFixture::supplier(QStringLiteral("Anand Stores"));
    PurchaseFixture::cashBill(
        *gupta.id,
        {PurchaseFixture::newBatch(rice, "R-2", 10, 100), PurchaseFixture::newBatch(oil, "O-2", 4, 120)},
        QStringLiteral("GT-1"));
    // Separates the creation times of the two bills, so their order in the table is settled: the
    // credit bill is row 0 and the cash bill with two lines is row 1, the one opened and expanded
    // below.
    clock.advanceMs(1000);
    PurchaseFixture::creditBill(*anand.id, {PurchaseFixture::newBatch(oil, "O-3", 2, 50)},
                                QStringLiteral("AS-1"));
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        PurchaseListPage page;
        // The page is grabbed on its own, so it has to fill its background itself for the image to
        // have the theme's colour behind the widgets.
        page.setAutoFillBackground(true);
        showActive(page, 1280, 900);
        settle();
        EXPECT_TRUE(page.grab().save(folder + "/purchases_" + theme + ".png"));
        PurchaseItemsDialog* items =
            page.showItemsDialog(registry->get<PurchaseProvider>().tableModel()->idAt(1));
        ASSERT_NE(items, nullptr);
        settle();
        EXPECT_TRUE(items->grab().save(folder + "/purchase_items_" + theme + ".png"));
        items->accept();

        PurchaseFormDialog* dialog = openForm(page);
        ASSERT_NE(dialog, nullptr);
        pick(dialog, dialog->supplierPicker(), QStringLiteral("gupta"));
        enterLine(dialog, QStringLiteral("rice"), 1, false, QStringLiteral("5"), QStringLiteral("40"),
                  QStringLiteral("55"), QStringLiteral("5"));
        enterLine(dialog, QStringLiteral("oil"), 0, true, QStringLiteral("3"), QString(), QString(),
                  QString());
        // The rice line alone comes to 210 with tax, so 200 leaves an amount due and the due box
        // is part of the image.
        type(dialog->paidField()->lineEdit(), QStringLiteral("200"));
        settle();
        EXPECT_TRUE(dialog->grab().save(folder + "/purchase_form_" + theme + ".png"));
        // A form with entries asks before it is dropped. Marking it clean lets `reject` close it
        // without that question, and settling then gets rid of it before the next form is opened
        // from the same page.
        dialog->markClean();
        dialog->reject();
        settle();

        page.resize(560, 900);
        settle();
        const PurchaseTableModel& model = *registry->get<PurchaseProvider>().tableModel();
        // Opened by the model and not by a click, so the narrow image shows one card with its
        // lines and one without.
        page.cards()->setExpanded(model.idAt(1), true);
        settle();
        EXPECT_TRUE(page.grab().save(folder + "/purchases_narrow_" + theme + ".png"));
        dialog = openForm(page);
        ASSERT_NE(dialog, nullptr);
        enterLine(dialog, QStringLiteral("oil"), 0, false, QStringLiteral("3"), QString(), QString(),
                  QString());
        settle();
        EXPECT_TRUE(dialog->grab().save(folder + "/purchase_form_narrow_" + theme + ".png"));
        dialog->markClean();
        dialog->reject();
        page.hide();
        settle();
    }
}

// The bill is recorded under the supplier's own number (input tax credit is matched on it): "Supplier
// Inv #" comes right after the supplier by Tab and after a choice in the supplier's list by Enter,
// also once the window has the keyboard back from the list, as a window manager hands it back; and
// whatever is typed replaces the generated number, wherever the cursor stood in it.
TEST_F(PurchaseScreensTest, TheSuppliersBillNumberTypedAfterAKeyboardChoiceIsTheOneRecorded) {
    PurchaseListPage page;
    showActive(page, 1366, 768);
    // Each case brings the keyboard to the number in a different way; what follows is the same for
    // the three. The functions return nothing because the assertions inside them need that, and a
    // failure in one of them shows again at the focus check.
    const struct {
        const char* road;
        std::function<void(PurchaseFormDialog*)> reach;
    } cases[] = {
        {"Enter in the supplier's list",
         [](PurchaseFormDialog* dialog) {
             PickerField* picker = dialog->supplierPicker();
             picker->setFocus();
             QTest::keyClicks(picker, QStringLiteral("gup"));
             ASSERT_TRUE(picker->popup()->isVisible());
             QTest::keyClick(picker->popup(), Qt::Key_Return);
             settle();
             // Activating the window hands the keyboard back as a window manager would. `pick` is
             // not used here because it restores the focus by itself, which would hide a form that
             // loses it.
             activate(dialog);
         }},
        {"Tab from the supplier",
         [](PurchaseFormDialog* dialog) {
             dialog->supplierPicker()->setFocus();
             QTest::keyClick(dialog->supplierPicker(), Qt::Key_Tab);
         }},
        {"a click inside the number",
         [](PurchaseFormDialog* dialog) {
             QLineEdit* number = dialog->invoiceField()->lineEdit();
             // The centre of the box lies inside or behind the generated number, so the cursor
             // lands there. Typing must replace the number nevertheless instead of being inserted
             // into it.
             QTest::mouseClick(number, Qt::LeftButton, {}, number->rect().center());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        auto* dialog = new PurchaseFormDialog(registry->get<SupplierProvider>(),
                                              registry->get<ProductProvider>(), QStringLiteral("₹"), &page);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        activate(dialog);
        const QString suggested = dialog->invoiceField()->text();
        // Makes sure that there is a generated number to be replaced; with an empty field the
        // final comparison would prove nothing.
        ASSERT_TRUE(suggested.startsWith(QStringLiteral("PUR-")));
        c.reach(dialog);
        ASSERT_EQ(focused(), dialog->invoiceField()->lineEdit())
            << (focused() ? focused()->metaObject()->className() : "none");
        // Sent without selecting anything first, unlike `type`: the form itself has to have the
        // old number selected by the time the focus arrives.
        QTest::keyClicks(focused(), QStringLiteral("SSD/1234"));
        EXPECT_EQ(dialog->invoiceField()->text(), QStringLiteral("SSD/1234"));
        // Deleting the form directly bypasses closing, so no question about the typed number
        // appears, and the page is free of it before the next case.
        delete dialog;
        settle();
    }
}

// Tab is a road through the form as good as Enter: Tab (or Down then Tab) on the supplier's match
// chooses it and reaches "Supplier Inv #" (Tab used to drop the marked supplier), the number typed
// there is the one the bill is recorded under, and Tab goes on from the product through its batch,
// ITC choice, quantity, cost, price and GST to "Add Item" before the quick add, so the quantity typed
// after ITC is the one recorded (Tab after ITC used to land on the quick add, and the line went in
// with the default 10).
TEST_F(PurchaseScreensTest, TabAfterTheSupplierReachesItsBillNumberAndTheTypedNumberIsRecorded) {
    // A second supplier that matches "gup". It is listed before Gupta Traders, so Tab alone takes
    // this one and Down followed by Tab takes the other.
    const Supplier guptaSons = PurchaseFixture::supplier(QStringLiteral("Gupta & Sons"));
    PurchaseListPage page;
    showActive(page, 1366, 768);
    const struct {
        const char* road;
        QList<Qt::Key> keys;
        Supplier chosen;
        QString number;
    } cases[] = {
        {"Tab on the first match", {Qt::Key_Tab}, guptaSons, QStringLiteral("GS-801")},
        {"Down, then Tab", {Qt::Key_Down, Qt::Key_Tab}, gupta, QStringLiteral("GT-802")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        PurchaseFormDialog* dialog = openForm(page);
        ASSERT_NE(dialog, nullptr);
        PickerField* picker = dialog->supplierPicker();
        ASSERT_EQ(focused(), picker);
        QTest::keyClicks(picker, QStringLiteral("gup"));
        ASSERT_TRUE(picker->popup()->isVisible());
        ASSERT_EQ(picker->matchCount(), 2);
        // Keys go to the open popup. Down moves the mark inside it, and Tab chooses the marked
        // supplier and closes it.
        for (const Qt::Key key : c.keys)
            QTest::keyClick(picker->popup(), key);
        settle();
        activate(dialog);
        ASSERT_TRUE(dialog->chosenSupplier());
        EXPECT_EQ(dialog->chosenSupplier()->id, c.chosen.id);
        ASSERT_EQ(focused(), dialog->invoiceField()->lineEdit())
            << (focused() ? focused()->metaObject()->className() : "none");
        QTest::keyClicks(focused(), c.number);
        EXPECT_EQ(dialog->invoiceField()->text(), c.number);

        // The line, by Tab and typed keys alone: the product, its batch, its ITC choice, the quantity
        // and the prices typed, then "Add Item" pressed from the keyboard; the quick add comes last.
        PickerField* product = dialog->productPicker();
        // The focus is set directly on the product, so the way from the supplier's number to the
        // product is not part of this test; from here on only keys move it.
        product->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(product, QStringLiteral("rice"));
        ASSERT_TRUE(product->popup()->isVisible());
        QTest::keyClick(product->popup(), Qt::Key_Tab);
        settle();
        activate(dialog);
        ASSERT_TRUE(dialog->chosenProduct());
        EXPECT_EQ(focused(), dialog->batchField()->comboBox());
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), dialog->itcField()->comboBox());
        // Tab comes first in each round because the focus is still on the field before. The values
        // differ from the defaults, 4 instead of 10 and 5 instead of 18, so a field that was
        // passed over shows up in the stored line.
        for (const auto& [field, text] : {std::pair{dialog->quantityField(), QStringLiteral("4")},
                                          std::pair{dialog->costField(), QStringLiteral("45")},
                                          std::pair{dialog->priceField(), QStringLiteral("60")},
                                          std::pair{dialog->gstField(), QStringLiteral("5")}}) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            ASSERT_EQ(focused(), field->lineEdit())
                << (focused() ? focused()->metaObject()->className() : "none");
            QTest::keyClicks(focused(), text); // Tab selected what the field held: the typed text replaces it
            EXPECT_EQ(field->text(), text);
        }
        QTest::keyClick(focused(), Qt::Key_Tab);
        ASSERT_EQ(focused(), dialog->addItemButton());
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), dialog->addProductButton());
        // Tab went one field further to show what follows "Add Item"; Shift+Tab comes back, so
        // that Space presses the right button.
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(focused(), dialog->addItemButton());
        QTest::keyClick(focused(), Qt::Key_Space); // adds the line
        ASSERT_EQ(dialog->linesModel()->rowCount(), 1);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(page.findChild<PurchaseFormDialog*>(), nullptr) << "posted";
        // Number and supplier are both part of the condition. A bill recorded under the generated
        // number or for the other Gupta gives no row, and the size check below fails.
        const QList<RowMap> recorded = db->query(
            QStringLiteral(
                "SELECT i.quantity, i.unit_price, i.gst_rate FROM purchase_items i JOIN purchases p ON "
                "p.id = i.purchase_id WHERE p.invoice_number = ? AND p.supplier_id = ?"),
            {c.number, *c.chosen.id});
        ASSERT_EQ(recorded.size(), 1);
        EXPECT_DOUBLE_EQ(recorded.first().value(QStringLiteral("quantity")).real(), 4);
        EXPECT_DOUBLE_EQ(recorded.first().value(QStringLiteral("unit_price")).real(), 45);
        EXPECT_DOUBLE_EQ(recorded.first().value(QStringLiteral("gst_rate")).real(), 5);
    }
}

// The form's totals and the bill's detail name the tax heads with their amounts: CGST and SGST for a
// supplier in the shop's state, IGST for one in another. Enter in the paid amount, the form's last
// field, posts the bill, and its quantity and amounts read whole in the form's lines and the detail.
TEST_F(PurchaseScreensTest, TheFormAndTheBillsDetailNameTheTaxHeadsAndShowFiguresWhole) {
    // State code 27 against the shop's 10, so this supplier's bills carry IGST. The suppliers are
    // loaded again because this one was created after the fixture had loaded them.
    const Supplier mehta = PurchaseFixture::supplier(QStringLiteral("Mehta Wholesale"), QStringLiteral("27"),
                                                     QStringLiteral("27AAPFU0939F1ZV"));
    registry->get<SupplierProvider>().loadSuppliers();
    PurchaseListPage page;
    showActive(page, 1366, 768);
    const struct {
        const char* supply;
        Supplier party;
        QString number;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"same state", gupta, QStringLiteral("GT-77"), {"cgst", "sgst"}, {"igst"}},
        {"other state", mehta, QStringLiteral("MW-77"), {"igst"}, {"cgst", "sgst"}},
    };
    // 50 × 30 = 1500, and 18 % of it is 270: one IGST amount, or 135 each for CGST and SGST. Tax
    // and total are the same in both cases, so one table serves both.
    const QHash<QString, QString> amounts{{"cgst", "₹ 135.00"},
                                          {"sgst", "₹ 135.00"},
                                          {"igst", "₹ 270.00"},
                                          {"tax", "₹ 270.00"},
                                          {"total", "₹ 1770.00"}};
    // Used for the form's totals and for the detail's, so both are held to the same rows and
    // amounts. The case is taken as `auto` because its struct has no name.
    const auto checkHeads = [&](const AmountRows& totals, const auto& c) {
        for (const QString& key : c.shown) {
            EXPECT_TRUE(totals.isRowShown(key)) << key.toStdString();
            EXPECT_EQ(totals.amountText(key), amounts.value(key)) << key.toStdString();
        }
        for (const QString& key : c.hidden)
            EXPECT_FALSE(totals.isRowShown(key)) << key.toStdString();
        for (const QString key : {"tax", "total"})
            EXPECT_EQ(totals.amountText(key), amounts.value(key)) << key.toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supply);
        PurchaseFormDialog* dialog = openForm(page);
        ASSERT_NE(dialog, nullptr);
        dialog->chooseSupplier(c.party);
        dialog->invoiceField()->setText(c.number);
        dialog->chooseProduct(rice);
        // Set directly and not typed, since this test is about the figures shown. The selling
        // price is left as the product choice filled it in.
        for (const auto& [field, text] : {std::pair{dialog->quantityField(), QStringLiteral("50")},
                                          std::pair{dialog->costField(), QStringLiteral("30")},
                                          std::pair{dialog->gstField(), QStringLiteral("18")}})
            field->setText(text);
        dialog->addLineItem();
        ASSERT_EQ(dialog->linesModel()->rowCount(), 1);
        settle();
        checkHeads(*dialog->totals(), c);
        for (const int column : {PurchaseLinesModel::quantity, PurchaseLinesModel::cost,
                                 PurchaseLinesModel::tax, PurchaseLinesModel::total})
            EXPECT_EQ(cutCells(*dialog->linesTable(), column), QStringList()) << column;

        QLineEdit* paid = dialog->paidField()->lineEdit();
        paid->setFocus();
        // The focus is waited for, because Enter sent too early would go to a field that does not
        // have the keyboard yet.
        ASSERT_TRUE(waitFor([paid] { return paid->hasFocus(); }));
        // Enter in the last field moves to "Save Purchase" without pressing it; Enter there saves.
        QTest::keyClick(paid, Qt::Key_Return);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), dialog->saveButton());
        ASSERT_NE(page.findChild<PurchaseFormDialog*>(), nullptr) << "saved by Enter in a field";
        QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
        settle();
        ASSERT_EQ(page.findChild<PurchaseFormDialog*>(), nullptr) << dialog->refusal().toStdString();

        const PurchaseTableModel& model = *registry->get<PurchaseProvider>().tableModel();
        int row = -1;
        // Both cases share the page and its database, so by the second one there are two bills.
        // The row is looked up by number instead of being assumed.
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.index(r, Column::invoice).data().toString() == c.number)
                row = r;
        ASSERT_GE(row, 0);
        QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          page.table()->visualRect(model.index(row, Column::supplier)).center());
        settle();
        auto* detail = page.findChild<PurchaseItemsDialog*>();
        ASSERT_NE(detail, nullptr);
        checkHeads(*detail->totals(), c);
        EXPECT_EQ(cutCells(*detail->linesTable(), 1), QStringList());
        detail->grab().save(
            QStringLiteral(RETAIL_BINARY_DIR "/screenshots/purchase_bill_detail_%1.png").arg(c.number));
        // Removes the detail at once, so the lookup in the next case cannot return this one with
        // the first bill's tax heads.
        delete detail;
        settle();
    }
}

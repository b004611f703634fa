/*
 * Drives the dues page with mouse clicks and key presses, then checks both what it shows and what
 * was written to the sales, purchases and ledger tables. Tests create dues with tillSale() or
 * creditPurchase(), open the page with showPage(), and settle a due through the dialog that
 * clickSettle() opens. Database answers arrive later than the action that asked for them, so
 * settle() has to run between an action and the checks on its result. The table-driven amount
 * check near the middle needs neither page nor database.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_loading_state.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/number_field.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "features/dues/data/dues_repository.h"
#include "features/dues/presentation/dialogs/settle_due_dialog.h"
#include "features/dues/presentation/models/dues_table_model.h"
#include "features/dues/presentation/pages/dues_page.h"
#include "features/dues/presentation/providers/dues_provider.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/focus_ring.h"
#include "support/held_key.h"
#include "support/note_enter_keys.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Gives each test one product, one customer and one supplier to build dues from. No page is opened
// in SetUp(), because some tests need the dues recorded before the first load and others need to
// see the page empty first.
class DuesPageTest : public PlatformFixture {
protected:
    // The providers are registered here, ahead of the page, which is constructed without being
    // handed any of them.
    void SetUp() override {
        PlatformFixture::SetUp();
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<DuesProvider>();
        db = AppDatabase::instance().database();
        rice = CatalogueFixture::product(QStringLiteral("RICE"), 100, 100, 0);
        asha = PurchaseFixture::customer(QStringLiteral("Asha Stores"));
        gupta = *PurchaseFixture::supplier(QStringLiteral("Gupta Traders")).id;
    }
    // The page is destroyed before the registry so that no widget outlives the providers. The
    // theme is applied to the application object, which outlasts the test, so light is put back
    // for whichever test runs next.
    void TearDown() override {
        page.reset();
        registry.reset();
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }

    // The width picks the layout: 1400 gives the table, 720 the cards. Assigning the new page
    // destroys the old one only after the new one is built, so tests that loop reset the page
    // themselves. A failed ASSERT here leaves this helper only, not the test that called it.
    void showPage(int width) {
        page = std::make_unique<DuesPage>();
        page->resize(width, 900);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        settle();
    }
    // The dues are read on the database worker: its answers are waited for, not guessed at.
    static void settle() {
        EXPECT_TRUE(waitForDatabaseReads());
        // Handling one event can queue others, such as a model reset followed by a new layout,
        // hence several rounds. qWait() also carries out deferred deletions, so an object passed
        // to deleteLater() is gone before a test looks for it.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QTest::qWait(1);
        }
    }

    // A credit sale at the till: the customer pays `paid` of the 100 now.
    QString tillSale(double paid) {
        // This provider lives for this one sale and is not the registry's, so the page has no
        // direct link to it and must learn of the due in another way.
        PosProvider pos;
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(pos.addToCart(rice, rice.batches.first()));
        pos.setSelectedCustomer(asha);
        pos.setPaidAmount(paid);
        const std::optional<Sale> sale = pos.submitSale(QStringLiteral("INR"), QStringLiteral("₹"));
        EXPECT_TRUE(sale.has_value());
        // A failed sale gives an empty id instead of dereferencing an empty optional; the failure
        // has been recorded by then.
        return sale ? *sale->id : QString();
    }

    // A purchase on credit from the supplier: two bags of rice at 125, nothing paid.
    Purchase creditPurchase(const QString& invoiceNumber) {
        // The purchase is returned whole, so tests take the total and the id from it instead of
        // working them out from the line.
        PurchaseFixture::Bill bill;
        bill.supplierId = gupta;
        bill.lines = {PurchaseFixture::intoBatch(rice, rice.batches.first(), 2, 125)};
        bill.paidAmount = 0;
        bill.invoiceNumber = invoiceNumber;
        return PurchaseFixture::make(bill);
    }

    // Clicks the row's action in the table, as the cashier does, and answers the dialog it opened.
    SettleDueDialog* clickSettle(int tab, int row) {
        // The position of the icon comes from the column's delegate. Its rectangles are in
        // viewport coordinates, so the click is sent to the viewport and not to the table itself.
        // The tab must be the one on display for the row to have a usable rectangle.
        DataTable* table = page->table(tab);
        const QModelIndex cell = table->model()->index(row, DuesTableModel::action);
        auto* delegate =
            qobject_cast<RowActionsDelegate*>(table->itemDelegateForColumn(DuesTableModel::action));
        const QList<QRect> rects = delegate->actionRects(table->visualRect(cell), cell);
        EXPECT_EQ(rects.size(), 1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rects.value(0).center());
        settle();
        auto* dialog = page->findChild<SettleDueDialog*>();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(dialog->isVisible());
        }
        // Null when no dialog was found, so callers assert on the result before they use it.
        return dialog;
    }

    // Replaces the amount with key presses, so the field's own handling of each character takes
    // part, which the tests on refused characters depend on. An empty text leaves the field
    // cleared.
    static void typeAmount(SettleDueDialog* dialog, const QString& text) {
        dialog->amountField()->setFocus();
        dialog->amountField()->selectAll();
        QTest::keyClick(dialog->amountField(), Qt::Key_Backspace);
        QTest::keyClicks(dialog->amountField(), text);
    }

    // Reads the stored row itself, independent of what the page shows. An unknown id gives an
    // empty row.
    RowMap sale(const QString& id) {
        return db->query(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {id}).value(0);
    }
    QList<RowMap> ledgerLines(const QString& type) {
        return db->query(
            QStringLiteral("SELECT * FROM ledger_entries WHERE reference_type = ? ORDER BY rowid"), {type});
    }

    // Pictures go to a folder in the build tree, which is created when needed. An earlier picture
    // of the same name is replaced.
    void shoot(QWidget* widget, const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(widget->grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }

    std::unique_ptr<StateHolderRegistry> registry;
    // Declared after the registry: members are destroyed in reverse order, so the page goes first
    // even without TearDown().
    std::unique_ptr<DuesPage> page;
    std::shared_ptr<SqlConnection> db;
    Product rice;
    Customer asha;
    QString gupta;
};
} // namespace

TEST_F(DuesPageTest, ACreditSaleShowsAtOnceAndIsCollectedInTwoPartsThroughTheDialog) {
    showPage(1400);
    // The page is open before any due exists, so the same page is seen going from empty to one due
    // and, at the end, back to empty.
    EXPECT_EQ(page->tabBar()->tabText(0), "Customer Dues (0)");
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page->frame()->loadingState()->message(), "Loading dues & credit records...");
    EXPECT_EQ(page->frame()->emptyState()->title(), "No Outstanding Customer Dues");
    page->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), page->searchField()) << "the search is the page's focus target";

    // A credit sale at the till, while the screen is open: no restart, no refresh.
    const QString saleId = tillSale(0);
    settle();
    EXPECT_EQ(page->tabBar()->tabText(0), "Customer Dues (1)");
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::content);
    EXPECT_EQ(page->receivablesCard()->valueLabel()->text(), "₹ 100.00");
    EXPECT_EQ(page->receivablesCard()->subtitleLabel()->text(), "1 open invoices");
    EXPECT_FALSE(page->frame()->isNarrow());
    EXPECT_TRUE(page->table(0)->isVisible());

    // Part of it by UPI, with a remark.
    SettleDueDialog* dialog = clickSettle(0, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->amountField()->text(), "100.00") << "the field opens holding the due";
    typeAmount(dialog, "40");
    QComboBox* mode = dialog->modeField()->comboBox();
    mode->setFocus();
    // One step down from the entry the dialog opens with. The second settlement below leaves that
    // entry alone and is booked to the cash account.
    QTest::keyClick(mode, Qt::Key_Down); // "UPI / QR Code"
    EXPECT_EQ(dialog->modeField()->currentValue().toString(), "upi");
    // The blanks around the remark are deliberate: the ledger description below must hold it
    // trimmed.
    QTest::keyClicks(dialog->remarksField()->editor(), "  UPI ref 4411  ");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->findChild<SettleDueDialog*>()) << "the dialog closed on success";

    RowMap bill = sale(saleId);
    EXPECT_DOUBLE_EQ(bill["paid_amount"].toDouble(), 40);
    EXPECT_DOUBLE_EQ(bill["due_amount"].toDouble(), 60);
    EXPECT_EQ(bill["payment_status"].text(), "partial");
    QList<RowMap> lines = ledgerLines("customer_payment");
    // A collection writes two lines of equal amount: a debit on the account that received the
    // money, which is the bank for UPI, and a credit on the customer's side.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]["account"].text(), "Bank Account");
    EXPECT_DOUBLE_EQ(lines[0]["debit"].toDouble(), 40);
    EXPECT_EQ(lines[0]["description"].text(),
              "Customer Due Settlement (" + bill["invoice_number"].text() + "): UPI ref 4411");
    EXPECT_EQ(lines[1]["account"].text(), "Customer Accounts");
    EXPECT_DOUBLE_EQ(lines[1]["credit"].toDouble(), 40);

    // The success message is shown by the page, after the reload.
    SnackBar* bar = SnackBar::current(page.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->message(), "Collected payment for " + bill["invoice_number"].text() + " successfully");
    EXPECT_EQ(bar->kind(), SnackBar::Kind::success);
    // 100 less the 40 collected. The row stays in the list with its status changed, since a due
    // remains.
    EXPECT_EQ(page->receivablesCard()->valueLabel()->text(), "₹ 60.00");
    EXPECT_EQ(page->table(0)->model()->index(0, DuesTableModel::status).data().toString(), "PARTIAL");

    // The rest with "Full Due", in cash.
    dialog = clickSettle(0, 0);
    ASSERT_NE(dialog, nullptr);
    // The field already opens with the 60.00 that is left, so another amount is typed first;
    // otherwise the check could not tell whether "Full Due" had done anything.
    typeAmount(dialog, "5");
    QTest::mouseClick(dialog->fullDueButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->amountField()->text(), "60.00");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    bill = sale(saleId);
    EXPECT_DOUBLE_EQ(bill["paid_amount"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(bill["due_amount"].toDouble(), 0);
    EXPECT_EQ(bill["payment_status"].text(), "paid");
    lines = ledgerLines("customer_payment");
    // Two lines from the first collection and two from this one, so index 2 is the debit of the
    // second.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2]["account"].text(), "Cash Account");
    EXPECT_DOUBLE_EQ(lines[2]["debit"].toDouble(), 60);
    EXPECT_EQ(page->tabBar()->tabText(0), "Customer Dues (0)");
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page->netCard()->valueLabel()->text(), "₹ 0.00");
    // With nothing owed either way the net is 0, and zero is labelled as positive.
    EXPECT_EQ(page->netCard()->subtitleLabel()->text(), "Net Positive Position");
}

TEST_F(DuesPageTest, ASupplierDueIsPaidFromItsTabAndTheNetCardShowsThePayable) {
    // Here the due is recorded before the page opens, so it has to come from the first load.
    const Purchase purchase = creditPurchase(QStringLiteral("GT-7"));
    const double total = purchase.totalAmount;
    showPage(1400);
    EXPECT_EQ(page->tabBar()->tabText(1), "Supplier Dues (1)");
    EXPECT_EQ(page->payablesCard()->valueLabel()->text(), "₹ " + QString::number(total, 'f', 2));
    // Receivables 0 and payables above: the net is a payable, in parentheses, red and falling.
    EXPECT_EQ(page->netCard()->valueLabel()->text(), "(₹ " + QString::number(total, 'f', 2) + ")");
    EXPECT_EQ(page->netCard()->subtitleLabel()->text(), "Net Payable Position");
    EXPECT_EQ(page->netCard()->accent(), QColor(0xFFDC2626));

    // The second table must be in front before clickSettle(1, 0), which clicks at the position
    // where the row is displayed.
    QTest::mouseClick(page->tabBar(), Qt::LeftButton, {}, page->tabBar()->tabRect(1).center());
    settle();
    EXPECT_TRUE(page->table(1)->isVisible());
    SettleDueDialog* dialog = clickSettle(1, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->saveButton()->text(), "Confirm Pay Supplier");
    dialog->modeField()->comboBox()->setFocus();
    QTest::keyClick(dialog->modeField()->comboBox(), Qt::Key_End); // "Bank Transfer"
    // The amount is left as the dialog filled it in, so confirming pays the whole due and the bank
    // line below carries the full total.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();

    const RowMap paid =
        db->query(QStringLiteral("SELECT * FROM purchases WHERE id = ?"), {*purchase.id}).value(0);
    EXPECT_DOUBLE_EQ(paid["due_amount"].toDouble(), 0);
    EXPECT_EQ(paid["payment_status"].text(), "paid");
    const QList<RowMap> lines = ledgerLines("supplier_payment");
    ASSERT_EQ(lines.size(), 2);
    // The sides are the reverse of a collection: the payable is listed first and the bank is
    // credited, because money leaves.
    EXPECT_EQ(lines[0]["account"].text(), "Accounts Payable");
    EXPECT_EQ(lines[1]["account"].text(), "Bank Account");
    EXPECT_DOUBLE_EQ(lines[1]["credit"].toDouble(), total);
    ASSERT_NE(SnackBar::current(page.get()), nullptr);
    EXPECT_EQ(SnackBar::current(page.get())->message(), "Payment of GT-7 recorded successfully");
    EXPECT_EQ(page->tabBar()->tabText(1), "Supplier Dues (0)");
}

TEST_F(DuesPageTest, RefusalsShowInsideTheDialogWithTheTypedValuesKept) {
    const QString saleId = tillSale(0);
    showPage(1400);
    SettleDueDialog* dialog = clickSettle(0, 0);
    ASSERT_NE(dialog, nullptr);
    // The remark is typed once, before all the refused attempts, and must survive each of them.
    QTest::keyClicks(dialog->remarksField()->editor(), "cheque 12");

    // Letters, exponents and grouping cannot even be typed; a minus sign stays, said at once to be
    // refused, so -5 never settles 5.
    const QList<QPair<QString, QString>> typing{
        {"1e5", "15"}, {"-5", "-5"}, {"nan", ""}, {"1,000.5", "1000.5"}};
    // The field drops characters one at a time: "1e5" loses its e and reads 15, "1,000.5" loses
    // the comma, and "nan" loses everything.
    for (const auto& [typed, shown] : typing) {
        typeAmount(dialog, typed);
        EXPECT_EQ(dialog->amountField()->text(), shown) << typed.toStdString();
    }
    typeAmount(dialog, "-5");
    // This message appears while typing, before the confirm button is pressed; pressing it
    // replaces the text with the one in the table below.
    EXPECT_EQ(dialog->amountBox()->error(), "The amount cannot be negative: remove the minus sign.");
    struct Case {
        QString typed;
        QString message; // under the field
    };
    // One cent over the due is tolerated, so with a due of 100 the first amount refused is 100.02.
    // "1,000" reaches the check as 1000, because the field has dropped the comma, and is refused
    // for its size.
    const QList<Case> cases{
        {"", "Enter amount"},
        {"0", "Enter valid positive amount"},
        {"0.00", "Enter valid positive amount"},
        {"-5", "Enter valid positive amount"},
        {"100.02", "Exceeds due"},
        {"1,000", "Exceeds due"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        typeAmount(dialog, c.typed);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->amountBox()->error(), c.message);
        EXPECT_EQ(dialog->remarksField()->text(), "cheque 12");
    }
    EXPECT_DOUBLE_EQ(sale(saleId)["due_amount"].toDouble(), 100) << "nothing was settled";

    // 0.01 over the due passes and settles exactly the due; but first the due shrinks behind the
    // dialog (another till, a pull), and the store's refusal shows inside the dialog.
    DuesRepository().recordCustomerDuePayment(saleId, 30, QStringLiteral("cash"));
    // The dialog still believes in a due of 100 and lets 100.01 through, while the stored due is
    // now 70. That makes the store refuse, not the field.
    typeAmount(dialog, "100.01");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(dialog->isVisible());
    // The store's refusal has a place of its own in the dialog; the error under the amount stays
    // empty because the field's own check passed.
    EXPECT_EQ(dialog->amountBox()->error(), "");
    EXPECT_EQ(dialog->refusal(),
              "Failed to record customer settlement: Invalid argument(s): Settlement amount (100.01) exceeds "
              "remaining due (70.0)");
    EXPECT_EQ(dialog->amountField()->text(), "100.01");
    EXPECT_EQ(dialog->remarksField()->text(), "cheque 12");
    // The button must be usable again after a refusal, or the cashier could not correct the amount
    // and retry.
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    // Cancel asks before dropping what was typed.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialog->isVisible());
    QPushButton* discard = nullptr;
    // The question may be a window of its own, so every top-level window is searched. Only a
    // visible button counts, since hidden windows may hold one with the same text.
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == "Discard" && button->isVisible())
                discard = button;
    ASSERT_NE(discard, nullptr);
    QTest::mouseClick(discard, Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->findChild<SettleDueDialog*>());
    // The only change is the 30 recorded through the repository; neither the refused attempts nor
    // the cancelled dialog took anything.
    EXPECT_DOUBLE_EQ(sale(saleId)["due_amount"].toDouble(), 70);
}

TEST_F(DuesPageTest, NarrowWindowsShowCardsAndTheScreenshotsAreTaken) {
    // Leaves a customer due of 75, and the purchase below adds a supplier due, so both sides have
    // figures in the pictures.
    tillSale(25);
    PurchaseFixture::Bill bill;
    bill.supplierId = gupta;
    bill.lines = {PurchaseFixture::intoBatch(rice, rice.batches.first(), 1, 80)};
    bill.paidAmount = 20;
    PurchaseFixture::make(bill);

    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark ? ThemeMode::dark : ThemeMode::light);
        const QString theme = dark ? "dark" : "light";
        showPage(1400);
        EXPECT_FALSE(page->frame()->isNarrow());
        shoot(page.get(), "dues_page_wide_" + theme);
        SettleDueDialog* dialog = clickSettle(0, 0);
        ASSERT_NE(dialog, nullptr);
        shoot(dialog, "settle_due_dialog_" + theme);
        // Nothing was typed in this dialog, so it is rejected without the markClean() call that
        // other tests make first.
        dialog->reject();
        settle();

        // The same page is resized rather than reopened, so it has to change from table to cards
        // while in use.
        page->resize(720, 1000);
        settle();
        EXPECT_TRUE(page->frame()->isNarrow());
        EXPECT_TRUE(page->cards(0)->isVisible());
        // Cards at a narrow window: the action sits at the foot of each card.
        CardListView* cards = page->cards(0);
        // As in the table, the delegate knows where the action is drawn, in viewport coordinates
        // of the card list.
        const QList<QRect> rects =
            cards->cardDelegate()->actionRects(cards->visualRect(cards->model()->index(0, 0)));
        ASSERT_EQ(rects.size(), 1);
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, rects.at(0).center());
        settle();
        dialog = page->findChild<SettleDueDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
        settle();
        shoot(page.get(), "dues_page_narrow_" + theme);
        // Frees this page before the next round builds another, so findChild() and the window
        // focus never deal with two pages.
        page.reset();
    }
}

// The row's action icon is a stop of its own right after the list, in the table and on a card, in both
// themes: Tab reaches it with a ring, it is named "Collect", and Space on it opens that due's dialog;
// Shift+Tab goes back to the list.
TEST_F(DuesPageTest, TheRowsActionTakesTabAfterTheListWithARingAndSpaceOpensItsDialog) {
    const QString saleId = tillSale(40);
    // Two themes and two widths make four rounds over one sale. No round confirms a payment, so
    // the due stays at 100 - 40 = 60 throughout.
    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark ? ThemeMode::dark : ThemeMode::light);
        for (const int width : {1400, 720}) {
            // Names the round both in failure messages and in the ring checks. The limit of 900
            // only has to lie between the two widths used.
            const QString shot = QStringLiteral("dues_action_%1_%2")
                                     .arg(width > 900 ? "table" : "card", dark ? "dark" : "light");
            SCOPED_TRACE(shot.toStdString());
            showPage(width);
            page->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
            // The tabs above the list wear the ring too.
            page->searchField()->setFocus(Qt::TabFocusReason);
            expectTabRings(page->tabBar(), shot + QStringLiteral("_tabs"));
            // The two views are different classes, so one is cast to their common base to give the
            // conditional expression a single type.
            QAbstractItemView* list =
                width > 900 ? static_cast<QAbstractItemView*>(page->table(0)) : page->cards(0);
            ASSERT_TRUE(list->isVisible());
            list->setFocus(Qt::TabFocusReason);
            // The first row is made current before looking for the button, which the view's
            // viewport holds as a child widget.
            list->setCurrentIndex(list->model()->index(0, 0));
            settle();
            auto* action = list->viewport()->findChild<QToolButton*>(QStringLiteral("row_action_button"));
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->accessibleName(), "Collect");
            expectTabRings(action, shot);
            QTest::keyClick(action, Qt::Key_Space);
            settle();
            auto* dialog = page->findChild<SettleDueDialog*>();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->amountField()->text(), "60.00") << "the dialog of the row's own due";
            // "Full Due" beside the amount is a stop of its own, and Space fills the amount.
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            dialog->amountField()->setFocus(Qt::TabFocusReason);
            // Makes the field differ from the due, so that reading 60.00 after Space proves the
            // button filled it in.
            QTest::keyClicks(dialog->amountField(), "0");
            expectTabRings(dialog->fullDueButton(), shot + QStringLiteral("_full_due"));
            QTest::keyClick(dialog->fullDueButton(), Qt::Key_Space);
            EXPECT_EQ(dialog->amountField()->text(), "60.00");
            // The typed digit counts as an unsaved change; marking the dialog clean lets reject()
            // close it without the question about discarding.
            dialog->markClean();
            dialog->reject();
            settle();
            // Keyboard focus belongs to the active window, so the page has to be active again
            // before Shift+Tab can be judged.
            page->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
            action->setFocus(Qt::TabFocusReason);
            QTest::keyClick(action, Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), list);
            page.reset();
        }
    }
    EXPECT_FALSE(saleId.isEmpty());
}

// Calls the check directly with a due of 100, where an empty message means accepted. The raw text
// arrives here without the field's filtering, so "1,000" and "1e5" are refused as not being plain
// numbers instead of turning into 1000 and 15. Blanks around a number are allowed, but blanks
// alone count as no amount.
TEST(SettleDueAmountTest, TheAmountCheckReadsOnlyPlainNumbersUpToTheDueAndACent) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Enter amount"},
        {"   ", "Enter amount"},
        {" 50 ", ""},
        {"100", ""},
        {"100.01", ""},
        {"100.02", "Exceeds due"},
        {"0", "Enter valid positive amount"},
        {"-5", "Enter valid positive amount"},
        {"1,000", "Enter valid positive amount"},
        {"1e5", "Enter valid positive amount"},
        {"nan", "Enter valid positive amount"},
        {"inf", "Enter valid positive amount"},
        {"12abc", "Enter valid positive amount"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettleDueDialog::amountError(QString::fromUtf8(c.text), 100), QString::fromUtf8(c.message))
            << c.text;
}

// "Cheque 104422" and Enter in the remark, meant as a new line, records nothing: Enter moves to the
// confirm button, which it does not press, and the dialog stays open; Shift+Enter breaks the line. The
// payment is recorded by Enter on the focused button or Ctrl+Enter in the remark, on both tabs.
TEST_F(DuesPageTest, EnterInTheRemarkRecordsNoPaymentOnlyTheButtonOrCtrlEnterDo) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    // One sale serves both collection cases: 40 is taken each time, so the due goes from 100 to 60
    // to 20 and the row is still there for the second case.
    tillSale(0);
    creditPurchase(QStringLiteral("GT-8"));
    showPage(1400);
    const struct {
        const char* dialog;
        int tab;
        const char* type;
        bool ctrlEnter;
    } cases[] = {{"Collect Payment, Enter on the button", 0, "customer_payment", false},
                 {"Collect Payment, Ctrl+Enter in the remark", 0, "customer_payment", true},
                 {"Pay Supplier, Enter on the button", 1, "supplier_payment", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        // The tab is clicked only when it has to change, so the second case stays on the list the
        // first one left.
        if (page->tabBar()->currentIndex() != c.tab) {
            QTest::mouseClick(page->tabBar(), Qt::LeftButton, {}, page->tabBar()->tabRect(c.tab).center());
            settle();
        }
        // Working down the list: the due's row is reached with Tab, its action clicked.
        QWidget* opener = page->table(c.tab);
        // Kept so that the end of the round can check whether the focus came back to this list.
        opener->setFocus(Qt::TabFocusReason);
        SettleDueDialog* dialog = clickSettle(c.tab, 0);
        ASSERT_NE(dialog, nullptr);
        // Earlier rounds have left lines of the same type, so this round is measured from the
        // count taken here.
        const qsizetype before = ledgerLines(c.type).size();
        // The supplier's dialog keeps the amount it opened with, so that case pays the whole due.
        if (c.tab == 0)
            typeAmount(dialog, "40");
        // The count is passed as a function, so the helper can read the ledger afresh at any point
        // while it types and sends.
        typeNoteAndSend(
            dialog, dialog->remarksField(), "Cheque 104422", "dated 12 May",
            [&] { return ledgerLines(c.type).size(); }, c.ctrlEnter);
        settle();
        EXPECT_EQ(page->findChild<SettleDueDialog*>(), nullptr);
        const QList<RowMap> lines = ledgerLines(c.type);
        // Exactly one pair of lines more: the payment was recorded, and only once.
        ASSERT_EQ(lines.size(), before + 2);
        // Only the end is compared, because the description starts with the kind of settlement and
        // the invoice number. The line break from Shift+Enter must be stored as typed.
        EXPECT_TRUE(lines.at(before)["description"].text().endsWith(": Cheque 104422\ndated 12 May"))
            << lines.at(before)["description"].text().toStdString();
        // The keyboard is back on the list, or, while the list reloads behind its loading face, on the
        // page's search: never nowhere.
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        settle();
        EXPECT_TRUE(QApplication::focusWidget() == opener ||
                    QApplication::focusWidget() == page->searchField());
    }
}

// Enter held on a row's "Collect" on a busy machine, where the window system flags only some of its
// repeats: the press opens the dialog once and the repeats only walk it to its button, recording
// nothing. Enter held on that button records the typed amount once; the dialog closes and the keyboard
// is back on the row's button, which the same hold does not press again. A fresh Enter there opens
// the dialog again. On both tabs.
TEST_F(DuesPageTest, AHeldEnterRecordsOnceAndNeverReopensTheDialogItClosed) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    tillSale(0);
    creditPurchase(QStringLiteral("GT-9"));
    showPage(1400);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    const struct {
        const char* dialog;
        int tab;
        const char* type;
    } cases[] = {{"Collect Payment", 0, "customer_payment"}, {"Pay Supplier", 1, "supplier_payment"}};
    // Only visible dialogs are counted, because one that has closed can remain a child of the page
    // until it is deleted.
    const auto openDialogs = [this] {
        int open = 0;
        for (const SettleDueDialog* dialog : page->findChildren<SettleDueDialog*>())
            open += dialog->isVisible() ? 1 : 0;
        return open;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        if (page->tabBar()->currentIndex() != c.tab) {
            QTest::mouseClick(page->tabBar(), Qt::LeftButton, {}, page->tabBar()->tabRect(c.tab).center());
            settle();
        }
        DataTable* table = page->table(c.tab);
        // The button is looked up again each time, as the list reloads after a payment and an
        // older pointer may no longer be valid. A failed ASSERT inside returns from the lambda
        // only.
        const auto focusCollect = [&] {
            table->setFocus(Qt::TabFocusReason);
            table->setCurrentIndex(table->model()->index(0, 0));
            settle();
            auto* action = table->viewport()->findChild<QToolButton*>(QStringLiteral("row_action_button"));
            ASSERT_NE(action, nullptr);
            action->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), action);
        };
        focusCollect();
        const qsizetype before = ledgerLines(c.type).size();

        // The first hold starts on the row's button: it must open one dialog and end with the
        // focus on the confirm button, with no new ledger lines.
        holdKeyUnderLoad(Qt::Key_Return);
        settle();
        ASSERT_EQ(openDialogs(), 1);
        auto* dialog = page->findChild<SettleDueDialog*>();
        EXPECT_EQ(QApplication::focusWidget(), dialog->saveButton());
        EXPECT_EQ(ledgerLines(c.type).size(), before) << "the hold that opened the dialog recorded";

        // Typing moves the focus back to the amount, so the second hold starts there; it too may
        // only walk to the confirm button.
        typeAmount(dialog, "40");
        holdKeyUnderLoad(Qt::Key_Return);
        settle();
        ASSERT_EQ(openDialogs(), 1);
        EXPECT_EQ(QApplication::focusWidget(), dialog->saveButton());
        EXPECT_EQ(ledgerLines(c.type).size(), before) << "the held Enter in the amount recorded";

        // The third hold starts on the confirm button itself and is the only one allowed to
        // record.
        holdKeyUnderLoad(Qt::Key_Return);
        settle();
        EXPECT_EQ(openDialogs(), 0) << "the hold reopened the dialog";
        // A repeat that recorded again would add another pair, so the exact count shows that the
        // hold acted once.
        ASSERT_EQ(ledgerLines(c.type).size(), before + 2);
        const RowMap line = ledgerLines(c.type).at(before);
        // A line has its amount on one side and nothing on the other, so the sum reads it whether
        // it is a debit or a credit.
        EXPECT_DOUBLE_EQ(line["debit"].toDouble() + line["credit"].toDouble(), 40);

        // Only 40 was paid, less than either due, so the row is still in the list and its button
        // can be pressed again.
        focusCollect();
        tapKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(openDialogs(), 1) << "a fresh Enter opens the dialog";
        // Closes the reopened dialog without paying or being asked, so the next tab starts with
        // none open.
        for (SettleDueDialog* open : page->findChildren<SettleDueDialog*>()) {
            open->markClean();
            open->reject();
        }
        settle();
        // Makes the page active again, since focusCollect() in the next round checks the
        // application's focus widget.
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
}

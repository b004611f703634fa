/*
 * Checks where the keyboard is when a dialog opens and where it goes when the dialog closes. The
 * first test opens a list of dialogs one after another over an active window and compares the
 * focused widget with the top-most field found by geometry. The other two work real pages by keys,
 * from the control that opens a dialog, through the dialog, and back to that control or to what
 * takes its place. Window activation and focus changes arrive through the event loop, so each step
 * is followed by settle(), and some by a short wait, before the focus is read.
 */
#include "core/models/app_update_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/date_range_picker_dialog.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/number_field.h"
#include "core/widgets/quantity_stepper.h"
#include "core/widgets/search_field.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "features/category/presentation/dialogs/category_form_dialog.h"
#include "features/dues/presentation/dialogs/settle_due_dialog.h"
#include "features/dues/presentation/models/dues_table_model.h"
#include "features/dues/presentation/pages/dues_page.h"
#include "features/godown/data/godown_fields.h"
#include "features/godown/data/godown_repository.h"
#include "features/godown/presentation/dialogs/godown_form_dialog.h"
#include "features/godown/presentation/pages/godown_list_page.h"
#include "features/gst/data/sale_billing.h"
#include "features/inventory/presentation/dialogs/stock_adjustment_dialog.h"
#include "features/ledger/presentation/dialogs/journal_entry_dialog.h"
#include "features/ledger/presentation/pages/ledger_page.h"
#include "features/partnership/data/partner_transfer.h"
#include "features/partnership/presentation/dialogs/accept_transfer_dialog.h"
#include "features/partnership/presentation/dialogs/partner_stock_detail_dialog.h"
#include "features/partnership/presentation/dialogs/reject_transfer_dialog.h"
#include "features/partnership/presentation/widgets/transfer_stock_sheet.h"
#include "features/party/presentation/dialogs/party_form_dialog.h"
#include "features/party/presentation/models/party_kind.h"
#include "features/pos/data/sale_receipt.h"
#include "features/pos/presentation/dialogs/pos_batch_selector_dialog.h"
#include "features/pos/presentation/dialogs/pos_held_sales_dialog.h"
#include "features/pos/presentation/dialogs/receipt_dialog.h"
#include "features/product/presentation/dialogs/batch_form_dialog.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"
#include "features/purchase/data/purchase_with_details.h"
#include "features/purchase/presentation/dialogs/purchase_form_dialog.h"
#include "features/purchase/presentation/dialogs/purchase_items_dialog.h"
#include "features/purchase/presentation/models/purchase_table_model.h"
#include "features/sales/presentation/dialogs/sale_detail_dialog.h"
#include "features/sales/presentation/dialogs/sales_return_dialog.h"
#include "features/sales/presentation/pages/sales_history_page.h"
#include "features/sales/presentation/widgets/sales_invoices_desktop_table.h"
#include "features/sales/presentation/widgets/sales_invoices_view.h"
#include "features/settings/presentation/dialogs/app_update_dialog.h"
#include "features/settings/presentation/dialogs/shortcut_edit_dialog.h"
#include "features/unit/presentation/dialogs/unit_form_dialog.h"
#include "navigation/one_line_sale.h"
#include "navigation/shell_fixture.h"
#include "support/catalogue_fixture.h"
#include "support/open_list.h"
#include "support/purchase_fixture.h"
#include "support/sale_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {
// Whether typed text lands in `widget`.
bool takesText(const QWidget* widget) {
    // Views and combo boxes count beside the real text fields, because keys pressed in them act on
    // their entries. Buttons do not, which is how a dialog made of buttons ends up without a first
    // field.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

// The text-taking control a reader meets first: the top-most, then the left-most, of those shown.
QWidget* topmostField(QDialog* dialog) {
    // Compares positions and not the tab order, so a tab order that disagrees with the layout
    // shows up as a difference. The result is null when the dialog has no such control.
    QWidget* best = nullptr;
    QPoint bestAt;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        // Leaves out what the user could not reach by Tab: hidden, disabled, or without tab focus.
        // isVisibleTo() judges the control relative to the dialog, so it does not depend on the
        // dialog itself being on screen.
        if (!takesText(widget) || !widget->isVisibleTo(dialog) || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        // Positions are taken in the dialog's coordinates, because pos() is relative to the parent
        // and cannot be compared between controls in different containers.
        const QPoint at = widget->mapTo(dialog, QPoint(0, 0));
        // The smaller y wins, and x decides between equal heights: of (10, 40), (200, 40) and (10,
        // 90) the first is kept. The heights must be equal to the pixel for x to matter.
        if (!best || at.y() < bestAt.y() || (at.y() == bestAt.y() && at.x() < bestAt.x())) {
            best = widget;
            bestAt = at;
        }
    }
    return best;
}

// Names a widget for failure messages, as its class followed by its object name if it has one.
// Null is accepted, so a message can be built when nothing has the focus.
QString describe(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("nothing");
    return QString::fromLatin1(widget->metaObject()->className()) +
           (widget->objectName().isEmpty() ? QString() : QLatin1Char(' ') + widget->objectName());
}

class DialogFocusTest : public ShellFixture {};

// One dialog to open. `make` returns a new dialog over the given parent, and the loop that calls
// it also deletes it. Without `expected`, topmostField() decides where the cursor should be.
struct Case {
    const char* name;
    std::function<QDialog*(QWidget* parent)> make;
    // Where the cursor starts when it is not the top-most field (a dialog with a chosen field).
    std::function<QWidget*(QDialog*)> expected = nullptr;
};

// A product made in memory and not stored, with one batch in stock, for the dialogs that need
// something to show.
Product tea() {
    Product product;
    product.id = QStringLiteral("P1");
    product.name = QStringLiteral("Green Tea 100g");
    ProductBatch batch;
    batch.id = QStringLiteral("B1");
    batch.batchNumber = QStringLiteral("b1");
    batch.currentStock = 10;
    product.batches = {batch};
    return product;
}
} // namespace

// Every dialog opens with the cursor in its first field, so typing starts at once; a dialog without
// fields has a button of its own in focus. The keys go to the dialog even when the window under it
// was the active one when it opened (a window manager that leaves the focus where it was).
TEST_F(DialogFocusTest, EveryDialogOpensWithTheCursorInItsFirstField) {
    AppTheme::apply(*qApp, ThemeMode::light); // the drop-downs' list rows come from the theme
    QWidget window;
    showActive(window, 1366, 768);
    // The factories below capture these values by reference, so they have to live until the last
    // dialog is gone.
    PartnerTransfer transfer;
    transfer.id = QStringLiteral("T1");
    transfer.product_name = QStringLiteral("Green Tea 100g");
    transfer.quantity = 4;
    DueRow due;
    due.billId = QStringLiteral("S1");
    due.invoiceNumber = QStringLiteral("INV-1");
    due.partyName = QStringLiteral("Asha");
    due.total = 500;
    due.due = 200;
    PurchaseTableModel purchaseFormat;
    // Needs at least one shortcut command to be registered, as first() may not be called on an
    // empty list.
    const ShortcutCommand command = registry->get<ShortcutProvider>().commands().first();

    // The entries hold functions and not dialogs, so each dialog is built when its turn comes,
    // with the window under it active and the one before it already deleted.
    const Case cases[] = {
        {"category form", [](QWidget* p) { return new CategoryFormDialog(std::nullopt, p); }},
        {"unit form", [](QWidget* p) { return new UnitFormDialog(std::nullopt, p); }},
        {"godown form",
         [](QWidget* p) {
             return new GodownFormDialog(
                 std::nullopt, [] { return QStringLiteral("G1"); }, p);
         }},
        {"product form", [](QWidget* p) { return new ProductFormDialog(std::nullopt, p); }},
        {"batch form", [](QWidget* p) { return new BatchFormDialog(tea(), p); }},
        {"customer form",
         [](QWidget* p) {
             return new PartyFormDialog(
                 PartyKind::customer(), std::nullopt,
                 [](const PartyFields&) { return std::optional<QString>(); }, p);
         }},
        {"supplier form",
         [](QWidget* p) {
             return new PartyFormDialog(
                 PartyKind::supplier(), std::nullopt,
                 [](const PartyFields&) { return std::optional<QString>(); }, p);
         }},
        {"journal entry",
         [](QWidget* p) {
             return new JournalEntryDialog(QStringLiteral("JV-1"), QDate(2026, 5, 15), QStringLiteral("₹"),
                                           p);
         }},
        {"stock adjustment",
         [](QWidget* p) {
             // The callbacks in these forms are stand-by answers: the search finds no products and
             // the save reports no result. Opening the dialog and typing one key needs no more.
             return new StockAdjustmentDialog([](const QString&, int) { return QList<Product>(); },
                                              [](const StockAdjustment&) { return std::optional<QString>(); },
                                              p);
         }},
        {"purchase form",
         [this](QWidget* p) {
             return new PurchaseFormDialog(registry->get<SupplierProvider>(),
                                           registry->get<ProductProvider>(), QStringLiteral("₹"), p);
         }},
        {"settle due", [&](QWidget* p) { return new SettleDueDialog(true, due, QStringLiteral("₹"), p); }},
        {"sales return",
         [](QWidget* p) {
             return new SalesReturnDialog(
                 oneLineSale(), {}, std::nullopt, QStringLiteral("₹"),
                 [](const QList<SalesReturnDraftItem>&, const QString&) { return std::optional<QString>(); },
                 p);
         }},
        {"accept transfer",
         [&](QWidget* p) {
             return new AcceptTransferDialog(registry->get<PartnerProvider>(), transfer, QStringLiteral("₹"),
                                             p);
         }},
        {"reject transfer",
         [&](QWidget* p) { return new RejectTransferDialog(registry->get<PartnerProvider>(), transfer, p); }},
        {"transfer sheet",
         [this](QWidget* p) { return new TransferStockSheet(registry->get<PartnerProvider>(), p); }},
        {"shortcut editor", [&](QWidget* p) { return new ShortcutEditDialog(p, command); }},
        {"date range",
         [](QWidget* p) {
             return new DateRangePickerDialog(QStringLiteral("Select Custom Report Date Range"),
                                              QDate(2020, 1, 1), QDate(2035, 1, 1), p);
         }},
        {"batch chooser",
         [this](QWidget* p) {
             return new PosBatchSelectorDialog(tea(), registry->get<PosProvider>(), QStringLiteral("₹"), 1,
                                               p);
         }},
        // Without fields: the cursor is on a button of the dialog.
        {"sale detail",
         [](QWidget* p) {
             return new SaleDetailDialog(oneLineSale(), SaleBilling{}, QStringLiteral("₹"), p);
         }},
        {"purchase lines",
         [&](QWidget* p) { return new PurchaseItemsDialog(PurchaseWithDetails(), purchaseFormat, p); }},
        {"transfer record",
         [&](QWidget* p) { return new PartnerStockDetailDialog(QStringLiteral("₹"), transfer, p); }},
        {"held sales",
         [this](QWidget* p) {
             return new PosHeldSalesDialog(registry->get<PosProvider>(), QStringLiteral("₹"), p);
         }},
        {"receipt", [](QWidget* p) { return new ReceiptDialog(SaleReceipt(), QStringLiteral("₹"), p); }},
        {"confirmation",
         [](QWidget* p) {
             // The action to confirm is a coroutine that ends at once. The dialog needs one to be
             // built, but this test does not confirm it.
             return new AppConfirmDialog(p, QStringLiteral("Clear Cart?"), QStringLiteral("All items go."),
                                         QStringLiteral("Clear"), Qt::red,
                                         []() -> QCoro::Task<void> { co_return; });
         }},
        {"update",
         [](QWidget* p) { return new AppUpdateDialog(p, QStringLiteral("1.0.0"), AppUpdateModel()); }},
    };

    QString table = QStringLiteral("| dialog | title bar | focus on open |\n|---|---|---|\n");
    // Counts the drop-downs that were really opened, so the check after the loop fails if the
    // conditions below come to skip them.
    int dropDowns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts with the keyboard in the window underneath. Otherwise a dialog could
        // seem to have taken the focus when it had merely inherited it from the round before.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QDialog* dialog = c.make(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, unlike exec(), so the test can go on and look at the dialog
        // while it is up.
        dialog->open();
        // The window manager keeps the keyboard with the window under the dialog.
        window.activateWindow();
        settle();
        // Gives focus changes that are put off by a timer a moment to happen, which settle() alone
        // need not do.
        QTest::qWait(20);

        // The window under the dialog was activated last, so this holds only if the dialog has
        // taken the keyboard back.
        EXPECT_EQ(QGuiApplication::focusWindow(), dialog->windowHandle());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(dialog->isAncestorOf(focus)) << describe(focus).toStdString();
        QWidget* first = topmostField(dialog);
        // A null result from topmostField() is not a failure: it selects the branch for dialogs
        // without fields.
        QWidget* expected = c.expected ? c.expected(dialog) : first;
        if (expected) {
            EXPECT_EQ(focus, expected)
                << describe(focus).toStdString() << " instead of " << describe(expected).toStdString();
            // A key typed goes into that field.
            if (auto* line = qobject_cast<QLineEdit*>(focus); line && !line->isReadOnly()) {
                const QString before = line->text();
                // The key is sent to the window and not to the field, so it takes the way of a
                // real key press and lands wherever the focus really is. A digit suits text and
                // number fields alike.
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_7);
                // Asks for a change and not for a certain text, since a field may open empty, with
                // content, or with its content selected.
                EXPECT_NE(line->text(), before);
            }
        } else {
            // A button, or the view that scrolls what the dialog shows.
            EXPECT_TRUE(qobject_cast<QAbstractButton*>(focus) || qobject_cast<QAbstractScrollArea*>(focus))
                << describe(focus).toStdString();
        }
        // Each of its drop-downs opens showing all its entries, or eight of a longer list.
        for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
            // Only drop-downs the user can open are tried, and a list with fewer than two entries
            // offers no choice worth measuring.
            if (!box->isVisible() || !box->isEnabled() || box->count() < 2)
                continue;
            ++dropDowns;
            // The bound is the smaller of the two numbers: a box with 5 entries must show all 5,
            // and one with 30 must show at least 8.
            EXPECT_GE(OpenList::rowsOnOpening(box), qMin(box->count(), 8))
                << describe(box).toStdString() << " of " << box->count();
        }
        const QString title = dialog->windowTitle();
        EXPECT_FALSE(title.isEmpty());
        // The program's own name as a title would not tell the user which dialog is open.
        EXPECT_NE(title, QStringLiteral("tembro_retail_erp"));
        table += QStringLiteral("| %1 | %2 | %3 |\n").arg(QLatin1String(c.name), title, describe(focus));
        // Deleted here because the window would otherwise keep it as a child until the test ends,
        // and it could hold the focus in the next round.
        delete dialog;
        settle();
    }
    // At least five drop-downs must have been measured, so the check inside the loop cannot pass
    // by never running.
    EXPECT_GE(dropDowns, 5);
    QDir().mkpath(QStringLiteral(RETAIL_BINARY_DIR "/screenshots"));
    QFile file(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/dialog_focus.md"));
    // Truncate makes the table describe this run alone.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream(&file) << table;
}

namespace {
// The visible dialog of that type opened over `page`.
template <class Dialog> Dialog* shownDialog(const QWidget& page) {
    // A dialog is its own window but still a child of the page in the object tree, so it can be
    // found from there. Closed dialogs that are not yet deleted are passed over, so null means
    // that none is open.
    for (Dialog* dialog : page.findChildren<Dialog*>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}
} // namespace

// When a row's dialog has done its work, the keyboard is back on the row action that opened it; when
// the work took the row off the list, on the same place of the row that took its place. Space there
// opens that row's dialog at once, and nothing typed lands in the page's search. When the list is left
// empty, the search holds the keyboard.
TEST_F(DialogFocusTest, ARowsDialogGivesTheKeyboardBackToItsRowsAction) {
    const Product rice = CatalogueFixture::product(QStringLiteral("RICE"), 100, 100, 0);
    const QString asha = *PurchaseFixture::customer(QStringLiteral("Asha Stores")).id;
    const QString gupta = *PurchaseFixture::supplier(QStringLiteral("Gupta Traders")).id;
    // Two rounds give the customer two dues and the supplier two bills, so a row is left to move
    // to when one is settled. The clock moves on a minute each time, so the entries do not share a
    // moment and their order is definite.
    for (int i = 0; i < 2; ++i) {
        clock.advanceSeconds(60);
        SaleFixture::creditSale({{rice, rice.batches.first(), 1}}, asha);
        PurchaseFixture::creditBill(gupta, {PurchaseFixture::intoBatch(rice, rice.batches.first(), 2, 125)},
                                    QStringLiteral("GT-%1").arg(i + 1));
    }
    const auto collect = [](QDialog* dialog, const QString& amount) {
        auto* settle = static_cast<SettleDueDialog*>(dialog);
        // The field opens with the whole due.
        if (!amount.isEmpty()) {
            // The typed amount has to replace the one the field opened with. Without selecting it
            // first, "30" would be added to the digits already there.
            settle->amountField()->selectAll();
            QTest::keyClicks(settle->amountField(), amount);
        }
        // Ctrl+Return submits from inside the field, so the keyboard does not visit a button
        // before the dialog closes.
        QTest::keyClick(settle->amountField(), Qt::Key_Return, Qt::ControlModifier);
    };
    // The cases share one database and depend on their order. The customer tab starts with two
    // dues: a part payment leaves both, paying one in full leaves one, and "collect the last due"
    // then empties the list. The supplier tab has its own two bills and goes from two to one.
    const struct {
        const char* dialog;
        int tab;
        const char* action;
        std::function<void(QDialog*)> answer;
        // The row that holds the keyboard afterwards: 0 the same, 1 the one after it, -1 none (the search).
        int rowAfter;
    } cases[] = {
        {"collect part of a payment", 0, "Collect", [&](QDialog* d) { collect(d, QStringLiteral("30")); }, 0},
        {"collect the whole due", 0, "Collect", [&](QDialog* d) { collect(d, QString()); }, 1},
        {"pay a supplier in full", 1, "Pay Due", [&](QDialog* d) { collect(d, QString()); }, 1},
        {"collect the last due", 0, "Collect", [&](QDialog* d) { collect(d, QString()); }, -1},
        {"a sales return", -1, "Process Return (Credit Note)",
         [](QDialog* d) {
             // Up raises the quantity to return on the first line, so there is something to
             // submit. The invoice stays in the sales list after a return, hence the 0 for the
             // row.
             QuantityStepper* stepper = static_cast<SalesReturnDialog*>(d)->stepper(0);
             stepper->field()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(stepper->field(), Qt::Key_Up);
             QTest::keyClick(stepper->field(), Qt::Key_Return, Qt::ControlModifier);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::unique_ptr<QWidget> page;
        DataTable* list = nullptr;
        SearchField* search = nullptr;
        // A tab number selects the dues page and its table for that tab; -1 stands for the sales
        // history, which has no such tabs here.
        if (c.tab >= 0) {
            auto* dues = new DuesPage;
            page.reset(dues);
            dues->tabBar()->setCurrentIndex(c.tab);
            list = dues->table(c.tab);
            search = dues->searchField();
        } else {
            auto* sales = new SalesHistoryPage;
            page.reset(sales);
            list = sales->invoices()->table();
            search = sales->invoices()->searchField();
        }
        showActive(*page, 1366, 768);
        // Two rows are needed wherever the row itself or its successor is expected afterwards. The
        // case that empties the list can start from one.
        ASSERT_GE(list->model()->rowCount(), c.rowAfter < 0 ? 1 : 2);
        // Both ids are read before the dialog does its work, because afterwards the first row may
        // be gone and the second may have moved up. `next` matters only where the successor is
        // expected.
        const QString before = list->model()->index(0, 0).data(TableModelBase::IdRole).toString();
        const QString next = list->model()->index(1, 0).data(TableModelBase::IdRole).toString();

        // To the first row's action by keys, and Space opens its dialog.
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
        settle();
        // Tabs from the row into its actions until the wanted one has the focus. The limit of
        // three ends the search when the action is not there, and the check below then reports it.
        for (int i = 0; i < 3 && QApplication::focusWidget()->accessibleName() != c.action; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
        }
        // Taken from the focus and not looked up in the table, so the test proves that the action
        // can be reached by keys.
        QWidget* opener = QApplication::focusWidget();
        ASSERT_EQ(opener->accessibleName(), c.action);
        QTest::keyClick(opener, Qt::Key_Space);
        settle();
        auto* dialog = shownDialog<QDialog>(*page);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        c.answer(dialog);
        settle();
        // A dialog still open here means its input was refused, and the focus checks below would
        // then be about the wrong window.
        ASSERT_EQ(shownDialog<QDialog>(*page), nullptr) << "the dialog did not do its work";
        QTest::qWait(20);
        settle();

        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (c.rowAfter < 0) {
            EXPECT_EQ(focus, search) << describe(focus).toStdString();
            // Typing shows that the search really receives keys and is not just reported as the
            // focused widget.
            QTest::keyClicks(focus, QStringLiteral("Asha"));
            EXPECT_EQ(search->text(), QStringLiteral("Asha"));
        } else {
            EXPECT_TRUE(list->isAncestorOf(focus)) << describe(focus).toStdString();
            EXPECT_EQ(focus->accessibleName(), c.action);
            // The action's name is the same in every row, so the id tells which row it is:
            // `before` after a part payment, `next` when the first row has left the list.
            EXPECT_EQ(list->currentId(), c.rowAfter == 0 ? before : next);
            QTest::keyClick(focus, Qt::Key_Space);
            settle();
            EXPECT_NE(shownDialog<QDialog>(*page), nullptr) << "Space on the action opened nothing";
            // The Space must have gone to the action and not into the search field.
            EXPECT_TRUE(search->text().isEmpty());
        }
        // Removes the dialog that the second Space opened before the page goes away and the next
        // case begins.
        for (QDialog* open : page->findChildren<QDialog*>())
            delete open;
        settle();
    }
}

// "Discard changes?" answered with Discard in the program's own forms: the keyboard is back on the
// control that opened the form (Post Voucher on the ledger, a godown card's Edit), in a window active
// again, so Space there opens the form once more.
TEST_F(DialogFocusTest, DiscardingAFormGivesTheKeyboardBackToItsOpener) {
    // Gives the godown list one card, since without it there would be no Edit to open.
    GodownRepository().create(
        {QStringLiteral("Main Store"), std::nullopt, QStringLiteral("Pune"), std::nullopt, true});
    const struct {
        const char* form;
        // What the opener says it does.
        const char* opens;
        // The page comes back as a raw pointer that the caller owns; the loop puts it into a
        // unique_ptr at once.
        std::function<QWidget*()> page;
        // Puts the keyboard on the opener by keys and answers it.
        std::function<QWidget*(QWidget* page)> toOpener;
    } cases[] = {
        {"Post Voucher", "Post Voucher", [] { return new LedgerPage; },
         [](QWidget* page) {
             QPushButton* post = static_cast<LedgerPage*>(page)->postVoucherButton();
             post->setFocus(Qt::TabFocusReason);
             return static_cast<QWidget*>(post);
         }},
        {"Edit Godown", "Edit", [] { return new GodownListPage; },
         [](QWidget* page) {
             // Home selects the first card and Tab goes on to its first action. The function
             // returns whatever has the focus then, and the caller checks that it is Edit.
             CardListView* cards = static_cast<GodownListPage*>(page)->cards();
             cards->setFocus(Qt::TabFocusReason);
             QTest::keyClick(cards, Qt::Key_Home);
             settle();
             QTest::keyClick(cards, Qt::Key_Tab);
             settle();
             return QApplication::focusWidget();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<QWidget> page(c.page());
        showActive(*page, 1366, 768);
        QWidget* opener = c.toOpener(page.get());
        auto* button = qobject_cast<QAbstractButton*>(opener);
        ASSERT_NE(button, nullptr) << describe(opener).toStdString();
        // The opener may say what it does by its text or, when it shows no text, by its accessible
        // name, so either is accepted.
        ASSERT_TRUE(button->text() == c.opens || button->accessibleName() == c.opens);
        QTest::keyClick(opener, Qt::Key_Space);
        settle();
        auto* form = shownDialog<FormDialog>(*page);
        ASSERT_NE(form, nullptr) << describe(opener).toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        // One typed letter makes the form dirty. On an untouched form Escape would have nothing to
        // ask about, and the question expected below would not appear.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        ASSERT_TRUE(form->isDirty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        AppConfirmDialog* question = confirmDialog();
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(question));
        // The question may open with the focus on another of its buttons. At most three Tabs are
        // tried, so a confirm button that cannot be reached fails below and does not loop for
        // ever.
        for (int i = 0; i < 3 && QApplication::focusWidget() != question->confirmButton(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), question->confirmButton());
        QTest::keyClick(question->confirmButton(), Qt::Key_Space);
        settle();
        // Two dialogs close one after the other here, the question and then the form. The wait
        // lets the window activation that follows settle before the focus is read.
        QTest::qWait(20);
        settle();

        EXPECT_EQ(shownDialog<FormDialog>(*page), nullptr);
        // A focused widget is not enough: if the page's window were not the focus window, key
        // presses would not reach it.
        EXPECT_EQ(QGuiApplication::focusWindow(), page->windowHandle()) << "no window has the keys";
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Compares the widget itself and not its name, so the opener must have stayed the same
        // object while the form was open.
        EXPECT_EQ(focus, opener) << describe(focus).toStdString();
        QTest::keyClick(focus, Qt::Key_Space);
        settle();
        auto* again = shownDialog<FormDialog>(*page);
        EXPECT_NE(again, nullptr) << "Space on the opener opened nothing";
        // EXPECT does not end the test, so a missing form has to be kept from being used here.
        if (again) {
            // Clean, the form closes without asking again, and the page can then be destroyed with
            // no question open over it.
            again->markClean();
            again->reject();
        }
        settle();
    }
}

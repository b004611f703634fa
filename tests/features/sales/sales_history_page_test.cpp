/*
 * Drives the sales history page as a user would, with mouse clicks and typed keys, and checks what
 * the widgets, the table models and the database say afterwards. A test first writes bills through
 * the fixture's sell() or SaleFixture, then shows the page, lets settle() finish the queued events
 * and database reads, and only then looks at labels and figures. The page and its dialogs read
 * through the providers in the registry, and BusinessDataHub tells those providers that a bill was
 * written. Direct SQL on the same database confirms stock and credit notes independently of the
 * screen, and also sets up states that the screens offer no way to reach.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/amount_rows.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "core/widgets/quantity_stepper.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "features/inventory/presentation/pages/inventory_page.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/sales/presentation/dialogs/sale_detail_dialog.h"
#include "features/sales/presentation/dialogs/sales_return_dialog.h"
#include "features/sales/presentation/models/sales_invoice_table_model.h"
#include "features/sales/presentation/models/sales_return_table_model.h"
#include "features/sales/presentation/pages/sales_history_page.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/sales/presentation/widgets/sales_invoices_desktop_table.h"
#include "features/sales/presentation/widgets/sales_invoices_view.h"
#include "features/sales/presentation/widgets/sales_kpi_summary.h"
#include "features/sales/presentation/widgets/sales_returns_kpi_summary.h"
#include "features/sales/presentation/widgets/sales_returns_view.h"
#include "support/catalogue_fixture.h"
#include "support/cut_labels.h"
#include "support/database_reads.h"
#include "support/note_enter_keys.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace {
using Invoices = SalesInvoiceTableModel;
using Returns = SalesReturnTableModel;

// Holds the world shared by the tests: a fixed clock, a registry with the providers, an open
// connection and two products with ten in stock each. TEA sells at 100 with 18 % GST and RICE at
// 40 with 5 %, so one unit costs 118.00 and 42.00 with tax. The expected amounts in the tests are
// built from these two prices. The page is not made here, because some tests need bills or further
// providers to exist before it first reads.
class SalesHistoryPageTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // A set time keeps the order of bills independent of the machine's clock; sell() moves it
        // on from here.
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        registry = std::make_unique<StateHolderRegistry>();
        // Providers that a test needs beyond these three, such as ProductProvider, are added by
        // that test itself.
        registry->add<SettingsProvider>();
        registry->add<SalesProvider>();
        registry->add<InventoryProvider>();
        // The connection is kept for plain SQL beside the providers, so a check can look at the
        // stored rows and not at a provider's copy of them.
        db = AppDatabase::instance().database();
        tea = CatalogueFixture::product(QStringLiteral("TEA"), 10, 100, 18);
        rice = CatalogueFixture::product(QStringLiteral("RICE"), 10, 40, 5);
    }
    void TearDown() override {
        // The page goes first, while the providers it was built on still exist; the registry that
        // owns them follows.
        page.reset();
        registry.reset();
        // The theme is set on the one QApplication that the tests share, so a test that ended in
        // dark must not hand it on to the next.
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }

    SalesProvider& sales() { return registry->get<SalesProvider>(); }

    // Writes one bill and announces it, which is what makes a shown page reload. The clock moves a
    // minute before each bill, so two bills do not share a time and the newest-first lists have a
    // definite order. The method is the payment mode stored on the bill; "credit" also gets a
    // customer of its own.
    Sale sell(const QList<PosCartItem>& lines, const QString& method = QStringLiteral("cash")) {
        clock.advanceSeconds(60);
        SaleFixture::Bill bill;
        bill.lines = lines;
        bill.paymentMethod = method;
        // The clock's milliseconds go into the name, and as the clock has just moved, each credit
        // sale gets a differently named customer.
        if (method == QStringLiteral("credit"))
            bill.customerId = *PurchaseFixture::customer(QStringLiteral("Ravi %1").arg(clock.nowMs())).id;
        // Announced as the till announces its bills.
        const Sale sale = SaleFixture::make(bill);
        // Without this the bill would be in the database but a shown page would have no reason to
        // read again. Tests that call SaleFixture::make directly have to announce the bill
        // themselves.
        BusinessDataHub::instance().announceBillWritten();
        return sale;
    }

    // Makes a fresh page at the given size and returns once its first reads have arrived. The
    // width decides between table and cards, so each test picks it on purpose. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void showPage(int width, int height = 1000) {
        page = std::make_unique<SalesHistoryPage>();
        page->resize(width, height);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        settle();
    }
    // Also takes the answers of the reads handed to the database worker, and what they queued.
    static void settle() {
        // One round is not enough: an event may start a read, its answer comes back as another
        // event, and handling that may queue more work. Three rounds of events, reads and a short
        // wait cover such a chain.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            waitForDatabaseReads();
            QTest::qWait(1);
        }
    }
    // Reads the stock of the product's first batch from the table. Only the batch id is taken from
    // the product passed in, since its own stock figure dates from when the fixture made it.
    double stock(const Product& product) {
        return db
            ->queryValue(QStringLiteral("SELECT current_stock FROM product_batches WHERE id = ?"),
                         {*product.batches.first().id})
            .real();
    }

    // Clicks a card's body (toggling it) or one of its foot actions, as the user does.
    static void clickCard(CardListView* cards, int row) {
        // visualRect is in viewport coordinates, so the click has to go to the viewport and not to
        // the view around it.
        const QRect rect = cards->visualRect(cards->model()->index(row, 0));
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, rect.topLeft() + QPoint(60, 20));
        settle();
    }
    // The delegate paints the foot actions and they are no widgets, so their places have to be
    // asked for by rectangle. Actions count from 0, and the tests below use action 1 of an invoice
    // card to open the return dialog.
    static void clickCardAction(CardListView* cards, int row, int action) {
        const QModelIndex index = cards->model()->index(row, 0);
        const QList<QRect> rects = cards->cardDelegate()->actionRects(cards->visualRect(index), index);
        // Stops before at() would be called with an index past the end when a card has fewer
        // actions.
        ASSERT_GT(rects.size(), action);
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, rects.at(action).center());
        settle();
    }
    // findChild also finds hidden children, so a null result means the dialog is gone and not just
    // out of sight. Tests compare with null after settle() to prove that a return was accepted or
    // closed.
    SalesReturnDialog* openedReturnDialog() { return page->findChild<SalesReturnDialog*>(); }

    static QStringList values(const QList<KpiCard*>& cards) {
        QStringList texts;
        for (KpiCard* card : cards)
            texts << card->valueLabel()->text();
        return texts;
    }
    // The order is total, number of bills, cash received, and the rest of the total. For the four
    // bills of the payment chip test that is 514.00, 4, 118.00 and 396.00.
    QStringList invoiceFigures() {
        SalesKpiSummary* kpis = page->invoices()->kpis();
        return values({kpis->card(0), kpis->card(1), kpis->card(2), kpis->card(3)});
    }
    // The figures over the returns, in card order. The first two are the refunded total and the
    // number of credit notes.
    QStringList returnFigures() {
        SalesReturnsKpiSummary* kpis = page->returns()->kpis();
        return values({kpis->card(0), kpis->card(1), kpis->card(2), kpis->card(3)});
    }

    // Compares the whole text, not a part of it, and looks through labels at any depth, hidden
    // ones included.
    static bool hasLabel(QWidget* widget, const QString& text) {
        for (const QLabel* label : widget->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }
    // Saves the widget as a PNG in the build folder, for a person to look at. Nothing is compared
    // with an earlier picture; the only failures are a folder that cannot be made or a file that
    // cannot be written.
    void shoot(QWidget* widget, const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(widget->grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }

    // Declared before the page so that, even without TearDown, the page would be destroyed first:
    // members go in reverse order of declaration.
    std::unique_ptr<StateHolderRegistry> registry;
    std::unique_ptr<SalesHistoryPage> page;
    std::shared_ptr<SqlConnection> db;
    Product tea;
    Product rice;
};
} // namespace

TEST_F(SalesHistoryPageTest, ASaleFoundBySearchIsReturnedInTwoStepsUntilNothingIsLeft) {
    // A second bill that the search has to filter out; without it, one row after the search would
    // prove nothing.
    sell({{rice, rice.batches.first(), 1}});
    const Sale sale = sell({{tea, tea.batches.first(), 3}});
    // At 700 pixels the invoices show as cards, which the clicks below rely on.
    showPage(700);
    EXPECT_EQ(page->tabs()->tabText(0), "Sales Invoices (2)");
    SalesInvoicesView* invoices = page->invoices();
    CardListView* cards = invoices->cards();
    ASSERT_EQ(invoices->frame()->currentView(), cards);

    QTest::keyClicks(invoices->searchField(), sale.invoiceNumber);
    settle();
    ASSERT_EQ(cards->model()->rowCount(), 1);
    // The count in the tab follows the search and is not the number of all bills.
    EXPECT_EQ(page->tabs()->tabText(0), "Sales Invoices (1)");
    clickCard(cards, 0);
    EXPECT_TRUE(cards->isExpanded(*sale.id));

    // One of the three back, restocked.
    clickCardAction(cards, 0, 1);
    SalesReturnDialog* dialog = openedReturnDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(hasLabel(dialog, "Process Return: " + sale.invoiceNumber));
    EXPECT_FALSE(dialog->notice()->isVisible());
    EXPECT_EQ(dialog->lineFacts(0)->text(), "Bought: 3.0   Returnable: 3.0   @ ₹ 100.00 each");
    // The stepper starts at 0, so one click chooses one unit. The condition is looked at only
    // after that, as it belongs to a chosen quantity.
    QTest::mouseClick(dialog->stepper(0)->increaseButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->conditionChoice(0)->isVisible());
    QTest::keyClicks(dialog->remarksField()->editor(), "Wrong flavour");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // The dialog closes itself after a return that was accepted; a refused one would still be
    // found here.
    EXPECT_EQ(openedReturnDialog(), nullptr);
    ASSERT_NE(SnackBar::current(page.get()), nullptr);
    EXPECT_TRUE(SnackBar::current(page.get())->message().startsWith("Return CN-"));
    // Ten in stock, three sold and one put back: 10 - 3 + 1 = 8.
    EXPECT_EQ(stock(tea), 8);
    EXPECT_EQ(page->tabs()->tabText(1), "Sales Returns (1)");

    // The other two, a minute later, scrapped: the stepper stops at what is left.
    clock.advanceSeconds(60);
    clickCardAction(cards, 0, 1);
    dialog = openedReturnDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->lineFacts(0)->text(),
              "Bought: 3.0   Already Returned: 1.0   Returnable: 2.0   @ ₹ 100.00 each");
    // One click more than the two units left: the third lands on a button that is disabled by
    // then, so the value stays at 2.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(dialog->stepper(0)->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->stepper(0)->value(), 2);
    EXPECT_FALSE(dialog->stepper(0)->increaseButton()->isEnabled());
    QComboBox* condition = dialog->conditionChoice(0);
    // One step down from the first entry, by key, reaches "damaged", so no popup list has to be
    // opened and hit with the mouse.
    condition->setFocus();
    QTest::keyClick(condition, Qt::Key_Down);
    EXPECT_EQ(dialog->selection().condition(0), "damaged");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(openedReturnDialog(), nullptr);
    // Still 8, not 10: damaged units are refunded but do not go back into stock.
    EXPECT_EQ(stock(tea), 8);

    // Nothing is left: the line and the dialog say so, and nothing can be submitted.
    clickCardAction(cards, 0, 1);
    dialog = openedReturnDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->notice()->isVisible());
    EXPECT_EQ(dialog->notice()->textLabel()->text(),
              "All items on this invoice have already been fully returned.");
    // A line that is fully returned has no stepper at all, so stepper() gives null for it; code
    // that walks the lines has to expect that.
    EXPECT_EQ(dialog->stepper(0), nullptr);
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("fully_returned")), nullptr);
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    dialog->done(QDialog::Rejected);
    settle();

    // The returns tab: both credit notes with their amounts and the figures over them.
    QTest::mouseClick(page->tabs(), Qt::LeftButton, {}, page->tabs()->tabRect(1).center());
    settle();
    SalesReturnsView* returns = page->returns();
    ASSERT_TRUE(returns->isVisible());
    const QAbstractItemModel* notes = returns->cards()->model();
    ASSERT_EQ(notes->rowCount(), 2);
    // Newest first: two units scrapped, then the one restocked.
    EXPECT_EQ(notes->index(0, Returns::RefundTextColumn).data().toString(), "-₹ 236.00");
    EXPECT_EQ(notes->index(1, Returns::RefundTextColumn).data().toString(), "-₹ 118.00");
    EXPECT_EQ(notes->index(0, Returns::ConditionBadgeColumn).data().toString(), "Damaged (Scrap)");
    EXPECT_EQ(notes->index(1, 0).data(Returns::RemarksRole).toString(), "Remarks: Wrong flavour");
    // The parts of one refund in order: value before tax, tax, and their sum.
    EXPECT_EQ(notes->index(1, 0).data(Returns::AmountTextsRole).toStringList(),
              (QStringList{"₹ 100.00", "₹ 18.00", "₹ 118.00"}));
    // 236.00 + 118.00 = 354.00 over two credit notes, though both belong to one invoice.
    EXPECT_EQ(returnFigures(), (QStringList{"₹ 354.00", "2", "1", "2"}));
    clickCard(returns->cards(), 1);
    EXPECT_TRUE(returns->cards()->isExpanded(notes->index(1, 0).data(TableModelBase::IdRole).toString()));
}

// The history is read again only after a bill: at once while the page is shown, on the next show when
// it was hidden, and not at all for a visit with no bill since.
TEST_F(SalesHistoryPageTest, TheHistoryIsReadAgainOnlyAfterABill) {
    sell({{rice, rice.batches.first(), 1}});
    showPage(1280);
    EXPECT_EQ(page->tabs()->tabText(0), "Sales Invoices (1)");
    // The spy is attached after the first load, so it counts only what the later bills and visits
    // cause.
    QSignalSpy loads(&sales(), &SalesProvider::changed);

    sell({{tea, tea.batches.first(), 1}});
    settle();
    EXPECT_EQ(page->tabs()->tabText(0), "Sales Invoices (2)") << "shown: reloaded at once";

    page->hide();
    // Drops the signals of the reload just checked, so the next count belongs to the visit alone.
    loads.clear();
    page->show();
    settle();
    EXPECT_EQ(loads.count(), 0) << "a visit with no bill since reads nothing";

    page->hide();
    sell({{tea, tea.batches.first(), 1}});
    // The wait matters although nothing should happen: a read started by mistake gets the time to
    // finish and be counted.
    settle();
    EXPECT_EQ(loads.count(), 0) << "hidden: waits";
    // The bill is not forgotten while the page is hidden. The provider stays marked stale, and the
    // next show sees the mark, reads and clears it.
    EXPECT_TRUE(BusinessDataHub::instance().isStale(&sales()));
    page->show();
    settle();
    EXPECT_EQ(page->tabs()->tabText(0), "Sales Invoices (3)");
    EXPECT_FALSE(BusinessDataHub::instance().isStale(&sales()));
}

// A return reads the history again at once, and of the catalogue only the returned product; the stock
// log on no shown page is left stale and reads the return in when its page is shown.
TEST_F(SalesHistoryPageTest, AReturnReadsTheReturnedProductAgainAndLeavesTheHiddenStockLogStale) {
    const Sale sale = sell({{tea, tea.batches.first(), 2}});
    // Added after the sale, so its first read already contains the two units sold.
    registry->add<ProductProvider>();
    ProductProvider& products = registry->get<ProductProvider>();
    InventoryProvider& movements = registry->get<InventoryProvider>();
    showPage(1280);
    // Must exist before the return is made, or a reload of the stock log during it would go
    // unnoticed.
    QSignalSpy movementLoads(&movements, &InventoryProvider::changed);
    // Looks up the stock in the provider's list and not in the database, since the point is
    // whether that list was refreshed. It gives -1 when the product is missing, a value that no
    // expected stock can equal.
    const auto teaStock = [&] {
        for (const Product& product : products.products())
            if (product.id == tea.id)
                return product.totalStock();
        return -1.0;
    };
    ASSERT_EQ(teaStock(), 8);

    SalesReturnDialog* dialog = page->showReturnDialog(*sale.id);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->stepper(0)->increaseButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->tabs()->tabText(1), "Sales Returns (1)");
    EXPECT_FALSE(BusinessDataHub::instance().isStale(&sales()));
    // 10 - 2 sold + 1 returned = 9, now in the provider's own copy.
    EXPECT_EQ(teaStock(), 9);
    EXPECT_EQ(movementLoads.count(), 0);
    // Stale and unread go together here: the provider was told of the change but no shown page
    // asked for its data.
    EXPECT_TRUE(BusinessDataHub::instance().isStale(&movements));

    // Showing the page that uses the stock log is what triggers the read; from then on the return
    // is among the movements.
    InventoryPage stockPage;
    stockPage.show();
    settle();
    EXPECT_FALSE(BusinessDataHub::instance().isStale(&movements));
    EXPECT_TRUE(std::any_of(movements.movements().begin(), movements.movements().end(),
                            [](const auto& item) { return item.movement.type == "sales_return"; }));
}

// Four bills in four modes, then one chip after another. After each click the filter, the four
// figures, the row count, the tab's count and the choice between list and empty state must agree,
// since they all follow from the same filter.
TEST_F(SalesHistoryPageTest, FiguresFollowThePaymentChipsOfTheModesTheTillWrites) {
    sell({{tea, tea.batches.first(), 1}});                           // 118 cash
    sell({{tea, tea.batches.first(), 2}}, QStringLiteral("upi"));    // 236
    sell({{rice, rice.batches.first(), 1}}, QStringLiteral("card")); // 42
    sell({{tea, tea.batches.first(), 1}}, QStringLiteral("credit")); // 118
    showPage(1200);
    ChipRow* chips = page->invoices()->chips();
    for (const char* mode : {"all", "cash", "upi", "card", "bank", "credit"})
        EXPECT_NE(chips->chip(QString::fromUtf8(mode)), nullptr) << mode;
    EXPECT_EQ(chips->chip(QStringLiteral("mpesa")), nullptr);
    // 118 + 236 + 42 + 118 = 514. Only the first bill is cash, so 514 - 118 = 396 is left for the
    // other modes, the unpaid credit bill included.
    EXPECT_EQ(invoiceFigures(), (QStringList{"₹ 514.00", "4", "₹ 118.00", "₹ 396.00"}));

    struct Case {
        const char* chip;
        QStringList figures;
        int rows;
    };
    // "bank" is a mode with no bill, which gives the empty state. "all" comes last to prove that
    // the list and its figures come back after it.
    const Case cases[] = {
        {"upi", {"₹ 236.00", "1", "₹ 0.00", "₹ 236.00"}, 1},
        {"cash", {"₹ 118.00", "1", "₹ 118.00", "₹ 0.00"}, 1},
        {"bank", {"₹ 0.00", "0", "₹ 0.00", "₹ 0.00"}, 0},
        {"all", {"₹ 514.00", "4", "₹ 118.00", "₹ 396.00"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        QTest::mouseClick(chips->chip(QString::fromUtf8(c.chip)), Qt::LeftButton);
        settle();
        EXPECT_EQ(sales().paymentMethodFilter(), c.chip);
        EXPECT_EQ(invoiceFigures(), c.figures);
        EXPECT_EQ(page->invoices()->table()->model()->rowCount(), c.rows);
        EXPECT_EQ(page->tabs()->tabText(0), QStringLiteral("Sales Invoices (%1)").arg(c.rows));
        EXPECT_EQ(page->invoices()->frame()->state(),
                  c.rows ? ListPageFrame::State::content : ListPageFrame::State::empty);
    }
    EXPECT_EQ(page->invoices()->frame()->emptyState()->title(), "No sales invoices found");
}

// Follows one bill from the table into its detail and from there into a return. The return dialog
// is a child of the detail, so the detail has to stay open when the return is done.
TEST_F(SalesHistoryPageTest, TheDetailShowsTheSalesTaxesAndAReturnOpensOverIt) {
    PurchaseFixture::registration(QStringLiteral("10"));
    const Sale sale = sell({{tea, tea.batches.first(), 1}, {rice, rice.batches.first(), 1}});
    showPage(1200);
    SalesInvoicesDesktopTable* table = page->invoices()->table();
    ASSERT_EQ(page->invoices()->frame()->currentView(), table);
    const QModelIndex cell = table->model()->index(0, Invoices::CustomerColumn);
    // The customer column is a plain cell of the row, so the click opens the detail and none of
    // the row's actions.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    settle();
    auto* detail = page->findChild<SaleDetailDialog*>();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(hasLabel(detail, "Tax Invoice: " + sale.invoiceNumber));
    AmountRows* rows = detail->amountRows();
    // 100 at 18 % and 40 at 5 %, within the state: the halves of 18.00 and 2.00.
    EXPECT_EQ(rows->amountText("taxable"), "₹ 140.00");
    EXPECT_EQ(rows->amountText("cgst"), "₹ 10.00");
    EXPECT_EQ(rows->amountText("sgst"), "₹ 10.00");
    EXPECT_EQ(rows->amountText("total"), NumberFormat::currency("₹", sale.totalAmount));

    QTest::mouseClick(detail->returnButton(), Qt::LeftButton);
    settle();
    // Searched for under the detail and not under the page, which proves which window the dialog
    // was opened over.
    SalesReturnDialog* dialog = detail->findChild<SalesReturnDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Nothing chosen: said in a snack bar, nothing written, the dialog stays.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(SnackBar::current(dialog), nullptr);
    EXPECT_EQ(SnackBar::current(dialog)->message(), "Please select at least 1 item quantity to return");
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->stepper(1)->increaseButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(detail->findChild<SalesReturnDialog*>(), nullptr);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(stock(rice), 10);
    // Exactly one: the attempt with nothing chosen left no row behind.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sales_returns")).integer(), 1);
}

// A discounted, part-paid bill: each line reads quantity × price = its value, then its share of the
// discount and its tax to its total; the foot takes the items' value through the discount, the taxes
// and the round-off to the total, and says what was paid and what is due.
TEST_F(SalesHistoryPageTest, TheDetailOfADiscountedPartPaidBillAddsUpLineByLineAndAtItsFoot) {
    PurchaseFixture::registration(QStringLiteral("10"));
    // This bill does not go through sell(), so the test moves the clock and announces the bill
    // itself.
    clock.advanceSeconds(60);
    SaleFixture::Bill bill;
    bill.lines = {{tea, tea.batches.first(), 3}, {rice, rice.batches.first(), 3}};
    // The buyer's state is the shop's own, so the tax is split into CGST and SGST and the IGST row
    // must stay hidden.
    bill.customerId = *PurchaseFixture::customer(QStringLiteral("Ravi"), QStringLiteral("10")).id;
    bill.discount = 20;
    bill.paidAmount = 200;
    const Sale sale = SaleFixture::make(bill);
    BusinessDataHub::instance().announceBillWritten();
    showPage(1200);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        SaleDetailDialog* detail = page->showSaleDetails(*sale.id);
        ASSERT_NE(detail, nullptr);
        settle();
        // 300 and 120 share the 20 off as 14.29 and 5.71; 285.71 at 18 % and 114.29 at 5 %, in halves.
        for (const char* text : {"3.0 × ₹ 100.00 = ₹ 300.00", "− ₹ 14.29 discount + ₹ 51.42 tax = ₹ 337.13",
                                 "3.0 × ₹ 40.00 = ₹ 120.00", "− ₹ 5.71 discount + ₹ 5.72 tax = ₹ 120.01"})
            EXPECT_TRUE(hasLabel(detail, QString::fromUtf8(text))) << text;
        AmountRows* rows = detail->amountRows();
        // The rows add up downwards: 420 - 20 = 400, plus twice 28.57 makes 457.14, and the
        // round-off of -0.14 brings it to 457. Of that 200 is paid and 257 due. Each half is the
        // sum of the lines' halves, 25.71 + 2.86.
        const struct {
            const char* key;
            const char* amount;
        } foot[] = {{"items", "₹ 420.00"}, {"discount", "₹ -20.00"}, {"taxable", "₹ 400.00"},
                    {"cgst", "₹ 28.57"},   {"sgst", "₹ 28.57"},      {"roundOff", "₹ -0.14"},
                    {"total", "₹ 457.00"}, {"paid", "₹ 200.00"},     {"due", "₹ 257.00"}};
        for (const auto& row : foot) {
            EXPECT_TRUE(rows->isRowShown(QString::fromUtf8(row.key))) << row.key;
            EXPECT_EQ(rows->amountText(QString::fromUtf8(row.key)), QString::fromUtf8(row.amount)) << row.key;
        }
        EXPECT_FALSE(rows->isRowShown(QStringLiteral("igst")));
        shoot(detail, QStringLiteral("sales_detail_discounted_part_paid_") +
                          (mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        // Closed before the next theme, so that each round opens and checks a detail of its own.
        detail->done(QDialog::Accepted);
        settle();
    }

    // A bill without discount keeps its foot short: its value is its taxable amount.
    const Sale plain = sell({{rice, rice.batches.first(), 1}});
    settle();
    SaleDetailDialog* detail = page->showSaleDetails(*plain.id);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(hasLabel(detail, "1.0 × ₹ 40.00 = ₹ 40.00"));
    EXPECT_TRUE(hasLabel(detail, "+ ₹ 2.00 tax = ₹ 42.00"));
    // The row is hidden and not shown as zero when the bill has no discount.
    EXPECT_FALSE(detail->amountRows()->isRowShown(QStringLiteral("discount")));
    EXPECT_EQ(detail->amountRows()->amountText(QStringLiteral("paid")), "₹ 42.00");
    EXPECT_EQ(detail->amountRows()->amountText(QStringLiteral("due")), "₹ 0.00");
    detail->done(QDialog::Accepted);
}

// A line of a long product at the screen sizes shops use, in both themes: its name wraps and reads
// whole, its batch, HSN and GST rate and its figures are never cut, and each figure stands inside the
// dialog. The dialog follows its window: maximised from 800×600, it widens for the long line.
TEST_F(SalesHistoryPageTest, TheDetailOfALongLineReadsWholeAndGrowsWithItsWindow) {
    PurchaseFixture::registration(QStringLiteral("19"));
    // The draft is changed before it is created, so the long name, the price and the rate are
    // stored with the product from the start.
    NewProduct draft = CatalogueFixture::draft(QStringLiteral("SAREE-TUSSAR"));
    draft.name = QStringLiteral(
        "Handwoven Pure Tussar Silk Saree with Kantha Stitch Embroidery and Zari Border Festive Collection");
    draft.sellingPrice = 2419.64;
    draft.gstRate = 12;
    const Product saree = CatalogueFixture::create(draft);
    // A part-paid bill with a discount, as a shop gives a regular buyer.
    clock.advanceSeconds(60);
    SaleFixture::Bill bill;
    bill.lines = {{saree, saree.batches.first(), 1}, {rice, rice.batches.first(), 2}};
    bill.customerId = *PurchaseFixture::customer(QStringLiteral("Kolkata Handloom Weavers Cooperative"),
                                                 QStringLiteral("19"))
                           .id;
    bill.discount = 100;
    bill.paidAmount = 1000;
    const Sale sale = SaleFixture::make(bill);
    BusinessDataHub::instance().announceBillWritten();
    // Lists the figures whose right edge lies beyond the dialog. The corner is mapped into the
    // dialog's coordinates first, because a label's own position is relative to its direct parent.
    // Joining the texts lets a failed comparison with "" name the figures that stick out.
    const auto figuresInside = [](SaleDetailDialog* detail) {
        QStringList outside;
        for (const char* name : {"sale_detail_line_value", "sale_detail_line_total"})
            for (const QLabel* label : detail->findChildren<QLabel*>(QLatin1String(name)))
                if (label->mapTo(detail, label->rect().topRight()).x() > detail->width())
                    outside << label->text();
        return outside.join(" | ").toStdString();
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        // Both sizes run in both themes, each with a new page, so nothing of an earlier layout
        // carries over.
        for (const QSize& size : {QSize(1366, 768), QSize(800, 600)}) {
            const QString name = QStringLiteral("sales_detail_long_line_%1x%2_%3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(mode == ThemeMode::dark ? "dark" : "light");
            SCOPED_TRACE(name.toStdString());
            showPage(size.width(), size.height());
            SaleDetailDialog* detail = page->showSaleDetails(*sale.id);
            ASSERT_NE(detail, nullptr);
            settle();
            shoot(detail, name);
            EXPECT_TRUE(hasLabel(detail, draft.name)) << "the name is not shortened";
            // The value of the goods is 2419.64 + 80 = 2499.64, so the saree bears 100 × 2419.64 /
            // 2499.64 = 96.80 of the discount. That leaves 2322.84; two halves of 6 % at 139.37
            // make 278.74, and the total is 2601.58.
            EXPECT_TRUE(hasLabel(detail, QString::fromUtf8("− ₹ 96.80 discount + ₹ 278.74 tax = ₹ 2601.58")));
            EXPECT_EQ(cutLabels(*detail).join(" | ").toStdString(), "");
            EXPECT_EQ(figuresInside(detail), "");
            EXPECT_LE(detail->width(), size.width());

            // Only the small window has room to grow. It is resized while the dialog is open, as
            // the dialog must follow its window and not just fit at the moment it opens.
            if (size == QSize(800, 600)) {
                const int before = detail->width();
                page->resize(1366, 768);
                settle();
                EXPECT_GT(detail->width(), before) << "maximised, the window widens the dialog";
                EXPECT_EQ(cutLabels(*detail).join(" | ").toStdString(), "");
                EXPECT_EQ(figuresInside(detail), "");
                shoot(detail, name + QStringLiteral("_maximised"));
            }
            detail->done(QDialog::Accepted);
            // Dropped after its dialog is closed, so the next size starts from a page that was
            // never wider or narrower.
            page.reset();
        }
    }
}

// Two rarer paths of the return dialog on one bill: a sold quantity that is no whole number, and
// earlier returns that cannot be read when the dialog opens. The second part relies on the first
// having returned everything.
TEST_F(SalesHistoryPageTest, AFractionalLineIsReturnedWholeAndAFailedReadOfEarlierReturnsIsShown) {
    const Sale sale = sell({{tea, tea.batches.first(), 2}});
    // The quantity is changed in the table before the page opens, so the dialog reads 1.5 as if it
    // had been sold that way.
    db->execute(QStringLiteral("UPDATE sale_items SET quantity = 1.5 WHERE sale_id = ?"), {*sale.id});
    showPage(1200);
    SalesReturnDialog* dialog = page->showReturnDialog(*sale.id);
    ASSERT_NE(dialog, nullptr);
    QuantityStepper* stepper = dialog->stepper(0);
    EXPECT_EQ(dialog->lineFacts(0)->text(), "Bought: 1.5   Returnable: 1.5   @ ₹ 100.00 each");
    QTest::mouseClick(stepper->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(stepper->value(), 1);
    // A full step would lead to 2; the stepper stops at the 1.5 that can be returned. Without this
    // the last half could not be given back by clicking.
    QTest::mouseClick(stepper->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(stepper->value(), 1.5);
    EXPECT_EQ(dialog->selection().chosen(0), 1.5);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(openedReturnDialog(), nullptr);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT SUM(quantity) FROM sales_return_items")).real(), 1.5);

    // The earlier returns cannot be read: the dialog says so and offers the sold quantity; the
    // store, which reads them again, refuses inside the dialog.
    db->execute(QStringLiteral("ALTER TABLE sales_return_items RENAME TO sales_return_items_away"));
    dialog = page->showReturnDialog(*sale.id);
    // Put back at once: the table is away only while the dialog opens and reads it. The save
    // further down finds it again and sees that all 1.5 units are already returned.
    db->execute(QStringLiteral("ALTER TABLE sales_return_items_away RENAME TO sales_return_items"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->notice()->isVisible());
    EXPECT_TRUE(dialog->notice()->textLabel()->text().startsWith(
        "Could not read the earlier returns of this invoice: "));
    QTest::mouseClick(dialog->stepper(0)->increaseButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // The same dialog is still open, so the user can read the refusal there; the count below shows
    // that no second credit note was written.
    ASSERT_EQ(openedReturnDialog(), dialog);
    EXPECT_TRUE(dialog->refusal().startsWith("Failed to process return: Exception: Cannot return 1.0 units"));
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sales_returns")).integer(), 1);
}

// A quantity typed above what is left says what the most is, by keys alone, and goes back to the
// last quantity when the typing ends; a quantity in range or a step takes the sentence away.
TEST_F(SalesHistoryPageTest, AQuantityTypedAboveWhatIsLeftSaysHowManyCanBeReturned) {
    const Sale sale = sell({{tea, tea.batches.first(), 3}, {rice, rice.batches.first(), 2}});
    // One of the two rice units is returned beforehand, which leaves the two lines with different
    // limits: 3 for tea and 1 for rice.
    for (const SaleItem& item : ReturnFixture::itemsOf(sale))
        if (item.productId == *rice.id)
            ReturnFixture::make(sale, {ReturnFixture::line(item, 1, QStringLiteral("good"))}, QString());
    showPage(1200);
    // Keyboard focus exists only in an active window; without this focusWidget() could be null and
    // the keys would go nowhere.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    SalesReturnDialog* dialog = page->showReturnDialog(*sale.id);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    settle();
    const int riceLine = dialog->lineFacts(0)->text().startsWith("Bought: 3.0") ? 1 : 0;
    const int teaLine = 1 - riceLine;
    QLabel* teaLimit = dialog->lineLimit(teaLine);
    ASSERT_NE(teaLimit, nullptr);
    EXPECT_FALSE(teaLimit->isVisible());

    // The cursor opens in the first line's quantity; Tab moves on to the next line's.
    QWidget* first = dialog->stepper(0)->field();
    EXPECT_EQ(QApplication::focusWidget(), first);
    QWidget* teaField = dialog->stepper(teaLine)->field();
    // At most six Tabs, so a broken Tab order ends in the failed check below and not in an endless
    // loop.
    for (int tabs = 0; tabs < 6 && QApplication::focusWidget() != teaField; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), teaField);

    // Selects the text already in the field, so the typed digit replaces it and is not added to
    // it.
    QTest::keyClick(teaField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(teaField, QStringLiteral("5"));
    EXPECT_TRUE(teaLimit->isVisible());
    EXPECT_EQ(teaLimit->text(), QStringLiteral("At most 3 can be returned"));
    QTest::keyClick(teaField, Qt::Key_Return);
    settle();
    // The 5 was not taken over: the last quantity in range was 0, and ending the typing with
    // Return brings it back.
    EXPECT_EQ(dialog->stepper(teaLine)->value(), 0);
    EXPECT_TRUE(teaLimit->isVisible()) << "the sentence stays to say why the quantity went back";
    shoot(dialog, QStringLiteral("sales_return_limit"));

    QTest::keyClick(teaField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(teaField, QStringLiteral("3"));
    // No Return is needed for a quantity in range: the sentence goes and the selection changes
    // while the digit is typed.
    EXPECT_FALSE(teaLimit->isVisible());
    EXPECT_EQ(dialog->selection().chosen(teaLine), 3);

    // The rice line has one left of two: its sentence says so, and a step takes it away.
    QWidget* riceField = dialog->stepper(riceLine)->field();
    riceField->setFocus();
    QTest::keyClick(riceField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(riceField, QStringLiteral("2"));
    EXPECT_EQ(dialog->lineLimit(riceLine)->text(), QStringLiteral("At most 1 can be returned"));
    EXPECT_TRUE(dialog->lineLimit(riceLine)->isVisible());
    // The step starts with the refused 2 still in the field and ends at 1, the most that is left.
    QTest::keyClick(riceField, Qt::Key_Up);
    EXPECT_FALSE(dialog->lineLimit(riceLine)->isVisible());
    EXPECT_EQ(dialog->selection().chosen(riceLine), 1);
    EXPECT_TRUE(teaLimit->isHidden());
}

// The return dialog of a two-line sale, opened over its detail, opens as tall as its lines and the
// reason need while the main window has room, not the detail's height: at 1366×768 the reason reads whole
// without scrolling. At 800×600 it stays inside the window and scrolls to the reason.
TEST_F(SalesHistoryPageTest, TheReturnDialogOpensAsTallAsItsContentWhileTheWindowHasRoom) {
    const Sale sale = sell({{tea, tea.batches.first(), 3}, {rice, rice.batches.first(), 2}});
    for (const QSize& size : {QSize(1366, 768), QSize(800, 600)}) {
        const QString name = QStringLiteral("sales_return_height_%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        // Runs once per size on a new page, and opens the return from the detail because the
        // dialog's height must not be taken from that parent.
        showPage(size.width(), size.height());
        SaleDetailDialog* detail = page->showSaleDetails(*sale.id);
        ASSERT_NE(detail, nullptr);
        settle();
        QTest::mouseClick(detail->returnButton(), Qt::LeftButton);
        settle();
        auto* dialog = detail->findChild<SalesReturnDialog*>();
        ASSERT_NE(dialog, nullptr);
        shoot(dialog, name);
        auto* scroll = dialog->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        QWidget* reason = dialog->remarksField();
        // The place of the reason as the viewport sees it, so a bottom beyond the viewport's
        // height means it has to be scrolled to.
        const QRect inView(reason->mapTo(scroll->viewport(), QPoint(0, 0)), reason->size());
        EXPECT_LE(dialog->height(), size.height());
        if (size == QSize(1366, 768)) {
            EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
            EXPECT_TRUE(scroll->viewport()->rect().contains(inView))
                << "the reason at " << inView.top() << ".." << inView.bottom() << " in a viewport "
                << scroll->viewport()->height() << " tall";
        } else {
            // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a bottom
            // of 499 and a viewport 400 tall, the bar has to allow at least 100.
            EXPECT_GE(scroll->verticalScrollBar()->maximum(),
                      inView.bottom() + 1 - scroll->viewport()->height())
                << "the reason can be scrolled to";
        }
        // The inner dialog is closed before the detail that owns it, and the page goes last.
        dialog->done(QDialog::Rejected);
        detail->done(QDialog::Accepted);
        page.reset();
    }
}

// "Cash Sales" is the cash that came in: a part-paid cash bill counts what was paid, and what it left
// due counts with the other modes.
TEST_F(SalesHistoryPageTest, CashSalesCountOnlyWhatWasPaidInCash) {
    sell({{tea, tea.batches.first(), 1}}); // 118 cash, paid in full
    clock.advanceSeconds(60);
    SaleFixture::Bill partPaid;
    partPaid.lines = {{tea, tea.batches.first(), 2}}; // 236 cash, 100 paid
    partPaid.customerId = *PurchaseFixture::customer(QStringLiteral("Meena")).id;
    partPaid.paidAmount = 100;
    const Sale sale = SaleFixture::make(partPaid);
    BusinessDataHub::instance().announceBillWritten();
    // Makes sure the bill really is part-paid, 236 - 100 = 136, before the figures are judged by
    // it.
    ASSERT_EQ(sale.dueAmount, 136);
    sell({{rice, rice.batches.first(), 1}}, QStringLiteral("upi")); // 42
    showPage(1200);
    // Total 118 + 236 + 42 = 396. Cash is 118 + 100 = 218, and the rest is 136 due plus 42 by UPI
    // = 178.
    EXPECT_EQ(invoiceFigures(), (QStringList{"₹ 396.00", "3", "₹ 218.00", "₹ 178.00"}));
    QTest::mouseClick(page->invoices()->chips()->chip(QStringLiteral("cash")), Qt::LeftButton);
    settle();
    // With only cash bills listed the fourth figure is not zero: the 136 still due on the
    // part-paid bill stays there, and 218 + 136 = 354.
    EXPECT_EQ(invoiceFigures(), (QStringList{"₹ 354.00", "2", "₹ 218.00", "₹ 136.00"}));
}

// Narrows one and the same page through the widths on both sides of each switch, so a limit that
// is off by a single pixel shows up.
TEST_F(SalesHistoryPageTest, TheViewsAndTheFigureGridSwitchAtTheirWidths) {
    const Sale sale = sell({{tea, tea.batches.first(), 1}});
    showPage(1200);
    SalesInvoicesView* invoices = page->invoices();
    QWidget* table = invoices->table();
    QWidget* cards = invoices->cards();
    struct Case {
        int page;
        bool table;
        int columns;
    };
    // The table follows the tab's width; the grid its own, inside the margins (16 narrow, 24 wide).
    const Case cases[] = {{1200, true, 4}, {1048, true, 4}, {1047, true, 2}, {900, true, 2},
                          {899, false, 2}, {632, false, 2}, {631, false, 1}, {420, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        page->resize(c.page, 1000);
        settle();
        EXPECT_EQ(invoices->frame()->currentView(), c.table ? table : cards);
        // Cards in the same column share their left edge, so the number of different edges is the
        // number of columns.
        std::set<int> lefts;
        for (QWidget* card : invoices->kpis()->cards())
            lefts.insert(card->x());
        EXPECT_EQ(int(lefts.size()), c.columns);
    }
    // The table is the same object after all the switching: the view changes between its two lists
    // and does not rebuild them.
    EXPECT_EQ(invoices->table(), table);
}

// The detail is headed as the receipt is: a tax invoice only when billed under the shop's registration
// with a GSTIN, naming its place of supply by the state's name; without one a cash memo, which names a
// buyer's own state but never guesses one for a walk-in.
TEST_F(SalesHistoryPageTest, TheDetailIsATaxInvoiceOnlyUnderTheShopsRegistration) {
    struct Case {
        const char* name;
        Sale sale;
        QString title;
        std::optional<QString> placeOfSupply;
    };
    const QString karnataka = QStringLiteral("Place of Supply: 29 - Karnataka");
    // Billed before the registration came down, then under it.
    const Sale walkInMemo = sell({{tea, tea.batches.first(), 1}});
    SaleFixture::Bill toBuyer;
    toBuyer.lines = {{rice, rice.batches.first(), 1}};
    toBuyer.customerId =
        *PurchaseFixture::customer(QStringLiteral("Kaveri Traders"), QStringLiteral("29")).id;
    clock.advanceSeconds(60);
    const Sale buyerMemo = SaleFixture::make(toBuyer);
    PurchaseFixture::registration(QStringLiteral("29"), QStringLiteral("29AAGCS1234K1Z7"));
    const Sale invoice = sell({{tea, tea.batches.first(), 2}});
    const Case cases[] = {
        {"tax_invoice", invoice, "Tax Invoice: " + invoice.invoiceNumber, karnataka},
        {"cash_memo", walkInMemo, "Cash Memo: " + walkInMemo.invoiceNumber, std::nullopt},
        {"cash_memo_to_a_buyer", buyerMemo, "Cash Memo: " + buyerMemo.invoiceNumber, karnataka},
    };

    showPage(1200);
    SalesInvoicesDesktopTable* table = page->invoices()->table();
    ASSERT_EQ(page->invoices()->frame()->currentView(), table);
    // Opens the detail of one sale by a click on its row. The row is found by the sale's id, so it
    // does not matter how the list is sorted; false means that the sale is not in the list.
    const auto open = [table](const Sale& sale) {
        const QAbstractItemModel* model = table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, Invoices::CustomerColumn);
            if (cell.data(TableModelBase::IdRole).toString() == *sale.id) {
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
                settle();
                return true;
            }
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c.sale));
        auto* detail = page->findChild<SaleDetailDialog*>();
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(hasLabel(detail, c.title));
        // All matching labels are collected, so the comparison fails on a second place of supply
        // as well as on a wrong or missing one.
        QStringList places;
        for (const QLabel* label : detail->findChildren<QLabel*>()) {
            // None of the three bills has to do with this state, so its name would mean that one
            // was filled in by default.
            EXPECT_FALSE(label->text().contains(QStringLiteral("Bihar"))) << label->text().toStdString();
            if (label->text().startsWith(QStringLiteral("Place of Supply")))
                places << label->text();
        }
        EXPECT_EQ(places, c.placeOfSupply ? QStringList{*c.placeOfSupply} : QStringList{});
        shoot(detail, QStringLiteral("sales_detail_") + c.name);
        // Has to be closed and gone before the next case, or findChild could return the detail of
        // the sale before.
        QTest::mouseClick(detail->closeButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(page->findChild<SaleDetailDialog*>(), nullptr);
    }

    // Without the registrations to read, no heading is guessed: the detail stays shut and says why.
    db->execute(QStringLiteral("ALTER TABLE gst_registrations RENAME TO gst_registrations_away"));
    // open() also waits for the reads, so the click is fully handled while the table is away. True
    // only says that the row was found and clicked, not that a detail opened.
    ASSERT_TRUE(open(invoice));
    db->execute(QStringLiteral("ALTER TABLE gst_registrations_away RENAME TO gst_registrations"));
    EXPECT_EQ(page->findChild<SaleDetailDialog*>(), nullptr);
    ASSERT_NE(SnackBar::current(page.get()), nullptr);
    EXPECT_TRUE(
        SnackBar::current(page.get())->message().startsWith("Could not read how this invoice was billed: "))
        << SnackBar::current(page.get())->message().toStdString();
}

// Walks through the page, its dialogs and its narrow layout in both themes to save pictures of
// them; it checks only that the dialogs open and the files are written.
TEST_F(SalesHistoryPageTest, Screenshots) {
    const Sale sale = sell({{tea, tea.batches.first(), 3}, {rice, rice.batches.first(), 2}});
    sell({{rice, rice.batches.first(), 1}}, QStringLiteral("upi"));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        AppTheme::apply(*qApp, mode);
        showPage(1280);
        shoot(page.get(), "sales_" + theme);
        SalesReturnDialog* dialog = page->showReturnDialog(*sale.id);
        ASSERT_NE(dialog, nullptr);
        // Each theme returns one of the three tea units to the same database, so the second round
        // still has two left to choose from.
        QTest::mouseClick(dialog->stepper(0)->increaseButton(), Qt::LeftButton);
        settle();
        shoot(dialog, "sales_return_dialog_" + theme);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        SaleDetailDialog* detail = page->showSaleDetails(*sale.id);
        ASSERT_NE(detail, nullptr);
        settle();
        shoot(detail, "sales_detail_" + theme);
        detail->done(QDialog::Accepted);
        QTest::mouseClick(page->tabs(), Qt::LeftButton, {}, page->tabs()->tabRect(1).center());
        settle();
        shoot(page.get(), "sales_returns_" + theme);
        page->resize(420, 1100);
        settle();
        // Cards are expanded by the id of their row and not by row number, so the id of the newest
        // credit note is read from the model first.
        page->returns()->cards()->setExpanded(
            page->returns()->cards()->model()->index(0, 0).data(TableModelBase::IdRole).toString(), true);
        settle();
        shoot(page.get(), "sales_returns_narrow_" + theme);
        QTest::mouseClick(page->tabs(), Qt::LeftButton, {}, page->tabs()->tabRect(0).center());
        settle();
        page->invoices()->cards()->setExpanded(*sale.id, true);
        settle();
        shoot(page.get(), "sales_narrow_" + theme);
        // The page was narrowed and its cards opened; the other theme starts again with a new one
        // at full width.
        page.reset();
    }
}

// "Seal broken" and Enter in the reason, meant as a new line, issues no credit note: Enter moves to the
// return button, which it does not press, and the dialog stays open; Shift+Enter breaks the line. The
// credit note is issued by Enter on the focused button, or by Ctrl+Enter in the reason.
TEST_F(SalesHistoryPageTest, EnterInTheReturnReasonIssuesNoCreditNote) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    const Sale sale = sell({{tea, tea.batches.first(), 4}});
    showPage(1280);
    // Counts the stored credit notes. It is handed to typeNoteAndSend too, so the helper can count
    // them itself.
    const auto notes = [] {
        return AppDatabase::instance()
            .database()
            ->query(QStringLiteral("SELECT * FROM sales_returns"))
            .size();
    };
    // The two accepted ways to send, one after the other on the same sale. Each returns one unit
    // of four, so the second still has enough left.
    for (const bool ctrlEnter : {false, true}) {
        SCOPED_TRACE(ctrlEnter ? "Ctrl+Enter in the reason" : "Enter on the focused button");
        const qsizetype before = notes();
        SalesReturnDialog* dialog = page->showReturnDialog(*sale.id);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::mouseClick(dialog->stepper(0)->increaseButton(), Qt::LeftButton);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        typeNoteAndSend(dialog, dialog->remarksField(), "Seal broken", "box dented", notes, ctrlEnter);
        settle();
        EXPECT_EQ(openedReturnDialog(), nullptr);
        // One more and no more: neither the Enter in the reason nor the keys after it may have
        // written a note of their own.
        EXPECT_EQ(notes(), before + 1);
    }
}

// Tab follows the screen as it is read: from the search over the payment chips, left to right, and
// only then into the list of invoices (the chips, made after the list, came after its row actions).
TEST_F(SalesHistoryPageTest, TabGoesFromTheSearchOverThePaymentChipsIntoTheList) {
    // One bill is needed so that the list has a row and the page does not show its empty state,
    // where Tab would have nothing to enter.
    sell({{tea, tea.batches.first(), 1}});
    showPage(1366);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    SalesInvoicesView* invoices = page->invoices();
    invoices->searchField()->setFocus(Qt::TabFocusReason);
    settle();
    for (const char* mode : {"all", "cash", "upi", "card", "bank", "credit"}) {
        SCOPED_TRACE(mode);
        // The key goes to the widget that has the focus at that moment, as from a keyboard, so one
        // wrong stop also shows up in the chips that follow.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), invoices->chips()->chip(QString::fromLatin1(mode)))
            << QApplication::focusWidget()->metaObject()->className() << " "
            << QApplication::focusWidget()->objectName().toStdString();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    // Either the table itself or a widget inside it may take the focus; which of the two does not
    // matter here.
    EXPECT_TRUE(invoices->table()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == invoices->table())
        << "after the chips Tab went to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

// By keys alone: a quantity typed, then Tab. The condition that appears with the quantity stands next
// in the Tab order, beside it; a remark typed there goes on into the reason whole and leaves the
// condition as it was (its first letter used to pick "Damaged", a space opened its list); Ctrl+Enter
// there issues the credit note at once.
TEST_F(SalesHistoryPageTest, ARemarkTypedAfterTheQuantityAndTabLandsInTheReason) {
    ButtonKeys::install();
    // Four tea units are enough for both cases, which return one each.
    const Sale sale = sell({{tea, tea.batches.first(), 4}, {rice, rice.batches.first(), 2}});
    showPage(1280);
    const struct {
        const char* road;
        const char* remark;
        // What the database must hold afterwards, beside what was typed.
        const char* saved;
    } cases[] = {
        {"a remark typed on the condition", "damaged seal, box ok", "damaged seal, box ok"},
        {"Ctrl+Enter on the condition", "", ""},
    };
    // Hides the fixture's member of the same name; both come from the same AppDatabase.
    const auto db = AppDatabase::instance().database();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        SalesReturnDialog* dialog = page->showReturnDialog(*sale.id);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        settle();
        QWidget* quantity = dialog->stepper(0)->field();
        ASSERT_EQ(QApplication::focusWidget(), quantity);
        // Replaces the 0 in the field; typing the quantity is also what makes the condition appear
        // as the next stop for Tab.
        QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(quantity, QStringLiteral("1"));
        QTest::keyClick(quantity, Qt::Key_Tab);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), dialog->conditionChoice(0))
            << "the condition reads beside the quantity";
        // Key by key to whatever has the keyboard, as a keyboard types.
        for (const QChar ch : QString::fromUtf8(c.remark))
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        settle();
        EXPECT_EQ(dialog->remarksField()->text().toStdString(), c.remark);
        // The remark begins with "d", the letter that would choose "Damaged" in a combo box, so an
        // unchanged "good" proves that the letter was passed on.
        EXPECT_EQ(dialog->conditionChoice(0)->currentData().toString(), QStringLiteral("good"));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        const qint64 before = db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sales_returns")).integer();
        // With a remark the focus is in the reason by now; with the empty one it is still on the
        // condition. Ctrl+Enter is therefore tried in both places.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        settle();
        EXPECT_EQ(openedReturnDialog(), nullptr) << "Ctrl+Enter left the return open";
        ASSERT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sales_returns")).integer(), before + 1);
        // The newest note is read back; rowid decides when both carry the same time, as the test
        // does not move the clock between the cases. COALESCE lets a remark stored as NULL compare
        // equal to an empty one.
        EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COALESCE(remarks, '') FROM sales_returns ORDER BY "
                                                "created_at DESC, rowid DESC LIMIT 1"))
                      .text()
                      .toStdString(),
                  c.saved);
        EXPECT_EQ(
            db->queryValue(QStringLiteral("SELECT condition FROM sales_returns ORDER BY created_at DESC, "
                                          "rowid DESC LIMIT 1"))
                .text()
                .toStdString(),
            "good");
        // Normally there is no dialog left, and deleting null does nothing. If one stayed open
        // after a failed check, it must not be found in the next case.
        delete openedReturnDialog();
    }
}

#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/providers/shortcut_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/row_action_buttons.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/category/presentation/providers/category_provider.h"
#include "features/customer/data/customer_repository.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/dues/presentation/pages/dues_page.h"
#include "features/dues/presentation/providers/dues_provider.h"
#include "features/godown/presentation/providers/godown_provider.h"
#include "features/inventory/presentation/pages/inventory_page.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/ledger/presentation/pages/ledger_page.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/pos/presentation/dialogs/pos_batch_selector_dialog.h"
#include "features/pos/presentation/dialogs/pos_held_sales_dialog.h"
#include "features/pos/presentation/dialogs/receipt_dialog.h"
#include "features/pos/presentation/models/pos_batch_list_model.h"
#include "features/pos/presentation/pages/pos_page.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_batch_card_delegate.h"
#include "features/pos/presentation/widgets/pos_cart_item_tile.h"
#include "features/pos/presentation/widgets/pos_cart_panel.h"
#include "features/pos/presentation/widgets/pos_catalog_desktop_table.h"
#include "features/pos/presentation/widgets/pos_catalog_grid.h"
#include "features/pos/presentation/widgets/pos_product_card_delegate.h"
#include "features/product/presentation/models/product_table_model.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/purchase/presentation/providers/purchase_provider.h"
#include "features/reports/presentation/pages/reports_page.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/supplier/presentation/providers/supplier_provider.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/unit/presentation/providers/unit_provider.h"
#include "navigation/app_shell.h"
#include "pos_test_data.h"
#include "support/catalogue_fixture.h"
#include "support/cut_cells.h"
#include "support/database_reads.h"
#include "support/focus_ring.h"
#include "support/held_key.h"
#include "support/platform_fixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <memory>

namespace {
class PosPageTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // The program's own look from the first test on, so the sizes measured are the shipped ones.
        AppTheme::apply(*qApp, ThemeMode::light);
        clock.setNow(QDateTime(QDate(2025, 5, 10), QTime(10, 15)));
        const QString registration = PosTestData::addRegistration(QStringLiteral("27"));
        PosTestData::db().execute(
            QStringLiteral(
                "UPDATE gst_registrations SET gstin = '27AAPFU0939F1ZV', state_name = 'Maharashtra', "
                "address = '12 Market Road, Pune' WHERE id = ?"),
            {registration});
        rice = PosTestData::addProduct({"Basmati Rice 5kg", 5, 0, "TAXABLE", "1006", 400, 320, 10});
        clock.advanceMs(1);
        oil = PosTestData::addProduct({"Sunflower Oil 1L", 5, 0, "TAXABLE", "1512", 150, 120, 0});
        clock.advanceMs(1);
        milk = PosTestData::addProduct({"Toned Milk 500ml", 0, 0, "TAXABLE", "0401", 30, 25, 4});
        late = CatalogueFixture::addBatch(milk, QStringLiteral("M-LATE"), 6, QStringLiteral("2026-09-01"));
        early = CatalogueFixture::addBatch(milk, QStringLiteral("M-EARLY"), 3, QStringLiteral("2026-06-01"));
        asha = PosTestData::addCustomer(QStringLiteral("Asha Traders"), QStringLiteral("27"));

        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<ShortcutProvider>();
        registry->add<ProductProvider>();
        registry->add<CustomerProvider>();
        registry->add<PosProvider>();
        registry->add<SalesProvider>();
        registry->add<InventoryProvider>();
        registry->add<LedgerProvider>();
    }
    void TearDown() override {
        closeDialogs();
        page.reset();
        registry.reset();
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }

    PosPage& open(int width, int height = 760) {
        page = std::make_unique<PosPage>();
        page->resize(width, height);
        page->show();
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        settle();
        return *page;
    }
    // Also takes the answers of the reads handed to the database worker, and what they queued.
    static void settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            waitForDatabaseReads();
        }
    }
    static void closeDialogs() {
        while (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            settle();
        }
    }
    PosProvider& pos() { return registry->get<PosProvider>(); }
    ProductProvider& products() { return registry->get<ProductProvider>(); }
    PosCartPanel& cart() { return *page->cartPanel(); }
    SearchField& search() { return *page->catalogTable()->searchField(); }
    // Where a keyboard's key goes: an open popup (a picker's list), else the focused control.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                          : QApplication::focusWidget()     ? QApplication::focusWidget()
                                                            : QApplication::activeWindow();
        if (!target) {
            ADD_FAILURE() << "no window has the keyboard";
            return;
        }
        QTest::keyClick(target, Qt::Key(key), modifiers);
        settle();
    }
    // Clicks the middle of a part of a cart line.
    void clickLinePart(int row, QRect PosCartItemTile::Parts::*part) {
        QListView* lines = cart().lines();
        auto* tile = static_cast<PosCartItemTile*>(lines->itemDelegate());
        const QRect rect = lines->visualRect(lines->model()->index(row, 0));
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, (tile->partsFor(rect).*part).center());
        settle();
    }
    static int count(const QString& table) { return PosTestData::count(table); }
    // Lets the event loop run until `done` holds (window activation is asynchronous), at most a second.
    static bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i)
            QTest::qWait(10);
        return done();
    }
    // The window back in front (a closed dialog does not give it back on this platform) and the
    // keyboard in the catalogue search.
    void focusSearch() {
        page->activateWindow();
        search().setFocus();
        EXPECT_TRUE(waitFor([this] { return search().hasFocus(); }));
    }
    QString snack() const {
        SnackBar* bar = SnackBar::current(page.get());
        return bar ? bar->message() : QString();
    }
    void shoot(QWidget& widget, const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        ASSERT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    Product rice;
    Product oil;
    Product milk;
    ProductBatch late;
    ProductBatch early;
    Customer asha;
    std::unique_ptr<StateHolderRegistry> registry;
    std::unique_ptr<PosPage> page;
};
} // namespace

// The main road: type a name, ↓, Enter, raise the quantity, choose the customer, part-pay, F12; the
// sale, its line, the stock, the movement and the ledger rows are in the file and the receipt is up.
TEST_F(PosPageTest, CashierBillsFromTheKeyboardAndTheSaleIsWritten) {
    open(1280);
    QAbstractItemModelTester tester(products().tableModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(search().hasFocus());
    QTest::keyClicks(&search(), QStringLiteral("basmati"));
    settle();
    EXPECT_EQ(products().tableModel()->rowCount(), 1);
    EXPECT_EQ(page->catalogTable()->highlightedRow(), 0);
    press(Qt::Key_Down); // one row: ↓ wraps round to it
    EXPECT_EQ(page->catalogTable()->highlightedRow(), 0);
    press(Qt::Key_Return);
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_TRUE(search().hasFocus());

    clickLinePart(0, &PosCartItemTile::Parts::plus);
    EXPECT_EQ(pos().cartItems().first().quantity, 2);

    // 2 × 400 + 5 %: 840.
    PickerField* customer = cart().customerChoice();
    customer->setFocus();
    QTest::keyClicks(customer, QStringLiteral("asha"));
    ASSERT_TRUE(customer->popup()->isVisible());
    QTest::keyClick(customer->popup(), Qt::Key_Return);
    settle();
    page->activateWindow();
    ASSERT_TRUE(pos().selectedCustomer().has_value());
    EXPECT_EQ(pos().selectedCustomer()->id, asha.id);

    NumberField* paid = cart().paidField();
    paid->setFocus();
    paid->selectAll();
    QTest::keyClicks(paid, QStringLiteral("500"));
    press(Qt::Key_Tab);
    EXPECT_EQ(pos().paidAmount(), 500.0);
    EXPECT_EQ(cart().paidNote()->text(), QStringLiteral("Partial payment entered"));
    EXPECT_EQ(cart().checkoutButton()->text(), QStringLiteral("Complete Partial Sale (340.00 Due)"));

    search().setFocus();
    press(Qt::Key_F12);

    ASSERT_EQ(count(QStringLiteral("sales")), 1);
    const RowMap sale =
        PosTestData::rows(QStringLiteral("sales"),
                          {"customer_id", "total_amount", "paid_amount", "due_amount", "payment_method"})
            .first();
    EXPECT_EQ(sale.value("customer_id").text(), *asha.id);
    EXPECT_EQ(sale.value("total_amount").real(), 840.0);
    EXPECT_EQ(sale.value("paid_amount").real(), 500.0);
    EXPECT_EQ(sale.value("due_amount").real(), 340.0);
    const RowMap line = PosTestData::rows(QStringLiteral("sale_items"), {"product_id", "quantity"}).first();
    EXPECT_EQ(line.value("product_id").text(), *rice.id);
    EXPECT_EQ(line.value("quantity").real(), 2.0);
    EXPECT_EQ(PosTestData::batchStock(*rice.batches.first().id), 8.0);
    EXPECT_EQ(count(QStringLiteral("inventory_movements")), 1);
    QStringList ledger;
    for (const RowMap& row : PosTestData::rows(QStringLiteral("ledger_entries"), {"account", "debit"}))
        ledger << row.value("account").text() + "|" + QString::number(row.value("debit").real());
    EXPECT_EQ(ledger, (QStringList{"Cash Account|500", "Customer Accounts|340"}));

    // The receipt is up at once; the cart is empty; the catalogue shows the new stock.
    auto* receipt = qobject_cast<ReceiptDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->receipt().lines.size(), 1);
    EXPECT_EQ(receipt->receipt().dueAmount, 340.0);
    EXPECT_TRUE(pos().cartItems().isEmpty());
    EXPECT_TRUE(cart().discountField()->text().isEmpty());
    const int riceRow = products().tableModel()->rowOfId(*rice.id);
    EXPECT_EQ(products()
                  .tableModel()
                  ->data(products().tableModel()->index(riceRow, ProductTableModel::StockColumn))
                  .toString(),
              QStringLiteral("8"));

    // F12 while the receipt is open does nothing: the dialog stays, no second sale.
    press(Qt::Key_F12);
    EXPECT_EQ(QApplication::activeModalWidget(), receipt);
    EXPECT_EQ(count(QStringLiteral("sales")), 1);
}

// A sale reloads none of the screens that are not shown, so the next customer need not wait for them;
// each shows the sale once it is opened.
TEST_F(PosPageTest, ASaleLeavesHiddenScreensStaleAndEachShowsTheSaleWhenOpened) {
    registry->add<DuesProvider>();
    registry->add<NavigationProvider>();
    registry->add<ReportsProvider>();
    ReportsProvider& reports = registry->get<ReportsProvider>();
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(reports.gstSummaryData());
    ASSERT_EQ(reports.gstSummaryData()->outwardTaxableValue, 0);
    SalesProvider& sales = registry->get<SalesProvider>();
    InventoryProvider& movements = registry->get<InventoryProvider>();
    LedgerProvider& ledger = registry->get<LedgerProvider>();
    DuesProvider& dues = registry->get<DuesProvider>();
    ASSERT_TRUE(waitForDatabaseReads());
    QSignalSpy salesLoads(&sales, &SalesProvider::changed);
    QSignalSpy movementLoads(&movements, &InventoryProvider::changed);
    QSignalSpy ledgerLoads(&ledger, &LedgerProvider::changed);
    QSignalSpy duesLoads(&dues, &DuesProvider::changed);
    open(1280);
    ASSERT_TRUE(pos().addToCart(rice, rice.batches.first()));
    pos().setSelectedCustomer(asha);
    pos().setPaidAmount(100);
    search().setFocus();
    press(Qt::Key_F12);
    ASSERT_EQ(count(QStringLiteral("sales")), 1);
    ASSERT_NE(qobject_cast<ReceiptDialog*>(QApplication::activeModalWidget()), nullptr);
    settle();

    for (const auto& [name, loads] : {std::pair{"sales", &salesLoads}, std::pair{"stock", &movementLoads},
                                      std::pair{"ledger", &ledgerLoads}, std::pair{"dues", &duesLoads}})
        EXPECT_EQ(loads->count(), 0) << name;
    EXPECT_TRUE(BusinessDataHub::instance().isStale(&sales));
    EXPECT_TRUE(BusinessDataHub::instance().isStale(&dues));
    EXPECT_TRUE(BusinessDataHub::instance().isStale(&reports));
    EXPECT_TRUE(ledger.entries().isEmpty());
    closeDialogs();

    LedgerPage ledgerPage;
    ledgerPage.show();
    settle();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(ledger.entries().size(), 2);
    DuesPage duesPage;
    duesPage.show();
    settle();
    ASSERT_EQ(dues.customerDues().size(), 1);
    EXPECT_DOUBLE_EQ(dues.customerDues().first().due_amount, 320.0);
    InventoryPage inventoryPage;
    inventoryPage.show();
    settle();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(movements.movements().size(), 1);
    ReportsPage reportsPage;
    reportsPage.show();
    settle();
    ASSERT_TRUE(reports.gstSummaryData());
    EXPECT_DOUBLE_EQ(reports.gstSummaryData()->outwardTaxableValue, 400.0);
}

// Beside the price the catalogue shows what the till bills: a taxable product's rate, else its kind.
TEST_F(PosPageTest, TheCatalogueShowsTheRateOrTheKindOfEachProductBesideItsPrice) {
    clock.advanceMs(1);
    const Product greens = PosTestData::addProduct({"Fresh Spinach", 0, 0, "NIL_RATED", "0709", 20, 15, 8});
    clock.advanceMs(1);
    const Product stamps = PosTestData::addProduct({"Court Fee Stamp", 0, 0, "NON_GST", "", 10, 10, 50});
    open(1366, 768);
    DataTable* table = page->catalogTable()->table();
    ASSERT_FALSE(table->isColumnHidden(ProductTableModel::GstRateColumn));
    const QHeaderView* header = table->horizontalHeader();
    EXPECT_EQ(header->visualIndex(ProductTableModel::GstRateColumn) + 1,
              header->visualIndex(ProductTableModel::SalePriceColumn));
    const struct {
        const Product* product;
        const char* shown;
    } cases[] = {{&rice, "5%"}, {&milk, "0%"}, {&greens, "Nil-rated"}, {&stamps, "Non-GST"}};
    const auto* model = static_cast<const ProductTableModel*>(table->model());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const int row = model->rowOfId(*c.product->id);
        ASSERT_GE(row, 0);
        EXPECT_EQ(model->index(row, ProductTableModel::GstRateColumn).data().toString(),
                  QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(cutCells(*table, ProductTableModel::GstRateColumn), QStringList());
}

TEST_F(PosPageTest, CheckoutKeysFollowTheirRules) {
    open(1280);
    // F12 with an empty cart: the red snack bar, nothing written.
    press(Qt::Key_F12);
    EXPECT_EQ(snack(), PosPage::noItemsMessage);
    EXPECT_EQ(count(QStringLiteral("sales")), 0);

    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool checksOut;
    };
    const Case cases[] = {
        {"Ctrl+Shift+Enter", Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, true},
        {"Meta+numpad Enter", Qt::Key_Enter, Qt::MetaModifier | Qt::KeypadModifier, true},
        {"F12 with Alt", Qt::Key_F12, Qt::AltModifier, true},
        {"plain Enter", Qt::Key_Return, Qt::NoModifier, false},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, false},
    };
    int sales = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeDialogs();
        pos().addToCart(rice, rice.batches.first());
        page->activateWindow();
        search().setFocus();
        search().clear();
        settle();
        press(c.key, c.modifiers);
        if (c.checksOut)
            ++sales;
        EXPECT_EQ(count(QStringLiteral("sales")), sales);
        pos().clearCart();
    }

    // Held down, F12 checks out once: the repeats are not keys of their own.
    closeDialogs();
    pos().addToCart(rice, rice.batches.first());
    page->activateWindow();
    search().setFocus();
    settle();
    QKeyEvent first(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(&search(), &first);
    closeDialogs();
    pos().addToCart(rice, rice.batches.first());
    page->activateWindow();
    search().setFocus();
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&search(), &repeat);
    }
    settle();
    EXPECT_EQ(count(QStringLiteral("sales")), sales + 1);
    EXPECT_EQ(pos().cartItems().size(), 1);
}

// The user's own binding of the checkout command also checks out, with exactly its modifiers.
TEST_F(PosPageTest, UserCheckoutBindingChecksOut) {
    ShortcutProvider& shortcuts = registry->get<ShortcutProvider>();
    shortcuts.updateShortcut(QStringLiteral("action_checkout"), QStringLiteral("P"), {QStringLiteral("Alt")});
    open(1280);
    pos().addToCart(rice, rice.batches.first());
    search().setFocus();
    press(Qt::Key_P, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(count(QStringLiteral("sales")), 0);
    press(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(count(QStringLiteral("sales")), 1);
}

// Milk has three batches: the chooser lists them by expiry with the earliest in stock tagged FEFO;
// F12 meanwhile does nothing; "Add to Cart" on another batch adds that one.
TEST_F(PosPageTest, BatchChooserListsByExpiryAndTagsTheFefoBatch) {
    open(1280);
    QTest::keyClicks(&search(), QStringLiteral("milk"));
    press(Qt::Key_Return);
    auto* chooser = qobject_cast<PosBatchSelectorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    PosBatchListModel* model = chooser->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList order;
    for (int row = 0; row < model->rowCount(); ++row)
        order << model->data(model->index(row, 0), PosBatchListModel::TitleRole).toString() +
                     (model->data(model->index(row, 0), PosBatchListModel::IsFefoRole).toBool() ? " [FEFO]"
                                                                                                : "");
    EXPECT_EQ(order, (QStringList{"Batch: M-EARLY [FEFO]", "Batch: M-LATE", "Batch: B-Toned Milk 500ml"}));
    EXPECT_EQ(model->data(model->index(0, 0), PosBatchListModel::StockLineRole).toString(),
              QStringLiteral("Stock: 3 units • Exp: 2026-06-01"));
    EXPECT_EQ(chooser->list()->currentIndex().row(), 0);

    press(Qt::Key_F12);
    EXPECT_EQ(QApplication::activeModalWidget(), chooser);
    EXPECT_EQ(count(QStringLiteral("sales")), 0);
    EXPECT_TRUE(pos().cartItems().isEmpty());

    const QRect second = chooser->list()->visualRect(model->index(1, 0));
    QTest::mouseClick(chooser->list()->viewport(), Qt::LeftButton, {},
                      PosBatchCardDelegate::buttonRect(second).center());
    settle();
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_EQ(pos().cartItems().first().batch.batchNumber, QStringLiteral("M-LATE"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The offscreen platform does not give the window back its activation as a desktop does.
    page->activateWindow();
    EXPECT_TRUE(waitFor([this] { return search().hasFocus(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
        << " "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
}

// The checkout button's five labels, the first case that applies.
TEST_F(PosPageTest, CheckoutButtonNamesWhatItWillDo) {
    open(1280);
    BusyButton* button = cart().checkoutButton();
    EXPECT_EQ(button->text(), QStringLiteral("No Items in Bill (Add Items First)"));
    EXPECT_FALSE(button->isEnabled());
    pos().addToCart(rice, rice.batches.first());
    EXPECT_EQ(button->text(), QStringLiteral("Complete Sale (Ctrl+Enter)"));
    EXPECT_TRUE(button->isEnabled());
    pos().setPaymentMethod(QStringLiteral("credit"));
    // A sale on credit is money the customer owes the shop, not a payable.
    EXPECT_EQ(cart().paymentChoice()->currentText(), QStringLiteral("Credit"));
    EXPECT_EQ(button->text(), QStringLiteral("Select Customer to Complete"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(cart().dueBox()->isVisible());
    pos().setSelectedCustomer(asha);
    EXPECT_EQ(button->text(), QStringLiteral("Complete Partial Sale (420.00 Due)"));

    // While the sale is written the button reads "Processing...".
    QString during;
    QObject::connect(&pos(), &PosProvider::changed, page.get(), [&] {
        if (pos().isSubmitting())
            during = button->text();
    });
    button->click();
    settle();
    EXPECT_EQ(during, QStringLiteral("Processing..."));
    EXPECT_EQ(count(QStringLiteral("sales")), 1);

    // Once the receipt is closed the button is idle again, before anything is added.
    ASSERT_NE(qobject_cast<ReceiptDialog*>(QApplication::activeModalWidget()), nullptr);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("No Items in Bill (Add Items First)"));
    pos().addToCart(rice, rice.batches.first());
    EXPECT_EQ(button->text(), QStringLiteral("Complete Sale (Ctrl+Enter)"));
}

// Stray clicks must not drop a bill: "Clear Cart" asks first.
TEST_F(PosPageTest, ClearCartAsksBeforeDroppingTheLines) {
    open(1280);
    pos().addToCart(rice, rice.batches.first());
    QTest::mouseClick(cart().clearButton(), Qt::LeftButton);
    settle();
    QWidget* confirm = QApplication::activeModalWidget();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(pos().cartItems().size(), 1);
    press(Qt::Key_Escape);
    EXPECT_EQ(pos().cartItems().size(), 1);
}

// Narrow windows: two tabs, and the bar under the catalogue only on its tab and only with lines;
// crossing the width keeps the page and a dialog open over it.
TEST_F(PosPageTest, NarrowWindowShowsTabsAndTheBottomBar) {
    open(600);
    EXPECT_FALSE(page->isWide());
    EXPECT_TRUE(page->tabs()->isVisible());
    EXPECT_EQ(page->tabs()->tabText(0), QStringLiteral("Product Catalog"));
    EXPECT_EQ(page->tabs()->tabText(1), QStringLiteral("Cart (0)"));
    EXPECT_FALSE(page->bottomBar()->isVisible());
    pos().addToCart(rice, rice.batches.first());
    settle();
    EXPECT_EQ(page->tabs()->tabText(1), QStringLiteral("Cart (1)"));
    EXPECT_TRUE(page->bottomBar()->isVisible());
    shoot(*page, QStringLiteral("pos_narrow_light"));
    page->tabs()->setCurrentIndex(1);
    settle();
    EXPECT_FALSE(page->bottomBar()->isVisible());
    EXPECT_TRUE(cart().isVisible());

    // A dialog over the page while the window widens: page, panel and dialog stay.
    QTimer::singleShot(0, [this] {
        QWidget* dialog = QApplication::activeModalWidget();
        PosCartPanel* panel = page->cartPanel();
        page->resize(1280, 760);
        settle();
        EXPECT_TRUE(page->isWide());
        EXPECT_EQ(page->cartPanel(), panel);
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        if (dialog)
            dialog->close();
    });
    cart().showHeldSalesDialog();
    settle();

    // Narrowed again with the catalogue's tab chosen: the catalogue shows, not the cart over it.
    page->tabs()->setCurrentIndex(0);
    page->resize(600, 760);
    settle();
    EXPECT_FALSE(page->isWide());
    EXPECT_FALSE(cart().isVisible());
    page->tabs()->setCurrentIndex(1);
    settle();
    EXPECT_TRUE(cart().isVisible());
}

// A narrow catalogue's tile whose name is cut for want of room reads whole in the tooltip over the
// name, as written (never as markup); a name that fits, and the rest of the tile, give no such tip.
TEST_F(PosPageTest, ACutNameOnANarrowTileReadsWholeInItsTooltip) {
    const QString name = QStringLiteral("Premium Kashmiri <b>Saffron</b> Threads Grade A1, hand-picked and "
                                        "sun-dried, gift tin of 2 grams");
    ASSERT_GE(name.size(), 90);
    PosTestData::addProduct({name, 5, 0, "TAXABLE", "0910", 450, 300, 8});
    open(800, 600);
    ASSERT_FALSE(page->isWide());
    CardListView* grid = page->catalogGrid()->grid();
    ProductTableModel* model = products().tableModel();
    const auto rowOf = [model](const QString& product) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->productAt(row).name == product)
                return row;
        return -1;
    };
    const auto tipAt = [&](const QString& product, int top) {
        const QRect rect = grid->visualRect(model->index(rowOf(product), 0));
        const QPoint at(rect.left() + 30, rect.top() + top);
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        return tip.toStdString();
    };
    const struct {
        QString product;
        int top; // the name's first line, then its second, then the price's line
        QString tip;
    } cases[] = {
        {name, 18, QStringLiteral("<qt>") + name.toHtmlEscaped() + QStringLiteral("</qt>")},
        {name, 36, QStringLiteral("<qt>") + name.toHtmlEscaped() + QStringLiteral("</qt>")},
        {name, 100, QString()},
        {rice.name, 18, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tipAt(c.product, c.top), c.tip.toStdString()) << c.product.toStdString() << " at " << c.top;
    shoot(*page, QStringLiteral("pos_800x600_catalogue_light"));
}

// A search that finds nothing says so in both catalogues, typed by keys; only a shop without
// products is told to add some in Inventory.
TEST_F(PosPageTest, AnEmptyCatalogueSaysWhetherTheSearchOrTheShopHasNone) {
    for (const int width : {600, 1280}) {
        SCOPED_TRACE(width);
        open(width);
        SearchField* typedIn = page->isWide() ? &search() : page->catalogGrid()->searchField();
        QWidget* catalogue = page->isWide() ? static_cast<QWidget*>(page->catalogTable())
                                            : static_cast<QWidget*>(page->catalogGrid());
        const auto shown = [catalogue] {
            for (auto* empty : catalogue->findChildren<AppEmptyState*>())
                if (empty->isVisible())
                    return empty->title().toStdString();
            return std::string();
        };
        typedIn->setFocus();
        ASSERT_TRUE(waitFor([typedIn] { return typedIn->hasFocus(); }));
        QTest::keyClicks(typedIn, QStringLiteral("3*aavin"));
        settle();
        EXPECT_EQ(shown(), "No products found");
        shoot(*page, QStringLiteral("pos_search_found_nothing_%1").arg(width));
        typedIn->clearAction()->trigger();
        settle();
        EXPECT_EQ(shown(), "") << "the products are listed again";
        page.reset();
    }
    for (const Product& product : products().products())
        ASSERT_TRUE(products().deactivateProduct(*product.id));
    settle();
    open(600);
    EXPECT_EQ(page->catalogGrid()->findChild<AppEmptyState*>()->title().toStdString(),
              "No products available");
}

TEST_F(PosPageTest, Screenshots) {
    pos().addToCart(rice, rice.batches.first());
    pos().addToCart(milk, early);
    pos().addToCart(milk, early);
    pos().setSelectedCustomer(asha);
    pos().setPaidAmount(300);
    open(1280);
    QTest::keyClicks(&search(), QStringLiteral("i"));
    press(Qt::Key_Down);
    shoot(*page, QStringLiteral("pos_wide_light"));
    AppTheme::apply(*qApp, ThemeMode::dark);
    registry->get<SettingsProvider>().setThemeMode(ThemeMode::dark);
    settle();
    shoot(*page, QStringLiteral("pos_wide_dark"));
    AppTheme::apply(*qApp, ThemeMode::light);
    registry->get<SettingsProvider>().setThemeMode(ThemeMode::light);
    settle();

    search().setFocus();
    press(Qt::Key_F12);
    auto* receipt = qobject_cast<ReceiptDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(receipt, nullptr);
    settle();
    shoot(*receipt, QStringLiteral("pos_receipt_light"));
}

namespace {
// The POS screen inside the real shell, at the size of a shop counter's window.
class PosInShellTest : public PosPageTest {
protected:
    void SetUp() override {
        PosPageTest::SetUp();
        registry->add<NavigationProvider>();
        registry->add<DashboardProvider>();
        registry->add<DuesProvider>();
        registry->add<CategoryProvider>();
        registry->add<UnitProvider>();
        registry->add<GodownProvider>();
        registry->add<SupplierProvider>();
        registry->add<PurchaseProvider>();
        registry->add<AuthProvider>();
        registry->add<SyncProvider>();
        registry->add<PartnerProvider>();
    }
    void TearDown() override {
        closeDialogs();
        shell.reset();
        PosPageTest::TearDown();
    }
    PosPage& openInShell(int width, int height) {
        registry->get<NavigationProvider>().navigateTo(QStringLiteral("/pos"));
        shell = std::make_unique<AppShell>();
        shell->resize(width, height);
        shell->show();
        shell->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shell.get()));
        settle();
        auto* shown = qobject_cast<PosPage*>(shell->currentPage());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // Whether `widget` is drawn whole inside the window.
    bool onScreen(const QWidget* widget) const {
        const QRect rect(widget->mapTo(shell.get(), QPoint(0, 0)), widget->size());
        return widget->isVisible() && shell->rect().contains(rect) && !widget->visibleRegion().isEmpty() &&
               widget->visibleRegion().boundingRect().size() == widget->size();
    }

    std::unique_ptr<AppShell> shell;
};
} // namespace

TEST_F(PosInShellTest, PartPaidBillAt1366x768KeepsTheTotalsAndTheButtonOnScreen) {
    for (int i = 0; i < 6; ++i) {
        const Product item = PosTestData::addProduct(
            {QStringLiteral("Household Item %1").arg(i), 18, 0, "TAXABLE", "3401", 50.0 + i, 30, 20});
        pos().addToCart(item, item.batches.first());
    }
    PosPage& shown = openInShell(1366, 768);
    PosCartPanel& panel = *shown.cartPanel();
    pos().addToCart(rice, rice.batches.first());
    pos().addToCart(milk, early);
    pos().setSelectedCustomer(asha);
    NumberField* paid = panel.paidField();
    paid->setFocus();
    paid->selectAll();
    QTest::keyClicks(paid, QStringLiteral("300"));
    press(Qt::Key_Tab);
    settle();
    shoot(*shell, QStringLiteral("pos_1366x768_part_paid_light"));
    EXPECT_TRUE(panel.dueBox()->isVisible());
    // The lines scroll in their own list, never sideways; the panel itself does not scroll.
    EXPECT_TRUE(panel.lines()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(panel.lines()->horizontalScrollBar()->isVisible());
    for (const QScrollArea* area : panel.findChildren<QScrollArea*>())
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    for (int row : {0, 7}) {
        SCOPED_TRACE(row);
        panel.lines()->scrollTo(panel.lines()->model()->index(row, 0));
        settle();
        EXPECT_TRUE(onScreen(panel.checkoutButton()));
        EXPECT_TRUE(onScreen(panel.dueBox()));
        EXPECT_TRUE(onScreen(panel.netTotal()));
    }

    // The tallest bottom: a credit bill without its customer, the due box with its second line.
    pos().setPaymentMethod(QStringLiteral("credit"));
    pos().setSelectedCustomer(std::nullopt);
    settle();
    shoot(*shell, QStringLiteral("pos_1366x768_credit_no_customer_light"));
    EXPECT_TRUE(onScreen(panel.checkoutButton()));
    EXPECT_TRUE(onScreen(panel.dueBox()));
    pos().setPaymentMethod(QStringLiteral("cash"));
    pos().setSelectedCustomer(asha);
    paid->setFocus();
    paid->selectAll();
    QTest::keyClicks(paid, QStringLiteral("300"));
    press(Qt::Key_Tab);
    ASSERT_EQ(pos().paidAmount(), 300.0);

    AppTheme::apply(*qApp, ThemeMode::dark);
    registry->get<SettingsProvider>().setThemeMode(ThemeMode::dark);
    settle();
    shoot(*shell, QStringLiteral("pos_1366x768_part_paid_dark"));
    EXPECT_TRUE(onScreen(panel.checkoutButton()));

    // Narrow: the cart on its own tab, its totals and button in view too.
    shell->resize(860, 768);
    settle();
    ASSERT_FALSE(shown.isWide());
    EXPECT_FALSE(panel.isVisible());
    shoot(*shell, QStringLiteral("pos_narrow_catalogue_dark"));
    ASSERT_TRUE(shown.bottomBar()->isVisible());
    EXPECT_LT(shown.bottomBar()->grab().toImage().pixelColor(4, 4).lightness(), 100) << "the bar is dark too";
    shown.tabs()->setCurrentIndex(1);
    settle();
    shoot(*shell, QStringLiteral("pos_narrow_cart_dark"));
    EXPECT_TRUE(onScreen(panel.checkoutButton()));
    EXPECT_TRUE(onScreen(panel.netTotal()));

    // A large screen gives the room to the lines; the totals stay under them.
    shell->resize(1920, 1080);
    settle();
    ASSERT_TRUE(shown.isWide());
    shoot(*shell, QStringLiteral("pos_1920x1080_part_paid_dark"));
    EXPECT_TRUE(onScreen(panel.checkoutButton()));
    EXPECT_FALSE(panel.lines()->verticalScrollBar()->isVisible()) << "eight lines fit";
}

// At 800×600 the cart's tab gives room to a few lines: three lines each show their name, batch and
// total whole, with the totals and the checkout button in view under them.
TEST_F(PosInShellTest, At800x600TheCartShowsThreeLinesWhole) {
    pos().addToCart(rice, rice.batches.first());
    const Product dal = PosTestData::addProduct({"Toor Dal 1kg", 5, 0, "TAXABLE", "0713", 140, 110, 20});
    pos().addToCart(dal, dal.batches.first());
    pos().addToCart(milk, early);
    pos().setSelectedCustomer(asha);
    PosPage& shown = openInShell(800, 600);
    ASSERT_FALSE(shown.isWide());
    shown.tabs()->setCurrentIndex(1);
    settle();
    PosCartPanel& panel = *shown.cartPanel();
    QListView* lines = panel.lines();
    auto* tile = static_cast<PosCartItemTile*>(lines->itemDelegate());
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        registry->get<SettingsProvider>().setThemeMode(mode);
        settle();
        shoot(*shell, QStringLiteral("pos_800x600_cart_%1")
                          .arg(mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const QModelIndex index = lines->model()->index(row, 0);
            const QRect rect = lines->visualRect(index);
            EXPECT_TRUE(lines->viewport()->rect().contains(rect)) << "the line is in view";
            EXPECT_EQ(tile->cutTexts(rect, index).join(QStringLiteral(" | ")).toStdString(), "");
        }
        EXPECT_TRUE(onScreen(panel.checkoutButton()));
        EXPECT_TRUE(onScreen(panel.netTotal()));
    }

    // A name too long for any line reads whole in the tooltip over it, as written.
    const QString name = QStringLiteral("Premium Kashmiri <b>Saffron</b> Threads Grade A1, hand-picked and "
                                        "sun-dried, gift tin of 2 grams");
    const Product saffron = PosTestData::addProduct({name, 5, 0, "TAXABLE", "0910", 450, 300, 8});
    pos().addToCart(saffron, saffron.batches.first());
    settle();
    const QModelIndex last = lines->model()->index(3, 0);
    lines->scrollTo(last);
    settle();
    const QRect rect = lines->visualRect(last);
    ASSERT_EQ(tile->cutTexts(rect, last).value(0), name);
    const QPoint at = tile->partsFor(rect).name.center();
    QHelpEvent help(QEvent::ToolTip, at, lines->viewport()->mapToGlobal(at));
    QApplication::sendEvent(lines->viewport(), &help);
    EXPECT_EQ((QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString(),
              (QStringLiteral("<qt>") + name.toHtmlEscaped() + QStringLiteral("</qt>")).toStdString());
    QToolTip::hideText();
}

// The shell's sync message ("Triggered cloud synchronization..." on F5, shown over the whole window)
// over a part-paid bill lies beside the cart: its fields, their labels, its totals and its buttons
// stay in view.
TEST_F(PosInShellTest, TheSyncMessageLeavesTheCartInView) {
    PosPage& shown = openInShell(1366, 768);
    PosCartPanel& panel = *shown.cartPanel();
    pos().addToCart(rice, rice.batches.first());
    pos().setSelectedCustomer(asha);
    panel.paidField()->setText(QStringLiteral("300"));
    settle();
    for (const auto& [size, mode] :
         {std::pair{QSize(1366, 768), ThemeMode::light}, std::pair{QSize(1920, 1080), ThemeMode::dark}}) {
        SCOPED_TRACE(size.width());
        AppTheme::apply(*qApp, mode);
        registry->get<SettingsProvider>().setThemeMode(mode);
        shell->resize(size);
        settle();
        ASSERT_TRUE(shown.isWide());
        SnackBar* bar = SnackBar::show(shell.get(), QStringLiteral("Triggered cloud synchronization..."),
                                       SnackBar::Kind::info, 2000);
        ASSERT_NE(bar, nullptr);
        settle();
        shoot(*shell, QStringLiteral("pos_sync_message_%1_%2")
                          .arg(size.width())
                          .arg(mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        for (const QWidget* widget : panel.findChildren<QWidget*>()) {
            const bool readOrTyped =
                qobject_cast<const QLabel*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
                qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget);
            if (!readOrTyped || !widget->isVisible())
                continue;
            const QRect area(widget->mapTo(shell.get(), QPoint(0, 0)), widget->size());
            EXPECT_FALSE(bar->geometry().intersects(area))
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
        EXPECT_EQ(bar->geometry().bottom(), shell->height() - 16 - 1) << "still at the bottom";
    }
}

// Twelve of one product is one Enter: "12*basmati" adds twelve. On the current line a count alone
// ("3*") sets the quantity, + and − in the empty search change it, and in the cart lines (reached by
// Tab) + − and Delete do the same, each named in its tooltip.
TEST_F(PosPageTest, CashierTypesTheQuantityAndChangesTheCurrentLineByKeys) {
    open(1280);
    QTest::keyClicks(&search(), QStringLiteral("12*basmati"));
    settle();
    EXPECT_EQ(products().tableModel()->rowCount(), 1) << "the count does not narrow the list";
    press(Qt::Key_Return);
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_EQ(pos().cartItems().first().quantity, 12);
    EXPECT_EQ(search().text(), QStringLiteral("basmati")) << "the count is used once";
    press(Qt::Key_Return);
    EXPECT_EQ(pos().cartItems().first().quantity, 13);

    search().selectAll();
    press(Qt::Key_Backspace);
    QTest::keyClicks(&search(), QStringLiteral("3*"));
    press(Qt::Key_Return);
    EXPECT_EQ(pos().cartItems().first().quantity, 3);
    EXPECT_TRUE(search().text().isEmpty());
    press(Qt::Key_Plus);
    press(Qt::Key_Plus);
    press(Qt::Key_Minus);
    EXPECT_EQ(pos().cartItems().first().quantity, 4);
    EXPECT_TRUE(search().text().isEmpty()) << "the keys are the line's, not typed into the search";

    // Sunflower oil has no stock; the second line is toned milk through its chooser. The line added
    // last is the current one.
    QTest::keyClicks(&search(), QStringLiteral("2*milk"));
    press(Qt::Key_Return);
    auto* chooser = qobject_cast<PosBatchSelectorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitFor([chooser] { return chooser->list()->hasFocus(); }));
    press(Qt::Key_Return);
    ASSERT_EQ(pos().cartItems().size(), 2);
    EXPECT_EQ(pos().cartItems().at(1).quantity, 2);
    focusSearch();
    search().clear();
    for (const char* stop : {"catalogue", "hold", "clear cart", "customer", "lines"}) {
        SCOPED_TRACE(stop);
        press(Qt::Key_Tab);
    }
    QListView* lines = cart().lines();
    ASSERT_TRUE(lines->hasFocus());
    EXPECT_EQ(lines->currentIndex().row(), 1);
    press(Qt::Key_Plus);
    EXPECT_EQ(pos().cartItems().at(1).quantity, 3);
    press(Qt::Key_Up);
    press(Qt::Key_Minus);
    EXPECT_EQ(pos().cartItems().at(0).quantity, 3);
    press(Qt::Key_Delete);
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_EQ(pos().cartItems().first().product.name, QStringLiteral("Toned Milk 500ml"));
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Minus);
    EXPECT_TRUE(pos().cartItems().isEmpty()) << "below 1 the line goes";

    // A count with no line to take it, or a count of 0, is said and changes nothing.
    focusSearch();
    QTest::keyClicks(&search(), QStringLiteral("5*"));
    press(Qt::Key_Return);
    EXPECT_EQ(snack(), PosCartPanel::noLineMessage);
    QTest::keyClicks(&search(), QStringLiteral("0*basmati"));
    press(Qt::Key_Return);
    EXPECT_EQ(snack(), PosCatalogDesktopTable::countTooSmallMessage);
    EXPECT_TRUE(pos().cartItems().isEmpty());

    // The tooltips name the keys.
    pos().addToCart(rice, rice.batches.first());
    settle();
    auto* tile = static_cast<PosCartItemTile*>(lines->itemDelegate());
    const QRect rect = lines->visualRect(lines->model()->index(0, 0));
    const struct {
        QRect PosCartItemTile::Parts::*part;
        const char* tip;
    } tips[] = {{&PosCartItemTile::Parts::minus, "Decrease quantity (−)"},
                {&PosCartItemTile::Parts::plus, "Increase quantity (+)"},
                {&PosCartItemTile::Parts::remove, "Remove line (Delete)"}};
    for (const auto& t : tips) {
        const QPoint at = (tile->partsFor(rect).*(t.part)).center();
        QHelpEvent help(QEvent::ToolTip, at, lines->viewport()->mapToGlobal(at));
        QApplication::sendEvent(lines->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(t.tip));
    }
    QToolTip::hideText();
}

// The narrow catalogue reads a typed count as the wide one does: "12*basmati" lists the basmati and
// adds twelve (also when the count was typed before the window narrowed), "3*" alone sets the current
// line and a count of 0 is said.
TEST_F(PosPageTest, NarrowCatalogueTakesTheTypedCountAsTheWideOneDoes) {
    open(1280);
    QTest::keyClicks(&search(), QStringLiteral("12*basmati"));
    page->resize(600, 760);
    settle();
    ASSERT_FALSE(page->isWide());
    SearchField* gridSearch = page->catalogGrid()->searchField();
    ASSERT_TRUE(waitFor([gridSearch] { return gridSearch->hasFocus(); }));
    EXPECT_EQ(products().tableModel()->rowCount(), 1) << "the count does not narrow the list";
    press(Qt::Key_Return);
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_EQ(pos().cartItems().first().quantity, 12);
    EXPECT_EQ(gridSearch->text(), QStringLiteral("basmati")) << "the count is used once";
    press(Qt::Key_Return);
    EXPECT_EQ(pos().cartItems().first().quantity, 13);

    gridSearch->selectAll();
    QTest::keyClicks(gridSearch, QStringLiteral("3*"));
    press(Qt::Key_Return);
    EXPECT_EQ(pos().cartItems().first().quantity, 3);
    EXPECT_TRUE(gridSearch->text().isEmpty());

    QTest::keyClicks(gridSearch, QStringLiteral("0*basmati"));
    press(Qt::Key_Return);
    EXPECT_EQ(snack(), PosCatalogDesktopTable::countTooSmallMessage);
    EXPECT_EQ(pos().cartItems().first().quantity, 3);
}

// The chooser has the keyboard as it opens: ↓ and Enter add the second batch, no Tab first; a typed
// count goes along.
TEST_F(PosPageTest, BatchChooserTakesArrowsAndEnterAtOnce) {
    open(1280);
    QTest::keyClicks(&search(), QStringLiteral("milk"));
    press(Qt::Key_Return);
    auto* chooser = qobject_cast<PosBatchSelectorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitFor([chooser] { return chooser->list()->hasFocus(); }));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_EQ(pos().cartItems().first().batch.batchNumber, QStringLiteral("M-LATE"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    focusSearch();
    search().clear();
    QTest::keyClicks(&search(), QStringLiteral("4*milk"));
    press(Qt::Key_Return);
    chooser = qobject_cast<PosBatchSelectorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitFor([chooser] { return chooser->list()->hasFocus(); }));
    press(Qt::Key_Return);
    ASSERT_EQ(pos().cartItems().size(), 2);
    EXPECT_EQ(pos().cartItems().at(1).batch.batchNumber, QStringLiteral("M-EARLY"));
    EXPECT_EQ(pos().cartItems().at(1).quantity, 4);
}

// Tab in the batch chooser walks every batch's Add to Cart in reading order, then Close, and comes back
// to the cards; the chosen look (the tinted card) goes with the card the keys stand on, in both themes.
TEST_F(PosPageTest, BatchChooserTabsOverEachAddToCartAndTheChosenLookFollowsTheKeys) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(theme.toStdString());
        open(1366, 768);
        QTest::keyClicks(&search(), QStringLiteral("milk"));
        press(Qt::Key_Return);
        auto* chooser = qobject_cast<PosBatchSelectorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        QListView* list = chooser->list();
        ASSERT_TRUE(waitFor([list] { return list->hasFocus(); }));
        QStringList stops;
        for (int i = 0; i < 5; ++i) {
            press(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            const QString batch = list->currentIndex().data(PosBatchListModel::TitleRole).toString();
            stops << (focus == chooser->closeButton()             ? QStringLiteral("Close")
                      : focus == list                             ? QStringLiteral("cards")
                      : RowActionButtons::actionIndex(focus) == 0 ? QStringLiteral("Add ") + batch
                                                                  : QStringLiteral("?"));
            if (i == 1)
                shoot(*chooser, QStringLiteral("pos_batch_chooser_tab_") + theme);
        }
        EXPECT_EQ(stops.join(QStringLiteral(" > ")).toStdString(),
                  "Add Batch: M-EARLY > Add Batch: M-LATE > Add Batch: B-Toned Milk 500ml > Close > cards");

        // ↓ from the first card: the second wears the chosen look, the first (the FEFO one) a plain card's.
        press(Qt::Key_Home);
        press(Qt::Key_Down);
        ASSERT_EQ(list->currentIndex().row(), 1);
        settle();
        const QImage cards = list->viewport()->grab().toImage();
        const auto fill = [&](int row) {
            const QRect card = list->visualRect(list->model()->index(row, 0));
            return cards.pixelColor(QPoint(card.left() + 6, card.center().y()) * cards.devicePixelRatio());
        };
        EXPECT_NE(fill(1), fill(0)) << "the card the keys stand on looks like the others";
        EXPECT_EQ(fill(0), fill(2)) << "the FEFO card still looks chosen";
        shoot(*chooser, QStringLiteral("pos_batch_chooser_down_") + theme);

        // On Close the keys stand on no card: none wears the chosen look.
        for (int i = 0; i < 4 && QApplication::focusWidget() != chooser->closeButton(); ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), chooser->closeButton());
        settle();
        const QImage onClose = list->viewport()->grab().toImage();
        const auto fillOnClose = [&](int row) {
            const QRect card = list->visualRect(list->model()->index(row, 0));
            return onClose.pixelColor(QPoint(card.left() + 6, card.center().y()) *
                                      onClose.devicePixelRatio());
        };
        EXPECT_EQ(fillOnClose(1), fillOnClose(0)) << "the card left behind still looks chosen";
        EXPECT_EQ(fillOnClose(2), fillOnClose(0));
        closeDialogs();
        page.reset();
    }
}

// The customer is found by typing among all live customers of the store, those added after the screen
// was built too, whatever the customers screen is filtered to; a recalled bill shows its customer.
TEST_F(PosPageTest, CustomerPickerSearchesEveryLiveCustomerAndARecalledBillShowsItsOwn) {
    open(1280);
    const Customer zubin = PosTestData::addCustomer(QStringLiteral("Zubin Stores"), QStringLiteral("27"));
    const Customer gone = PosTestData::addCustomer(QStringLiteral("Zubeida Closed"), QStringLiteral("27"));
    CustomerRepository().deactivate(*gone.id);
    registry->get<CustomerProvider>().setSearchQuery(QStringLiteral("matches nobody"));
    pos().addToCart(rice, rice.batches.first());
    settle();

    PickerField* customer = cart().customerChoice();
    customer->setFocus();
    QTest::keyClicks(customer, QStringLiteral("zub"));
    ASSERT_TRUE(customer->popup()->isVisible());
    EXPECT_EQ(customer->matchCount(), 1) << "only the live one";
    press(Qt::Key_Return);
    ASSERT_TRUE(pos().selectedCustomer().has_value());
    EXPECT_EQ(pos().selectedCustomer()->id, zubin.id);

    // Parked with Zubin, a walk-in bill meanwhile, then Zubin's bill back: the field names Zubin.
    focusSearch();
    press(Qt::Key_F8);
    EXPECT_TRUE(pos().cartItems().isEmpty());
    EXPECT_TRUE(customer->text().isEmpty());
    pos().addToCart(milk, early);
    press(Qt::Key_F8);
    ASSERT_EQ(pos().heldSales().size(), 2);
    press(Qt::Key_F7);
    ASSERT_TRUE(waitFor(
        [] { return QApplication::focusWidget() && qobject_cast<QListView*>(QApplication::focusWidget()); }));
    press(Qt::Key_Return);
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_EQ(pos().cartItems().first().product.id, rice.id);
    EXPECT_EQ(pos().selectedCustomer()->id, zubin.id);
    EXPECT_TRUE(customer->text().startsWith(QStringLiteral("Zubin Stores")))
        << customer->text().toStdString();
}

// Hold and recall have keys of their own, shown in the tooltips and following the user's binding like
// the checkout button's hint; the held bills answer ↓, Enter and Delete; "Clear Cart" takes Enter.
TEST_F(PosPageTest, HoldRecallAndClearByKeysWithTheirHintsShown) {
    open(1280);
    pos().addToCart(rice, rice.batches.first());
    settle();
    EXPECT_EQ(cart().holdButton()->toolTip(), QStringLiteral("Hold Sale (F8)"));
    EXPECT_EQ(cart().heldButton()->toolTip(), QStringLiteral("Recall a held sale (F7)"));
    search().setFocus();
    press(Qt::Key_F8);
    EXPECT_EQ(snack(), QStringLiteral("Sale put on hold"));
    pos().addToCart(milk, early);
    press(Qt::Key_F8);
    ASSERT_EQ(pos().heldSales().size(), 2);

    press(Qt::Key_F7);
    auto* held = qobject_cast<PosHeldSalesDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(waitFor([held] { return held->list()->hasFocus(); }));
    // The bill Enter, Delete and ↓ act on wears the focus ring, and the ring goes with ↓.
    const auto ringed = [held](int row) {
        QListView* list = held->list();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QImage shot = list->viewport()->grab().toImage();
        return shot.pixelColor(rect.left() + 1, rect.center().y()) == AppTheme::current().focusRingColor();
    };
    EXPECT_TRUE(ringed(0));
    EXPECT_FALSE(ringed(1));
    press(Qt::Key_Down);
    EXPECT_FALSE(ringed(0));
    EXPECT_TRUE(ringed(1));
    shoot(*held, QStringLiteral("pos_held_sales_current_ring"));
    press(Qt::Key_Up);
    // The current bill's Resume and Discard are stops of their own after the list, named.
    press(Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), QStringLiteral("Resume"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), QStringLiteral("Discard"));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(held->list()->hasFocus());
    press(Qt::Key_Delete);
    EXPECT_EQ(pos().heldSales().size(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), held);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_EQ(pos().cartItems().first().product.id, milk.id) << "the first one was discarded";

    // New bindings show at once, on the button and in the tooltips, and the old keys no longer act.
    ShortcutProvider& shortcuts = registry->get<ShortcutProvider>();
    ASSERT_TRUE(shortcuts.updateShortcut(QStringLiteral("action_checkout"), QStringLiteral("P"),
                                         {QStringLiteral("Alt")}));
    ASSERT_TRUE(shortcuts.updateShortcut(QStringLiteral("action_hold_sale"), QStringLiteral("H"),
                                         {QStringLiteral("Control"), QStringLiteral("Shift")}));
    settle();
    EXPECT_EQ(cart().checkoutButton()->text(), QStringLiteral("Complete Sale (Alt+P)"));
    EXPECT_EQ(cart().holdButton()->toolTip(), QStringLiteral("Hold Sale (Ctrl+Shift+H)"));
    focusSearch();
    press(Qt::Key_F8);
    EXPECT_EQ(pos().cartItems().size(), 1);
    press(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(pos().cartItems().isEmpty());
    EXPECT_EQ(pos().heldSales().size(), 1);

    // "Clear Cart" asks; Enter answers with its default, which clears.
    pos().addToCart(rice, rice.batches.first());
    pos().addToCart(milk, early);
    QTest::mouseClick(cart().clearButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(waitFor([] { return QApplication::focusWidget() != nullptr; }));
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(pos().cartItems().isEmpty());
}

// More handed over than the bill is change to give back, not a silent cap; a minus sign in the paid
// field is refused with a message and the bill keeps its paid amount (−50 never became 50).
TEST_F(PosPageTest, PaidAboveTheBillShowsTheChangeAndAMinusIsRefused) {
    open(1280);
    pos().addToCart(rice, rice.batches.first()); // 400 + 5 %: 420
    settle();
    NumberField* paid = cart().paidField();
    paid->setFocus();
    paid->selectAll();
    QTest::keyClicks(paid, QStringLiteral("500"));
    EXPECT_TRUE(cart().changeBox()->isVisible());
    EXPECT_EQ(cart().changeBox()->textLabel()->text(), QStringLiteral("₹ 80.00"));
    EXPECT_EQ(pos().paidAmount(), 420.0);
    EXPECT_FALSE(pos().isPartialPayment());
    press(Qt::Key_Tab);
    EXPECT_EQ(paid->text(), QStringLiteral("500.00")) << "what was handed over stays in the field";
    EXPECT_TRUE(cart().changeBox()->isVisible());
    EXPECT_FALSE(cart().dueBox()->isVisible());

    // A second line makes the bill 840: 500 no longer covers it, so it is a part payment.
    pos().addToCart(rice, rice.batches.first());
    settle();
    EXPECT_FALSE(cart().changeBox()->isVisible());

    pos().clearCart();
    pos().addToCart(rice, rice.batches.first());
    settle();
    paid->setFocus();
    paid->selectAll();
    QTest::keyClicks(paid, QStringLiteral("-50"));
    EXPECT_EQ(paid->text(), QStringLiteral("-50"));
    EXPECT_EQ(cart().paidNote()->text(),
              QStringLiteral("The amount cannot be negative: remove the minus sign."));
    EXPECT_EQ(pos().paidAmount(), 420.0);
    EXPECT_FALSE(pos().isPartialPayment());
    EXPECT_FALSE(cart().changeBox()->isVisible());

    // The change is given, not recorded: the sale is paid in full.
    paid->selectAll();
    QTest::keyClicks(paid, QStringLiteral("1000"));
    search().setFocus();
    press(Qt::Key_F12);
    ASSERT_EQ(count(QStringLiteral("sales")), 1);
    const RowMap sale = PosTestData::rows(QStringLiteral("sales"), {"paid_amount", "due_amount"}).first();
    EXPECT_EQ(sale.value("paid_amount").real(), 420.0);
    EXPECT_EQ(sale.value("due_amount").real(), 0.0);
}

// A discount above the bill is refused under the field as it is typed: the totals and the paid
// amount stay at the last discount the bill could take, and the bill cannot be checked out until the
// discount is mended.
TEST_F(PosPageTest, DiscountAboveTheBillIsRefusedAtOnceAndBlocksTheCheckout) {
    open(1280);
    pos().addToCart(rice, rice.batches.first()); // 400 + 5 %
    settle();
    NumberField* discount = cart().discountField();
    discount->setFocus();
    QTest::keyClicks(discount, QStringLiteral("50"));
    settle();
    // 350 + 17.50 = 367.50, rounded to 368.
    EXPECT_EQ(cart().netTotal()->text(), QStringLiteral("₹ 368.00"));
    EXPECT_FALSE(cart().discountProblem()->isVisible());

    QTest::keyClick(discount, Qt::Key_0);
    settle();
    EXPECT_EQ(discount->text(), QStringLiteral("500"));
    EXPECT_TRUE(cart().discountProblem()->isVisible());
    EXPECT_EQ(cart().discountProblem()->text(),
              QStringLiteral("The discount cannot exceed the bill's value of ₹ 400.00."));
    EXPECT_EQ(cart().netTotal()->text(), QStringLiteral("₹ 368.00"));
    EXPECT_EQ(pos().taxableTotal(), 350.0);
    EXPECT_EQ(pos().paidAmount(), 368.0);
    EXPECT_FALSE(cart().checkoutButton()->isEnabled());
    shoot(*page, QStringLiteral("pos_discount_above_bill"));
    press(Qt::Key_F12);
    EXPECT_EQ(count(QStringLiteral("sales")), 0);

    QTest::keyClick(discount, Qt::Key_Backspace);
    settle();
    EXPECT_FALSE(cart().discountProblem()->isVisible());
    EXPECT_TRUE(cart().checkoutButton()->isEnabled());
    press(Qt::Key_F12);
    ASSERT_EQ(count(QStringLiteral("sales")), 1);
    const RowMap sale =
        PosTestData::rows(QStringLiteral("sales"), {"taxable_amount", "total_amount", "paid_amount"}).first();
    EXPECT_EQ(sale.value("taxable_amount").real(), 350.0);
    EXPECT_EQ(sale.value("total_amount").real(), 368.0);
    EXPECT_EQ(sale.value("paid_amount").real(), 368.0);
}

// The narrow layout shows the cart only on its tab, also after the window narrowed with lines in the
// cart; widening keeps what the cashier typed in the search, and the list stays narrowed by it.
TEST_F(PosPageTest, NarrowWindowNeverDrawsTheCartOverTheCardsAndWideningKeepsTheSearch) {
    pos().addToCart(rice, rice.batches.first());
    open(1280);
    page->resize(700, 760);
    settle();
    ASSERT_FALSE(page->isWide());
    EXPECT_EQ(page->tabs()->currentIndex(), 0);
    EXPECT_TRUE(page->catalogGrid()->isVisible());
    EXPECT_FALSE(cart().isVisible());
    shoot(*page, QStringLiteral("pos_narrow_after_resize_light"));

    SearchField* gridSearch = page->catalogGrid()->searchField();
    gridSearch->setFocus();
    QTest::keyClicks(gridSearch, QStringLiteral("basmati"));
    settle();
    EXPECT_EQ(products().tableModel()->rowCount(), 1);
    page->resize(1280, 760);
    settle();
    ASSERT_TRUE(page->isWide());
    EXPECT_EQ(search().text(), QStringLiteral("basmati"));
    EXPECT_EQ(products().tableModel()->rowCount(), 1);
    EXPECT_TRUE(search().hasFocus());
    press(Qt::Key_Return);
    EXPECT_EQ(pos().cartItems().first().quantity, 2);

    page->resize(700, 760);
    settle();
    EXPECT_EQ(gridSearch->text(), QStringLiteral("basmati"));
    EXPECT_FALSE(cart().isVisible());
}

// Tab follows the cashier's road, the cart's own buttons and the current line's − + × included, and
// goes round to the search after its last stop; Shift+Tab walks it back and stays at the search, never
// landing on Complete Sale. A stop the bill does not show (no lines yet, no hold or clear without them, no
// held bills, no paid field on credit, no Complete Sale without a line) is passed over.
TEST_F(PosPageTest, TabWalksTheCashiersRoadAndShiftTabWalksItBack) {
    open(1280);
    const QHash<const QWidget*, QString> names{{&search(), "search"},
                                               {page->catalogTable()->table(), "catalogue"},
                                               {cart().heldButton(), "held"},
                                               {cart().holdButton(), "hold"},
                                               {cart().clearButton(), "clear"},
                                               {cart().customerChoice(), "customer"},
                                               {cart().lines(), "lines"},
                                               {cart().paymentChoice(), "payment"},
                                               {cart().discountField(), "discount"},
                                               {cart().paidField(), "paid"},
                                               {cart().fullPaidButton(), "full paid"},
                                               {cart().checkoutButton(), "complete"}};
    // A line's own buttons go by their names: "−", "+" and "×".
    const QHash<QString, QString> lineButtons{
        {"Decrease quantity (−)", "−"}, {"Increase quantity (+)", "+"}, {"Remove line (Delete)", "×"}};
    const auto focused = [&names, &lineButtons] {
        const QWidget* widget = QApplication::focusWidget();
        if (widget && lineButtons.contains(widget->accessibleName()))
            return lineButtons.value(widget->accessibleName());
        return widget ? names.value(widget, QString::fromLatin1(widget->metaObject()->className()))
                      : QStringLiteral("nothing");
    };
    struct Case {
        const char* bill;
        std::function<void()> change;
        QStringList road;
    };
    const QList<Case> cases{
        {"empty cart",
         [] {},
         {"search", "catalogue", "customer", "payment", "discount", "paid", "full paid"}},
        {"one line, cash",
         [this] { pos().addToCart(rice, rice.batches.first()); },
         {"search", "catalogue", "hold", "clear", "customer", "lines", "−", "+", "×", "payment", "discount",
          "paid", "full paid", "complete"}},
        {"on credit",
         [this] { pos().setPaymentMethod(QStringLiteral("credit")); },
         {"search", "catalogue", "hold", "clear", "customer", "lines", "−", "+", "×", "payment", "discount",
          "complete"}},
        {"a bill held beside it",
         [this] {
             pos().addToCart(milk, early);
             ASSERT_TRUE(pos().holdCurrentSale());
             pos().addToCart(rice, rice.batches.first());
         },
         {"search", "catalogue", "held", "hold", "clear", "customer", "lines", "−", "+", "×", "payment",
          "discount", "paid", "full paid", "complete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bill);
        c.change();
        settle();
        focusSearch();
        QStringList forward{focused()};
        for (qsizetype i = 0; i < c.road.size(); ++i) {
            press(Qt::Key_Tab);
            forward << focused();
        }
        EXPECT_EQ(forward, c.road + QStringList{"search"});

        for (qsizetype i = 1; i < c.road.size(); ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(focused(), c.road.last());
        // Back, stop by stop: a line's buttons are reached from the lines, not on the way back.
        QStringList stops;
        for (const QString& stop : c.road)
            if (!lineButtons.values().contains(stop))
                stops << stop;
        QStringList back{focused()};
        for (qsizetype i = 0; i < stops.size(); ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            back << focused();
        }
        QStringList expected(stops.crbegin(), stops.crend());
        expected << QStringLiteral("search");
        EXPECT_EQ(back, expected);
    }

    // Tabbed into, the catalogue takes ↓ and adds its current row on Enter; the search has the
    // keyboard again for the next product.
    pos().clearCart();
    settle();
    focusSearch();
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), QStringLiteral("catalogue"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    const int row = page->catalogTable()->highlightedRow();
    ASSERT_GE(row, 0);
    const Product chosen = products().tableModel()->productAt(row);
    press(Qt::Key_Return);
    if (chosen.batches.size() > 1) // the batch chooser opened: take its first batch
        press(Qt::Key_Return);
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_EQ(pos().cartItems().first().product.id, chosen.id);
    EXPECT_TRUE(waitFor([this] { return search().hasFocus(); }));
}

// The customer command reaches the customer choice from anywhere on the screen, with the chosen name
// selected so typing searches afresh; its key is the user's, shown in the field's tooltip, and on a
// narrow window it brings the cart's tab forward.
TEST_F(PosPageTest, CustomerKeyMovesToTheCustomerChoiceAndFollowsItsBinding) {
    open(1280);
    PickerField* customer = cart().customerChoice();
    EXPECT_TRUE(customer->toolTip().endsWith(QStringLiteral("• F6 comes here")))
        << customer->toolTip().toStdString();
    focusSearch();
    press(Qt::Key_F6);
    ASSERT_TRUE(customer->hasFocus());
    QTest::keyClicks(customer, QStringLiteral("asha"));
    ASSERT_TRUE(customer->popup()->isVisible());
    press(Qt::Key_Return);
    ASSERT_TRUE(pos().selectedCustomer().has_value());
    EXPECT_EQ(pos().selectedCustomer()->id, asha.id);
    // The offscreen platform leaves the window inactive after a popup; active again, the focus is on
    // the road's next stop (no lines yet: the payment mode), not back in the customer.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), cart().paymentChoice());

    // From the cart lines too, and the customer's name is replaced by what is typed next.
    pos().addToCart(rice, rice.batches.first());
    settle();
    cart().lines()->setFocus();
    press(Qt::Key_F6);
    ASSERT_TRUE(customer->hasFocus());
    EXPECT_EQ(customer->selectedText(), customer->text());

    ShortcutProvider& shortcuts = registry->get<ShortcutProvider>();
    ASSERT_TRUE(shortcuts.updateShortcut(QStringLiteral("action_focus_customer"), QStringLiteral("K"),
                                         {QStringLiteral("Control")}));
    settle();
    EXPECT_TRUE(customer->toolTip().endsWith(QStringLiteral("• Ctrl+K comes here")));
    focusSearch();
    press(Qt::Key_F6);
    EXPECT_TRUE(search().hasFocus()) << "the old key no longer moves";
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(customer->hasFocus());

    page->resize(600, 760);
    settle();
    page->tabs()->setCurrentIndex(0);
    settle();
    page->catalogGrid()->searchField()->setFocus();
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(page->tabs()->currentIndex(), 1);
    EXPECT_TRUE(waitFor([customer] { return customer->hasFocus(); }));
}

// After every dialog of the screen the keyboard is back in the catalogue search, whatever opened the
// dialog and however it ended, so the next bill is typed at once: the receipt (opened by the checkout
// button, which the sale disables, or by Ctrl+Enter in the paid field), the batch chooser, the held
// bills (opened by their button) and the question before clearing the cart (answered or not).
TEST_F(PosPageTest, EveryDialogGivesTheKeyboardBackToTheSearch) {
    open(1280);
    const struct {
        const char* dialog;
        std::function<void()> openIt;
        int endKey;
    } cases[] = {
        {"receipt, from the focused checkout button",
         [&] {
             pos().addToCart(rice, rice.batches.first());
             settle();
             cart().checkoutButton()->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Space);
         },
         Qt::Key_Escape},
        {"receipt, Ctrl+Enter in the paid field",
         [&] {
             pos().addToCart(rice, rice.batches.first());
             settle();
             cart().paidField()->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Return, Qt::ControlModifier);
         },
         Qt::Key_Escape},
        {"batch chooser, from the search",
         [&] {
             QTest::keyClicks(&search(), QStringLiteral("milk"));
             press(Qt::Key_Return);
         },
         Qt::Key_Return},
        {"held bills, from their button",
         [&] {
             pos().addToCart(oil, oil.batches.first());
             ASSERT_TRUE(pos().holdCurrentSale());
             settle();
             cart().heldButton()->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Space);
         },
         Qt::Key_Return},
        {"clear the cart, answered",
         [&] {
             pos().addToCart(rice, rice.batches.first());
             settle();
             cart().clearButton()->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Space);
         },
         Qt::Key_Return},
        {"clear the cart, not answered",
         [&] {
             pos().addToCart(rice, rice.batches.first());
             settle();
             cart().clearButton()->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Space);
         },
         Qt::Key_Escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        c.openIt();
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(waitFor([dialog] {
            return QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget());
        }));
        press(c.endKey);
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        // The offscreen platform does not give the window back its activation as a desktop does.
        page->activateWindow();
        EXPECT_TRUE(waitFor([this] { return search().hasFocus(); }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
        search().clear();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("toor"));
        EXPECT_EQ(search().text(), QStringLiteral("toor")) << "the next bill's typing went elsewhere";
        search().clear();
        settle();
    }
}

// Two bills by keys alone, the second typed as soon as the first receipt closes: the search the
// first bill used is gone, so the name typed next is the whole search and Enter adds that product.
TEST_F(PosPageTest, TheNextBillIsTypedIntoAnEmptySearchAfterTheReceipt) {
    open(1280);
    const int salesBefore = count(QStringLiteral("sales"));
    const int wholeCatalogue = products().tableModel()->rowCount();
    const QString typed = QStringLiteral("basmati");
    for (int bill = 1; bill <= 2; ++bill) {
        SCOPED_TRACE(bill);
        focusSearch();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        settle();
        EXPECT_EQ(search().text(), typed) << "the last bill's search was still in the field";
        press(Qt::Key_Return);
        ASSERT_EQ(pos().cartItems().size(), 1u);
        EXPECT_EQ(pos().cartItems().first().product.id, rice.id);
        press(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_NE(qobject_cast<ReceiptDialog*>(QApplication::activeModalWidget()), nullptr);
        press(Qt::Key_Escape);
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(search().text().isEmpty());
        EXPECT_EQ(products().tableModel()->rowCount(), wholeCatalogue) << "the catalogue stayed narrowed";
    }
    EXPECT_EQ(count(QStringLiteral("sales")), salesBefore + 2);
}

// Tab from the customer reaches the cart lines, where + − and Delete act on the current line: the
// current line then wears the focus ring, in both themes (its usual outline looked the same with the
// focus or without it).
TEST_F(PosPageTest, TheCartLinesShowTheFocusRingWhenTabReachesThem) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(theme.toStdString());
        open(1280);
        pos().addToCart(rice, rice.batches.first());
        settle();
        cart().customerChoice()->setFocus(Qt::TabFocusReason);
        settle();
        expectTabRings(cart().lines(), QStringLiteral("pos_cart_lines_") + theme);
        pos().clearCart();
        page.reset();
    }
}

namespace {
// Two more products found by their name or, as a scanner reads them, by the digits of their code.
class PosBillAfterBillTest : public PosPageTest {
protected:
    void SetUp() override {
        PosPageTest::SetUp();
        biscuit = scannable(QStringLiteral("8901063092112"), QStringLiteral("Glucose Biscuit 100g"), 24);
        dal = scannable(QStringLiteral("8906002310157"), QStringLiteral("Toor Dal 1kg"), 140);
    }
    Product scannable(const QString& code, const QString& name, double price) {
        clock.advanceMs(1);
        NewProduct draft = CatalogueFixture::draft(code);
        draft.name = name;
        draft.sellingPrice = price;
        draft.gstRate = 5;
        return CatalogueFixture::create(draft);
    }
    // Types into whatever has the keyboard, as the cashier or the scanner does, then Enter. The text
    // typed must be the whole search, and the list filtered by what the field shows.
    void typeAndEnter(const QString& typed) {
        QTest::keyClicks(QApplication::focusWidget(), typed);
        settle();
        EXPECT_EQ(search().text(), typed) << "the last search was still in the field";
        EXPECT_EQ(products().searchQuery(), search().text());
        press(Qt::Key_Return);
        EXPECT_EQ(products().searchQuery(), search().text());
    }
    // The window active again after a dialog (the offscreen platform does not give it back by
    // itself); the focus is where the program left it.
    void windowBack() {
        page->activateWindow();
        EXPECT_TRUE(waitFor([this] { return page->isActiveWindow() && QApplication::focusWidget(); }));
        settle();
    }
    QStringList lines() {
        QStringList names;
        for (const PosCartItem& item : pos().cartItems())
            names << item.product.name + QStringLiteral(" x") + QString::number(item.quantity);
        return names;
    }
    void tabTo(QWidget* target) {
        for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), target);
    }

    Product biscuit;
    Product dal;
};
} // namespace

// Product after product by Enter, typed or scanned (a scanner types the code's digits and Enter), and
// again after a text or code that found nothing, after Hold, Recall, Clear Cart and the last line deleted:
// what is typed next is the whole next search, so each Enter adds the product just typed, with no clearing by
// hand.
TEST_F(PosBillAfterBillTest, EachProductTypedOrScannedAfterAnAddOrABillChangeIsTheWholeNextSearch) {
    open(1280);
    const struct {
        const char* road;
        std::function<void()> steps;
        QStringList cart;
        int held;
    } cases[] = {
        {"typed names",
         [&] {
             typeAndEnter(QStringLiteral("basmati"));
             typeAndEnter(QStringLiteral("biscuit"));
             typeAndEnter(QStringLiteral("basmati"));
         },
         {"Basmati Rice 5kg x2", "Glucose Biscuit 100g x1"},
         0},
        {"a batch chosen between",
         [&] {
             typeAndEnter(QStringLiteral("milk"));
             ASSERT_NE(qobject_cast<PosBatchSelectorDialog*>(QApplication::activeModalWidget()), nullptr);
             press(Qt::Key_Return); // the earliest batch
             ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
             windowBack();
             typeAndEnter(QStringLiteral("biscuit"));
         },
         {"Toned Milk 500ml x1", "Glucose Biscuit 100g x1"},
         0},
        {"scanned codes",
         [&] {
             typeAndEnter(QStringLiteral("8901063092112"));
             typeAndEnter(QStringLiteral("8906002310157"));
             typeAndEnter(QStringLiteral("8901063092112"));
         },
         {"Glucose Biscuit 100g x2", "Toor Dal 1kg x1"},
         0},
        {"a held Enter",
         [&] {
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("biscuit"));
             settle();
             holdKey(Qt::Key_Return);
             settle();
             typeAndEnter(QStringLiteral("toor"));
         },
         {"Glucose Biscuit 100g x1", "Toor Dal 1kg x1"},
         0},
        {"after a name that finds nothing",
         [&] {
             typeAndEnter(QStringLiteral("zzz"));
             ASSERT_TRUE(pos().cartItems().isEmpty());
             typeAndEnter(QStringLiteral("biscuit"));
         },
         {"Glucose Biscuit 100g x1"},
         0},
        {"after a code that finds nothing",
         [&] {
             typeAndEnter(QStringLiteral("8900000000007"));
             ASSERT_TRUE(pos().cartItems().isEmpty());
             typeAndEnter(QStringLiteral("8906002310157"));
         },
         {"Toor Dal 1kg x1"},
         0},
        {"after Hold (F8)",
         [&] {
             typeAndEnter(QStringLiteral("biscuit"));
             press(Qt::Key_F8);
             typeAndEnter(QStringLiteral("toor"));
         },
         {"Toor Dal 1kg x1"},
         1},
        {"after Recall (F7), holding the bill in the cart first",
         [&] {
             pos().addToCart(dal, dal.batches.first());
             ASSERT_TRUE(pos().holdCurrentSale());
             typeAndEnter(QStringLiteral("basmati"));
             press(Qt::Key_F7);
             ASSERT_NE(qobject_cast<PosHeldSalesDialog*>(QApplication::activeModalWidget()), nullptr);
             press(Qt::Key_Return); // resume the chosen bill
             ASSERT_NE(qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget()), nullptr);
             press(Qt::Key_Return); // "Hold and Resume"
             ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
             windowBack();
             typeAndEnter(QStringLiteral("biscuit"));
         },
         {"Toor Dal 1kg x1", "Glucose Biscuit 100g x1"},
         1},
        {"after Clear Cart, reached by Tab",
         [&] {
             typeAndEnter(QStringLiteral("biscuit"));
             tabTo(cart().clearButton());
             press(Qt::Key_Space);
             ASSERT_NE(qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget()), nullptr);
             press(Qt::Key_Return);
             ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
             windowBack();
             typeAndEnter(QStringLiteral("toor"));
         },
         {"Toor Dal 1kg x1"},
         0},
        {"after Clear Cart cancelled by Escape",
         [&] {
             typeAndEnter(QStringLiteral("biscuit"));
             tabTo(cart().clearButton());
             press(Qt::Key_Space);
             ASSERT_NE(qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget()), nullptr);
             press(Qt::Key_Escape);
             ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
             windowBack();
             typeAndEnter(QStringLiteral("toor"));
         },
         {"Glucose Biscuit 100g x1", "Toor Dal 1kg x1"},
         0},
        {"after Clear Cart cancelled by its button",
         [&] {
             typeAndEnter(QStringLiteral("biscuit"));
             tabTo(cart().clearButton());
             press(Qt::Key_Space);
             auto* question = qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget());
             ASSERT_NE(question, nullptr);
             press(Qt::Key_Backtab); // from Clear Cart to Cancel
             ASSERT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget())->text(),
                       QStringLiteral("Cancel"));
             press(Qt::Key_Space);
             ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
             windowBack();
             typeAndEnter(QStringLiteral("toor"));
         },
         {"Glucose Biscuit 100g x1", "Toor Dal 1kg x1"},
         0},
        {"after Delete took the last line",
         [&] {
             typeAndEnter(QStringLiteral("biscuit"));
             tabTo(cart().lines());
             press(Qt::Key_Delete);
             ASSERT_TRUE(pos().cartItems().isEmpty());
             EXPECT_TRUE(search().hasFocus()) << "the keyboard was left on nothing";
             typeAndEnter(QStringLiteral("toor"));
         },
         {"Toor Dal 1kg x1"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        c.steps();
        EXPECT_EQ(lines(), c.cart);
        EXPECT_EQ(pos().heldSales().size(), c.held);
        EXPECT_TRUE(search().hasFocus());
        EXPECT_EQ(search().selectedText(), search().text()) << "the next product would be typed after it";
        closeDialogs();
        pos().clearCart();
        while (!pos().heldSales().isEmpty())
            pos().deleteHeldSale(0);
        search().clearAction()->trigger();
        focusSearch();
    }
}

// A scanner reads a product with two batches again while its batch chooser is open: each scan counts
// one more unit for the batch chosen, whichever control of the chooser has the keyboard; a code of
// another product is said and adds nothing. The batch chosen then gets every unit scanned.
TEST_F(PosBillAfterBillTest, ScansIntoTheBatchChooserCountOneMoreUnitEachAndAnotherCodeIsSaid) {
    const QString code = QStringLiteral("8901063092112");
    CatalogueFixture::addBatch(biscuit, QStringLiteral("GB-EARLY"), 5, QStringLiteral("2026-03-01"));
    products().loadProducts();
    settle();
    open(1280);
    typeAndEnter(code);
    auto* chooser = qobject_cast<PosBatchSelectorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitFor([chooser] { return chooser->list()->hasFocus(); }));
    const auto scan = [](const QString& digits) {
        QTest::keyClicks(QApplication::focusWidget(), digits);
        press(Qt::Key_Return);
    };

    // Typed without Enter, it shows; Esc drops it and leaves the chooser open.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("89"));
    EXPECT_EQ(chooser->note().toStdString(), "Typed: 89 (Enter counts it, Esc drops it)");
    press(Qt::Key_Escape);
    ASSERT_EQ(QApplication::activeModalWidget(), chooser);
    EXPECT_EQ(chooser->note(), QString());

    scan(code);
    ASSERT_EQ(QApplication::activeModalWidget(), chooser) << "the second scan chose the batch";
    EXPECT_TRUE(pos().cartItems().isEmpty());
    EXPECT_EQ(chooser->quantity(), 2);
    EXPECT_EQ(chooser->note().toStdString(), "2 units of Glucose Biscuit 100g go to the batch you choose.");

    // On the first card's Add to Cart, as on the cards.
    press(Qt::Key_Tab);
    ASSERT_EQ(RowActionButtons::actionIndex(QApplication::focusWidget()), 0);
    scan(code);
    ASSERT_EQ(QApplication::activeModalWidget(), chooser);
    EXPECT_EQ(chooser->quantity(), 3);

    scan(QStringLiteral("8906002310157"));
    ASSERT_EQ(QApplication::activeModalWidget(), chooser);
    EXPECT_EQ(chooser->quantity(), 3);
    EXPECT_EQ(chooser->note().toStdString(),
              "“8906002310157” is not Glucose Biscuit 100g. Choose a batch here (or Close), then scan the "
              "other product again.");
    shoot(*chooser, QStringLiteral("pos_batch_chooser_other_scan_light"));
    EXPECT_TRUE(pos().cartItems().isEmpty());

    press(Qt::Key_Return); // the focused Add to Cart
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(lines(), QStringList{"Glucose Biscuit 100g x3"});
    ASSERT_EQ(pos().cartItems().size(), 1);
    EXPECT_EQ(pos().cartItems().first().batch.batchNumber, QStringLiteral("GB-EARLY"));
}

// Resuming a held bill while the cart holds another asks first: Cancel (Escape) loses nothing and
// leaves the held bills open, "Discard and Resume" drops the cart's bill, "Hold and Resume" parks it
// beside the others. After a resume the keyboard is back in the search.
TEST_F(PosBillAfterBillTest, ResumingOverAFullCartAsksAndCancelLosesNothing) {
    open(1280);
    const struct {
        const char* answer;
        const char* button; // none: Escape
        QStringList cart;
        QStringList held;
    } cases[] = {
        {"Cancel", nullptr, {"Glucose Biscuit 100g x1"}, {"Held #1"}},
        {"Discard and Resume", "Discard and Resume", {"Toor Dal 1kg x1"}, {}},
        // Labelled by the count of held bills, the one parked is "Held #2".
        {"Hold and Resume", "Hold and Resume", {"Toor Dal 1kg x1"}, {"Held #2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        pos().addToCart(dal, dal.batches.first());
        ASSERT_TRUE(pos().holdCurrentSale());
        focusSearch();
        typeAndEnter(QStringLiteral("biscuit"));
        press(Qt::Key_F7);
        auto* held = qobject_cast<PosHeldSalesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(held, nullptr);
        press(Qt::Key_Return);
        auto* question = qobject_cast<AppConfirmDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(question, nullptr) << "resumed without asking";
        EXPECT_EQ(lines(), QStringList{"Glucose Biscuit 100g x1"});
        shoot(*question, QStringLiteral("pos_resume_over_full_cart_light"));
        if (!c.button) {
            press(Qt::Key_Escape);
            EXPECT_EQ(QApplication::activeModalWidget(), held) << "the held bills stay open";
        } else {
            QPushButton* answer = nullptr;
            for (QPushButton* button : question->findChildren<QPushButton*>())
                if (button->text() == QString::fromUtf8(c.button))
                    answer = button;
            ASSERT_NE(answer, nullptr);
            answer->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Space);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            windowBack();
            EXPECT_TRUE(search().hasFocus());
        }
        EXPECT_EQ(lines(), c.cart);
        QStringList labels;
        QStringList heldLines;
        for (const HeldSale& sale : pos().heldSales()) {
            labels << sale.label;
            for (const PosCartItem& item : sale.lines)
                heldLines << item.product.name;
        }
        EXPECT_EQ(labels, c.held);
        if (c.held.size() == 1) {
            EXPECT_EQ(heldLines, QStringList{c.button ? "Glucose Biscuit 100g" : "Toor Dal 1kg"});
        }
        closeDialogs();
        pos().clearCart();
        while (!pos().heldSales().isEmpty())
            pos().deleteHeldSale(0);
        search().clearAction()->trigger();
    }
}

// Every button of the cart takes Tab in reading order and wears the focus ring, in both themes: the
// held bills, Hold Sale, Clear Cart, Full Paid and Complete Sale.
TEST_F(PosPageTest, TheCartsButtonsTakeTabAndShowTheFocusRing) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(theme.toStdString());
        open(1280);
        pos().addToCart(milk, early);
        ASSERT_TRUE(pos().holdCurrentSale());
        pos().addToCart(rice, rice.batches.first());
        settle();
        focusSearch();
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), page->catalogTable()->table());
        expectTabRings(cart().heldButton(), QStringLiteral("pos_held_button_") + theme);
        expectTabRings(cart().holdButton(), QStringLiteral("pos_hold_button_") + theme);
        expectTabRings(cart().clearButton(), QStringLiteral("pos_clear_button_") + theme);
        cart().paidField()->setFocus(Qt::TabFocusReason);
        settle();
        expectTabRings(cart().fullPaidButton(), QStringLiteral("pos_full_paid_button_") + theme);
        expectTabRings(cart().checkoutButton(), QStringLiteral("pos_checkout_button_") + theme);
        pos().clearCart();
        pos().deleteHeldSale(0);
        page.reset();
    }
}

// The narrow POS by keys alone: a name and Enter adds as on a wide window, with the name selected for
// the next one; Tab goes from the search over each tile's live button in reading order (the one
// without stock has none) and on to the way to the cart; Enter or Space presses the button as a click
// does, and each tile's button wears the ring.
TEST_F(PosBillAfterBillTest, NarrowCataloguesTilesTakeTabAndEnterOrSpaceAddsTheirProduct) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    open(600);
    ASSERT_FALSE(page->isWide());
    SearchField* gridSearch = page->catalogGrid()->searchField();
    gridSearch->setFocus();
    settle();
    QTest::keyClicks(gridSearch, QStringLiteral("basmati"));
    press(Qt::Key_Return);
    // A name that finds nothing gives way to the next one typed, as an added product does.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zzz"));
    settle();
    ASSERT_EQ(products().tableModel()->rowCount(), 0);
    press(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("toor"));
    settle();
    EXPECT_EQ(gridSearch->text(), QStringLiteral("toor"));
    holdKey(Qt::Key_Return); // adds once
    settle();
    EXPECT_EQ(lines(), (QStringList{"Basmati Rice 5kg x1", "Toor Dal 1kg x1"}));
    EXPECT_TRUE(gridSearch->hasFocus());
    gridSearch->clearAction()->trigger();
    settle();

    // In the catalogue's order, left to right; the oil has no stock, so its button takes no Tab.
    CardListView* grid = page->catalogGrid()->grid();
    ProductTableModel* model = products().tableModel();
    const auto productOfFocus = [model, grid]() -> QString {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !grid->viewport()->isAncestorOf(focus))
            return focus ? focus->objectName() : QStringLiteral("nothing");
        return model->productAt(grid->currentIndex().row()).name + QStringLiteral(": ") +
               focus->accessibleName();
    };
    QStringList tiles;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->productAt(row).id != oil.id)
            tiles << model->productAt(row).name + QStringLiteral(": ") +
                         PosProductCardDelegate::buttonLabel(model->productAt(row));
    ASSERT_EQ(tiles.size(), 4);
    ASSERT_EQ(tiles.last(), QStringLiteral("Basmati Rice 5kg: Add"));
    ASSERT_EQ(tiles.at(2), QStringLiteral("Toned Milk 500ml: Batches (3)"));
    QStringList road;
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Tab);
        road << productOfFocus();
    }
    EXPECT_EQ(road, tiles + QStringList{"pos_view_cart"});
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(productOfFocus(), QStringLiteral("Basmati Rice 5kg: Add"));
    press(Qt::Key_Return);
    press(Qt::Key_Space);
    EXPECT_EQ(lines(), (QStringList{"Basmati Rice 5kg x3", "Toor Dal 1kg x1"}));
    EXPECT_EQ(productOfFocus(), QStringLiteral("Basmati Rice 5kg: Add")) << "the button keeps the keyboard";
    shoot(*page, QStringLiteral("pos_narrow_tile_focus_light"));

    // The milk's button opens its batch chooser; Enter there adds the earliest batch.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(productOfFocus(), QStringLiteral("Toned Milk 500ml: Batches (3)"));
    press(Qt::Key_Space);
    ASSERT_NE(qobject_cast<PosBatchSelectorDialog*>(QApplication::activeModalWidget()), nullptr);
    press(Qt::Key_Return);
    EXPECT_EQ(lines(), (QStringList{"Basmati Rice 5kg x3", "Toor Dal 1kg x1", "Toned Milk 500ml x1"}));

    // Back from the first tile's button, the search.
    closeDialogs();
    page->activateWindow();
    gridSearch->setFocus();
    settle();
    press(Qt::Key_Tab);
    ASSERT_EQ(productOfFocus(), tiles.first());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(gridSearch->hasFocus());
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        settle();
        gridSearch->setFocus();
        settle();
        QTest::keyClick(gridSearch, Qt::Key_Tab);
        settle();
        QWidget* button = QApplication::focusWidget();
        ASSERT_TRUE(button && grid->viewport()->isAncestorOf(button));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        expectTabRings(button, mode == ThemeMode::dark ? QStringLiteral("pos_narrow_tile_button_dark")
                                                       : QStringLiteral("pos_narrow_tile_button_light"));
    }
}

// The current line's batch choice, −, + and × take Tab after the lines and wear the ring, in both
// themes; Enter or Space on one does what its click does, and when × takes the last line the search
// has the keyboard.
TEST_F(PosPageTest, TheCurrentLinesButtonsTakeTabAndActByEnterOrSpace) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(theme.toStdString());
        open(1280);
        // The milk as the catalogue holds it, with its three batches.
        ProductTableModel* model = products().tableModel();
        pos().addToCart(model->productAt(model->rowOfId(*milk.id)), early);
        settle();
        const auto button = [this](const char* name) -> QWidget* {
            for (QWidget* candidate : cart().lines()->viewport()->findChildren<QToolButton*>())
                if (candidate->isVisible() && candidate->accessibleName() == QString::fromUtf8(name))
                    return candidate;
            return nullptr;
        };
        cart().lines()->setFocus(Qt::TabFocusReason);
        settle();
        expectTabRings(button("Choose another batch (B)"), QStringLiteral("pos_line_batch_") + theme);
        expectTabRings(button("Decrease quantity (−)"), QStringLiteral("pos_line_minus_") + theme);
        expectTabRings(button("Increase quantity (+)"), QStringLiteral("pos_line_plus_") + theme);
        press(Qt::Key_Space);
        press(Qt::Key_Return);
        EXPECT_EQ(pos().cartItems().first().quantity, 3);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), button("Decrease quantity (−)"));
        press(Qt::Key_Space);
        EXPECT_EQ(pos().cartItems().first().quantity, 2);
        press(Qt::Key_Tab);
        expectTabRings(button("Remove line (Delete)"), QStringLiteral("pos_line_remove_") + theme);
        press(Qt::Key_Return);
        EXPECT_TRUE(pos().cartItems().isEmpty());
        EXPECT_TRUE(search().hasFocus()) << "the keyboard was left on nothing";
        page.reset();
    }
}

// A key that completes a sale, held on a busy machine where the window system flags only some of its
// repeats, completes it once, and its repeats press nothing in the receipt that opens: no PDF is
// saved, nothing is printed, the receipt stays open. A fresh Enter there acts as ever.
TEST_F(PosPageTest, AHeldCheckoutKeySellsOnceAndPressesNothingInTheReceipt) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    open(1280);
    // Any file dialog the keys open is counted and sent away, so a press that gets through is seen
    // instead of waiting for an answer.
    int fileDialogs = 0;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&fileDialogs] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                ++fileDialogs;
                dialog->reject();
            }
    });
    watch.start();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool onTheButton;
    } cases[] = {{"Enter on Complete Sale", Qt::Key_Return, Qt::NoModifier, true},
                 {"Ctrl+Enter in the search", Qt::Key_Return, Qt::ControlModifier, false},
                 {"F12 in the search", Qt::Key_F12, Qt::NoModifier, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileDialogs = 0;
        const int sales = count(QStringLiteral("sales"));
        ASSERT_TRUE(pos().addToCart(rice, rice.batches.first()));
        focusSearch();
        if (c.onTheButton)
            cart().checkoutButton()->setFocus(Qt::TabFocusReason);
        settle();

        holdKeyUnderLoad(c.key, 30, c.modifiers);
        settle();
        EXPECT_EQ(count(QStringLiteral("sales")), sales + 1);
        auto* receipt = qobject_cast<ReceiptDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(receipt, nullptr) << "the hold pressed a button of the receipt";
        EXPECT_EQ(fileDialogs, 0) << "the hold pressed Save as PDF";
        EXPECT_FALSE(QFile::exists(receipt->suggestedPdfPath()));
        EXPECT_EQ(SnackBar::current(receipt), nullptr);

        receipt->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(receipt));
        receipt->findChild<QPushButton*>(QStringLiteral("receipt_close"))->setFocus(Qt::TabFocusReason);
        tapKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a fresh Enter on Close closes the receipt";
        EXPECT_EQ(count(QStringLiteral("sales")), sales + 1);
        closeDialogs();
    }
}

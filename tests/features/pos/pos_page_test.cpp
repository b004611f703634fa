#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/shortcut_provider.h"
#include "core/theme/app_theme.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/dues/presentation/pages/dues_page.h"
#include "features/dues/presentation/providers/dues_provider.h"
#include "features/inventory/presentation/pages/inventory_page.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/ledger/presentation/pages/ledger_page.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "features/pos/presentation/dialogs/pos_batch_selector_dialog.h"
#include "features/pos/presentation/dialogs/receipt_dialog.h"
#include "features/pos/presentation/models/pos_batch_list_model.h"
#include "features/pos/presentation/pages/pos_page.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_batch_card_delegate.h"
#include "features/pos/presentation/widgets/pos_cart_item_tile.h"
#include "features/pos/presentation/widgets/pos_cart_panel.h"
#include "features/pos/presentation/widgets/pos_catalog_desktop_table.h"
#include "features/product/presentation/models/product_table_model.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/reports/presentation/pages/reports_page.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/settings/presentation/providers/settings_provider.h"
#include "navigation/state_holder_registry.h"
#include "pos_test_data.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {
class PosPageTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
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
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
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
    QComboBox* customer = cart().customerChoice();
    customer->setFocus();
    press(Qt::Key_Down);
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

/*
 * Drives a product list page with simulated clicks and keystrokes and checks what its model,
 * frame, header and dialogs then report. Tests put products in place through the catalogue
 * fixture, show the page at a chosen width, act on it and let it settle before reading results.
 * That order matters, because the page picks up catalogue changes when it is shown, not when it is
 * constructed. Rows are found by SKU, so expectations about a product do not depend on where it is
 * listed. The providers in the registry outlive a page, and some tests rely on this to leave state
 * behind for it.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/search_field.h"
#include "features/product/presentation/dialogs/batch_form_dialog.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"
#include "features/product/presentation/models/product_table_model.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/presentation/widgets/product_header.h"
#include "navigation/shell_fixture.h"
#include "support/catalogue_fixture.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {
using Model = ProductTableModel;

class ProductListPageTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        db = AppDatabase::instance().database();
    }
    void TearDown() override {
        // The theme is set on the whole application, and the screenshot test ends its loop in dark
        // mode. Resetting it here also covers a test that stopped early on a failed assertion, so
        // the next test in the process starts in light mode.
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }
    // Clicks the table action with this key on `row`.
    static void clickAction(ProductListPage& page, int row, int actionIndex) {
        // The action is chosen by its position among the delegate's rectangles, counted from 0:
        // the tests below use 1 to add a batch and 2 to deactivate.
        const QModelIndex index = page.model()->index(row, Model::ActionsColumn);
        // The cast is unchecked, so it holds only while the page installs a RowActionsDelegate on
        // this column.
        auto* delegate =
            static_cast<RowActionsDelegate*>(page.table()->itemDelegateForColumn(Model::ActionsColumn));
        // The actions are painted by the delegate and are not widgets, so there is no button to
        // click. Their rectangles are worked out from the cell's visual rectangle, which is in
        // viewport coordinates, hence the click goes to the viewport. The row has to be scrolled
        // into view for the click to land.
        const QList<QRect> rects = delegate->actionRects(page.table()->visualRect(index), index);
        // A failed assertion returns from this helper only; the calling test carries on without
        // the click having been made.
        ASSERT_GT(rects.size(), actionIndex);
        QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          rects.at(actionIndex).center());
        settle();
    }
    // Gives the display text of one cell, or a null string when the SKU is not listed, so a
    // missing row fails a comparison with expected text instead of reading an invalid row.
    QString cell(const ProductListPage& page, const QString& sku, int column) {
        const int row = rowOfSku(page, sku);
        return row < 0 ? QString() : page.model()->index(row, column).data().toString();
    }
    // Returns the first row with exactly this SKU, or -1 if there is none. Look the row up again
    // before each action, since saving or deactivating may change the rows.
    static int rowOfSku(const ProductListPage& page, const QString& sku) {
        for (int row = 0; row < page.model()->rowCount(); ++row)
            if (page.model()->productAt(row).sku == sku)
                return row;
        return -1;
    }

    std::shared_ptr<SqlConnection> db;
};
} // namespace

TEST_F(ProductListPageTest, AddsAProductThroughTheFormAndListsItInTheTableAndTheCards) {
    ProductListPage page;
    // Attached before the page is shown, so that both the first load and the later insertion are
    // checked. Fatal mode aborts the run as soon as the model breaks the item model contract. The
    // page owns the tester.
    new QAbstractItemModelTester(page.model(), QAbstractItemModelTester::FailureReportingMode::Fatal, &page);
    showActive(page, 1200);
    settle();
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page.frame()->emptyState()->findChildren<QLabel*>().isEmpty(), false);
    // Focus given to the page itself lands in the search field.
    EXPECT_EQ(page.focusProxy(), page.header()->searchField());

    QTest::mouseClick(page.header()->addButton(), Qt::LeftButton);
    auto* dialog = openDialog<ProductFormDialog>(page);
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->lineEdit()->setFocus();
    QTest::keyClicks(dialog->nameField()->lineEdit(), QStringLiteral("Toor Dal 1kg"));
    // Typed keys go in at the cursor, so whatever the field already holds is selected first and
    // gets replaced.
    dialog->skuField()->lineEdit()->selectAll();
    QTest::keyClicks(dialog->skuField()->lineEdit(), QStringLiteral("DAL-1"));
    dialog->sellingPriceField()->lineEdit()->selectAll();
    QTest::keyClicks(dialog->sellingPriceField()->lineEdit(), QStringLiteral("140"));
    dialog->stockField()->lineEdit()->selectAll();
    QTest::keyClicks(dialog->stockField()->lineEdit(), QStringLiteral("25"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // A form that refuses its input stays open, so its absence shows that the save went through.
    EXPECT_EQ(openDialog<ProductFormDialog>(page), nullptr);
    ASSERT_EQ(page.model()->rowCount(), 1);
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::content);
    EXPECT_EQ(page.frame()->currentView(), page.table());
    // The typed 140 comes back with a currency sign and two decimals. The typed 25 shows as 25 in
    // the stock column but as 25.0 in the card summary. Category and unit were never touched, so
    // General and pcs are what the form supplies by itself.
    EXPECT_EQ(cell(page, "DAL-1", Model::PriceColumn), QStringLiteral("₹ 140.00"));
    EXPECT_EQ(cell(page, "DAL-1", Model::StockColumn), QStringLiteral("25"));
    EXPECT_EQ(cell(page, "DAL-1", Model::CategoryColumn), QStringLiteral("General"));
    EXPECT_EQ(cell(page, "DAL-1", Model::CardSummaryColumn),
              QStringLiteral("DAL-1 | Unit: pcs | Total Stock: 25.0"));
}

// Checks each breakpoint on both sides, at 900 and 899 pixels for the page and at 750 and 749 for
// the header.
TEST_F(ProductListPageTest, TheTableShowsFrom900AndTheHeaderIsOneLineFrom750) {
    CatalogueFixture::product(QStringLiteral("RICE-1"));
    ProductListPage page;
    showActive(page, 900);
    EXPECT_FALSE(page.frame()->isNarrow());
    EXPECT_EQ(page.frame()->currentView(), page.table());
    EXPECT_TRUE(page.header()->isOneLine());
    page.resize(899, 700);
    settle();
    EXPECT_TRUE(page.frame()->isNarrow());
    EXPECT_EQ(page.frame()->currentView(), page.cards());
    // The header judges by its own width.
    const int margins = page.width() - page.header()->width();
    // The header is narrower than the page by the margins measured above, so they are added back
    // to hit its width exactly. If the header were 851 wide in the 899 page, the margins would be
    // 48 and the page would be resized to 798. The assertion below stops the test if the margins
    // differ at the new size.
    page.resize(750 + margins, 700);
    settle();
    ASSERT_EQ(page.header()->width(), 750);
    EXPECT_TRUE(page.header()->isOneLine());
    EXPECT_EQ(page.header()->categoryFilter()->label(), QStringLiteral("Filter Category"));
    page.resize(749 + margins, 700);
    settle();
    EXPECT_FALSE(page.header()->isOneLine());
    EXPECT_EQ(page.header()->categoryFilter()->label(), QStringLiteral("Category"));
    EXPECT_EQ(page.header()->searchField()->placeholderText(), QStringLiteral("Search products or SKU..."));

    // A card expands to its batches: on one line each from a 500-pixel window, stacked below.
    page.resize(500, 700);
    settle();
    const QModelIndex first = page.model()->index(0, 0);
    // Taken before the click, as the baseline for the expanded height.
    const int collapsed = page.cards()->visualRect(first).height();
    QTest::mouseClick(page.cards()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      page.cards()->visualRect(first).topLeft() + QPoint(60, 20));
    settle();
    // Expansion is tracked by product id, not by row.
    ASSERT_TRUE(page.cards()->isExpanded(page.model()->idAt(0)));
    // The default option carries no rectangle, so the width that decides between one line and
    // stacked has to reach the delegate some other way.
    const int oneLine = page.cards()->cardDelegate()->sizeHint({}, first).height();
    EXPECT_GT(oneLine, collapsed + CardDelegate::lineHeight) << "a heading and the one batch";
    page.resize(499, 700);
    settle();
    // One pixel under the limit, the single batch takes exactly one more line than before.
    EXPECT_EQ(page.cards()->cardDelegate()->sizeHint({}, first).height() - oneLine, CardDelegate::lineHeight);
}

TEST_F(ProductListPageTest, EditAddBatchAndDeactivateFromTheRows) {
    Product product = CatalogueFixture::product(QStringLiteral("SOAP-1"));
    // Steps the test clock so that the two products are not created in the same millisecond.
    clock.advanceMs(1);
    CatalogueFixture::product(QStringLiteral("TEA-1"));
    ProductListPage page;
    showActive(page, 1200);
    ASSERT_EQ(page.model()->rowCount(), 2);

    // A click on a line opens its edit form.
    const int soap = rowOfSku(page, "SOAP-1");
    QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      page.table()->visualRect(page.model()->index(soap, Model::NameColumn)).center());
    auto* edit = openDialog<ProductFormDialog>(page);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isEditing());
    edit->nameField()->lineEdit()->selectAll();
    QTest::keyClicks(edit->nameField()->lineEdit(), QStringLiteral("Neem Soap"));
    QTest::mouseClick(edit->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(openDialog<ProductFormDialog>(page), nullptr);
    // The SKU was left alone, so it still finds the row after the rename.
    EXPECT_EQ(cell(page, "SOAP-1", Model::NameColumn), QStringLiteral("Neem Soap"));

    clickAction(page, rowOfSku(page, "SOAP-1"), 1);
    auto* batch = openDialog<BatchFormDialog>(page);
    ASSERT_NE(batch, nullptr);
    // The product already has its first batch, so the form proposes number 2.
    EXPECT_EQ(batch->batchNumberField()->text(), QStringLiteral("BATCH-002"));
    batch->stockField()->lineEdit()->setFocus();
    batch->stockField()->lineEdit()->selectAll();
    QTest::keyClicks(batch->stockField()->lineEdit(), QStringLiteral("5"));
    QTest::mouseClick(batch->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(openDialog<BatchFormDialog>(page), nullptr);
    EXPECT_EQ(cell(page, "SOAP-1", Model::BatchCountColumn), QStringLiteral("2"));
    // The product starts with 10 in stock, and the new batch adds the 5 typed above.
    EXPECT_EQ(cell(page, "SOAP-1", Model::StockColumn), QStringLiteral("15"));

    clickAction(page, rowOfSku(page, "SOAP-1"), 2);
    AppConfirmDialog* confirm = confirmDialog();
    ASSERT_NE(confirm, nullptr);
    // The question has to quote the new name, which shows that the row action works from the
    // edited product and not from the one first loaded.
    bool asked = false;
    for (QLabel* label : confirm->findChildren<QLabel*>())
        asked |=
            label->text() == QStringLiteral("Are you sure you want to deactivate product \"Neem Soap\"?");
    EXPECT_TRUE(asked);
    // The button is found by its caption. If none matched, nothing would be clicked and the row
    // checks below would fail.
    for (QPushButton* button : confirm->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Deactivate"))
            QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(rowOfSku(page, "SOAP-1"), -1);
    EXPECT_EQ(page.model()->rowCount(), 1);
}

TEST_F(ProductListPageTest, SearchAndCategoryFilterShowWhatNarrowsTheList) {
    NewProduct rice = CatalogueFixture::draft(QStringLiteral("RICE-1"));
    rice.category = QStringLiteral("Grains");
    CatalogueFixture::create(rice);
    clock.advanceMs(1);
    CatalogueFixture::product(QStringLiteral("SOAP-1"));
    CategoryProvider& categories = registry->get<CategoryProvider>();
    categories.addCategory(QStringLiteral("Grains"), std::nullopt);
    categories.addCategory(QStringLiteral("Toiletries"), std::nullopt);
    // The categories screen's search and the POS search, left from before.
    categories.setSearchQuery(QStringLiteral("toil"));
    // Either leftover would show up below: "soap" would drop RICE-1 from the two expected rows,
    // and "toil" would drop Grains from the filter's three entries.
    registry->get<ProductProvider>().setSearchQuery(QStringLiteral("soap"));

    ProductListPage page;
    showActive(page, 1200);
    EXPECT_EQ(page.header()->searchField()->text(), QString());
    EXPECT_EQ(page.model()->rowCount(), 2) << "a search the field does not show narrows nothing";
    QComboBox* filter = page.header()->categoryFilter()->comboBox();
    ASSERT_EQ(filter->count(), 3);
    EXPECT_EQ(filter->itemText(0), QStringLiteral("All Categories"));
    EXPECT_EQ(filter->itemText(1), QStringLiteral("Grains"));

    filter->setFocus();
    // On a closed combo box the arrow key steps the selection, here from All Categories at index 0
    // to Grains at index 1. Key_Up later steps back and lifts the filter.
    QTest::keyClick(filter, Qt::Key_Down);
    settle();
    EXPECT_EQ(registry->get<ProductProvider>().selectedCategory(),
              std::optional<QString>(QStringLiteral("Grains")));
    EXPECT_EQ(page.model()->rowCount(), 1);
    QTest::keyClick(filter, Qt::Key_Up);
    settle();
    EXPECT_EQ(page.model()->rowCount(), 2);

    QTest::keyClicks(page.header()->searchField(), QStringLiteral("zzz"));
    settle();
    // A search without a match uses the same empty state as a catalogue with no products.
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::empty);
    // One backspace for each z; with any left over, the next search would not be plain "rice".
    QTest::keyClick(page.header()->searchField(), Qt::Key_Backspace);
    QTest::keyClick(page.header()->searchField(), Qt::Key_Backspace);
    QTest::keyClick(page.header()->searchField(), Qt::Key_Backspace);
    QTest::keyClicks(page.header()->searchField(), QStringLiteral("rice"));
    settle();
    EXPECT_EQ(page.model()->rowCount(), 1);
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::content);
}

// The images are not compared with anything: the test only checks that they could be saved, along
// with a few facts about the layout and the form. The four products give the pictures variety: two
// batches with expiry dates, no stock, fixture defaults and a nil-rated item.
TEST_F(ProductListPageTest, WritesScreenshotsOfTheProductsScreenAndTheFormInLightDarkAndNarrow) {
    NewProduct rice = CatalogueFixture::draft(QStringLiteral("RICE-5"));
    rice.name = QStringLiteral("Basmati Rice 5kg");
    rice.category = QStringLiteral("Grains");
    rice.unit = QStringLiteral("Bag");
    rice.hsnCode = QStringLiteral("10063020");
    rice.gstRate = 5;
    rice.expiryDate = QStringLiteral("2027-03-31");
    const Product riceProduct = CatalogueFixture::create(rice);
    CatalogueFixture::addBatch(riceProduct, QStringLiteral("BATCH-002"), 4, QStringLiteral("2026-12-31"));
    clock.advanceMs(1);
    NewProduct soap = CatalogueFixture::draft(QStringLiteral("SOAP-1"));
    soap.name = QStringLiteral("Neem Soap 100g");
    soap.openingStock = 0;
    CatalogueFixture::create(soap);
    clock.advanceMs(1);
    CatalogueFixture::product(QStringLiteral("TEA-250"));
    clock.advanceMs(1);
    NewProduct spinach = CatalogueFixture::draft(QStringLiteral("SPINACH"));
    spinach.name = QStringLiteral("Fresh Spinach");
    spinach.taxCategory = TaxCategory::nilRated;
    spinach.gstRate = 0;
    CatalogueFixture::create(spinach);
    registry->get<CategoryProvider>().addCategory(QStringLiteral("Grains"), std::nullopt);
    // RETAIL_BINARY_DIR must expand to a string literal, because it is joined to the folder name
    // at compile time.
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        // Applied before the page is built, so each mode gets a fresh page created under its own
        // theme.
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        ProductListPage page;
        page.setAutoFillBackground(true);
        showActive(page, 1280, 520);
        EXPECT_TRUE(page.grab().save(folder + "/products_" + theme + ".png"));
        // Compares positions on screen, which follow the order the columns are shown in and not
        // their numbering in the model.
        EXPECT_LT(page.table()->columnViewportPosition(Model::SkuColumn),
                  page.table()->columnViewportPosition(Model::NameColumn));
        page.resize(1280, 1100);
        settle();
        page.showProductForm(page.model()->idAt(rowOfSku(page, "RICE-5")));
        auto* dialog = openDialog<ProductFormDialog>(page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->grab().save(folder + "/product_form_" + theme + ".png"));
        // The pricing and the read-only batch fields at the end of the form.
        for (QScrollArea* scroll : dialog->findChildren<QScrollArea*>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle();
        EXPECT_TRUE(dialog->grab().save(folder + "/product_form_end_" + theme + ".png"));
        dialog->reject();
        settle();
        // A rate typed for a nil-rated product is refused under its field.
        page.showProductForm(page.model()->idAt(rowOfSku(page, "SPINACH")));
        // Looked up again, because the previous form was rejected and its pointer must not be
        // reused.
        dialog = openDialog<ProductFormDialog>(page);
        ASSERT_NE(dialog, nullptr);
        dialog->gstRateField()->setText(QStringLiteral("5"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        EXPECT_FALSE(dialog->gstRateField()->error().isEmpty());
        EXPECT_TRUE(dialog->grab().save(folder + "/product_form_refused_rate_" + theme + ".png"));
        // The first form was rejected untouched, but this one holds a typed rate, so it is marked
        // clean before being rejected.
        dialog->markClean();
        dialog->reject();
        page.resize(480, 900);
        settle();
        // At 480 pixels the page shows cards, and being under 500 it stacks the batches, so the
        // picture shows both of the rice batches in that layout.
        page.cards()->setExpanded(page.model()->idAt(rowOfSku(page, "RICE-5")), true);
        settle();
        EXPECT_TRUE(page.grab().save(folder + "/products_narrow_" + theme + ".png"));
        // Without an id the form opens for a new product.
        page.showProductForm(std::nullopt);
        dialog = openDialog<ProductFormDialog>(page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->grab().save(folder + "/product_form_narrow_" + theme + ".png"));
        dialog->reject();
        page.hide();
    }
}

TEST_F(ProductListPageTest, EachShowingReadsTheCatalogueAfresh) {
    // Asking for the provider creates it before RICE-1 is written, so a list it loaded at that
    // point cannot contain the product.
    registry->get<ProductProvider>();
    // Written by another device's sync, say, after the catalogue was loaded.
    CatalogueFixture::product(QStringLiteral("RICE-1"));
    ProductListPage page;
    // Constructing the page lists nothing yet; the rows arrive with the first showing.
    EXPECT_EQ(page.model()->rowCount(), 0);
    showActive(page, 1200);
    settle();
    EXPECT_EQ(page.model()->rowCount(), 1);
    page.hide();
    clock.advanceMs(1);
    CatalogueFixture::product(QStringLiteral("SOAP-1"));
    // SOAP-1 was written while the page was hidden. If only the first showing read the catalogue,
    // the count would stay at 1.
    page.show();
    settle();
    EXPECT_EQ(page.model()->rowCount(), 2);
}

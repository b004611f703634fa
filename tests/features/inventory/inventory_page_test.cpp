/*
 * Drives the inventory page and its stock adjustment dialog with mouse and keys, as a user would,
 * and compares the widgets with what the test database holds. The fixture registers the state
 * holders, creates one product with 3 units in a batch, and offers helpers that open the page,
 * open the dialog and pick a product. Clicks and keys can start database reads whose answers come
 * back through the event loop, so tests call settle() before they look at the result. Where a test
 * lists movements it wrote straight into the store, it has the provider load them before the page
 * opens. Several tests also save pictures of the page and the dialog in both themes.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/button_keys.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/search_field.h"
#include "core/widgets/segmented_toggle.h"
#include "features/inventory/data/inventory_repository.h"
#include "features/inventory/data/stock_adjustment.h"
#include "features/inventory/data/stock_movement_posting.h"
#include "features/inventory/presentation/dialogs/stock_adjustment_dialog.h"
#include "features/inventory/presentation/models/inventory_movement_table_model.h"
#include "features/inventory/presentation/pages/inventory_page.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/inventory/presentation/widgets/inventory_desktop_table.h"
#include "features/inventory/presentation/widgets/inventory_header.h"
#include "features/inventory/presentation/widgets/inventory_kpi_summary.h"
#include "features/inventory/presentation/widgets/inventory_movement_card_delegate.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {
using Model = InventoryMovementTableModel;

// The tests share a registry of state holders, the page, a database connection and the rice
// product. The page is built without arguments, so the registry has to be filled before showPage()
// is called.
class InventoryPageTest : public PlatformFixture {
protected:
    // The base fixture is set up first, since the steps after it work on the application's
    // database. Tests start with 3 units of rice, the number their stock sums begin from.
    void SetUp() override {
        PlatformFixture::SetUp();
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<InventoryProvider>();
        db = AppDatabase::instance().database();
        rice = CatalogueFixture::product(QStringLiteral("RICE-5"), 3);
        riceBatch = *rice.batches.first().id;
    }
    void TearDown() override {
        // The page goes before the registry, so its widgets are gone before the state holders they
        // show.
        page.reset();
        registry.reset();
        // The theme belongs to the whole application and some tests end in the dark one; putting
        // light back keeps it from reaching the next test.
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }

    // The reference holds until TearDown() resets the registry.
    InventoryProvider& inventory() { return registry->get<InventoryProvider>(); }

    // The assignment builds the new page before it destroys the old one, so tests that open
    // several pages in a loop reset the old one themselves. A failed assertion here ends this
    // helper alone, not the test that called it.
    void showPage(int width) {
        page = std::make_unique<InventoryPage>();
        page->resize(width, 900);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        settle();
    }
    // Also takes the answers of the reads handed to the database worker, and what they queued.
    static void settle() {
        // One round is not enough: the answer to a read can change widgets, and that can queue
        // more events or another read. Three rounds follow such a chain without looping for ever.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            waitForDatabaseReads();
            QTest::qWait(1);
        }
    }

    // Asks the database and not the provider, so a check on it proves what was stored and not
    // merely what is shown.
    double stock() {
        return db
            ->queryValue(QStringLiteral("SELECT current_stock FROM product_batches WHERE id = ?"),
                         {riceBatch})
            .real();
    }
    // Oldest first, so that rows[0] is the first adjustment and rows[1] the next. Other kinds of
    // movement are left out.
    QList<RowMap> adjustments() {
        return db->query(QStringLiteral(
            "SELECT * FROM inventory_movements WHERE type = 'adjustment' ORDER BY created_at"));
    }

    // Clicks "Adjust Stock" and answers the dialog it opened.
    StockAdjustmentDialog* openDialog() {
        QTest::mouseClick(page->header()->adjustButton(), Qt::LeftButton);
        settle();
        auto* dialog = page->findChild<StockAdjustmentDialog*>();
        // GoogleTest's fatal assertions work only in functions that return nothing, so this one
        // just records the failure; callers assert the pointer themselves before they use it.
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Types into the picker and takes the first match with Enter, as the user does.
    static void pickProduct(StockAdjustmentDialog* dialog, const QString& text) {
        // The search text goes to the picker but Return goes to its popup, which is where the
        // matches are chosen.
        PickerField* picker = dialog->productPicker();
        picker->setFocus();
        QTest::keyClicks(picker, text);
        ASSERT_TRUE(picker->popup()->isVisible());
        QTest::keyClick(picker->popup(), Qt::Key_Return);
        // The offscreen platform leaves the window inactive after a popup.
        dialog->activateWindow();
        // Without an active window QApplication::focusWidget() has nothing to return, and the
        // tests that walk by keyboard read it right after this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        settle();
    }
    // Works through key events, so the field's signals for edits by the user fire, which setText()
    // would not bring about. Old content is selected and removed first: a field holding 1 that
    // gets "2" reads 2, not 12.
    static void typeInto(QLineEdit* line, const QString& text) {
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }

    // Looks through labels at any depth and wants the exact text. Hidden labels count as well.
    static bool hasLabel(QWidget* widget, const QString& text) {
        for (const QLabel* label : widget->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }
    // Checks that the picture could be written, not how it looks. An existing folder is no failure
    // for mkpath(), and a picture of the same name is replaced.
    void shoot(QWidget* widget, const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(widget->grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }

    // Declared before the page, so that the page is destroyed first even if the members are torn
    // down without TearDown().
    std::unique_ptr<StateHolderRegistry> registry;
    std::unique_ptr<InventoryPage> page;
    std::shared_ptr<SqlConnection> db;
    Product rice;
    // The batch that stock() reads and that the direct adjustments name.
    QString riceBatch;
};
} // namespace

// The road a new user takes with Enter alone: the product typed and its first match taken by Enter,
// which goes on to the batch, then Enter from the batch, the direction toggle (a stop of its own, entered at
// the chosen segment, which Enter leaves as it is), the quantity and the reason. Nothing is written before
// the button is pressed; Ctrl+Enter from a field and Enter on the focused button each record one adjustment.
TEST_F(InventoryPageTest, AdjustStocksEnterRoadWritesNothingBeforeItsButton) {
    ButtonKeys::install(); // as the program runs: Enter presses a focused button
    showPage(1200);
    // The stock runs on from one case to the next: 3 plus the quantity of 1 the dialog opens with
    // makes 4, then 4 plus the typed 2 makes 6. Changing the order of the cases changes both sums.
    const struct {
        const char* commit;
        bool ctrlEnter;
        double stockAfter;
    } cases[] = {{"Enter on the focused button", false, 4}, {"Ctrl+Enter in the quantity", true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commit);
        StockAdjustmentDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        // Taken anew in each case, since the second starts from the stock and the row the first
        // one left.
        const double before = stock();
        const qsizetype written = adjustments().size();
        // Enter on the product's match chooses it and goes on to its batch.
        pickProduct(dialog, "RICE");
        // Return goes to whichever widget has the focus, so the walk takes the road the dialog
        // lays out. The assertion on the focus before each call also keeps the key from being sent
        // to no widget at all.
        const auto enter = [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
        };
        ASSERT_EQ(QApplication::focusWidget(), dialog->batchField()->comboBox());
        enter();
        ASSERT_EQ(QApplication::focusWidget(), dialog->directionToggle()->button(0))
            << "the walk passed over the toggle";
        enter();
        // Enter on the toggle moves on without choosing, so the first segment stays the selected
        // one.
        EXPECT_EQ(dialog->directionToggle()->currentIndex(), 0);
        ASSERT_EQ(QApplication::focusWidget(), dialog->quantityField());
        if (c.ctrlEnter) {
            // One Backspace is enough, as the field opens with the single digit 1.
            QTest::keyClick(dialog->quantityField(), Qt::Key_Backspace);
            QTest::keyClicks(dialog->quantityField(), "2");
            QTest::keyClick(dialog->quantityField(), Qt::Key_Return, Qt::ControlModifier);
            settle();
        } else {
            enter();
            ASSERT_EQ(QApplication::focusWidget(), dialog->remarksField()->lineEdit());
            enter();
            ASSERT_EQ(QApplication::focusWidget(), dialog->saveButton());
            // Three Enters have gone by since the batch was left, through toggle, quantity and
            // reason; neither the stock nor the rows may have moved.
            EXPECT_EQ(stock(), before) << "an Enter in a field wrote the adjustment";
            EXPECT_EQ(adjustments().size(), written);
            ASSERT_EQ(page->findChild<StockAdjustmentDialog*>(), dialog);
            enter();
        }
        // The dialog has to be gone from the page's children, not merely hidden.
        EXPECT_EQ(page->findChild<StockAdjustmentDialog*>(), nullptr);
        EXPECT_EQ(stock(), c.stockAfter);
        // Exactly one row more: a key that pressed the button twice would show up here.
        EXPECT_EQ(adjustments().size(), written + 1);
    }
}

// One page goes through three dialogs in a row, each starting from the stock the last one left: 3,
// then 5, then 0 and a refilled 4.
TEST_F(InventoryPageTest, StockGoesInAndOutThroughTheDialogAndAStaleStockIsRefusedInsideIt) {
    showPage(1200);
    // The 3 units the fixture created are stock without a listed movement, so the page starts out
    // empty.
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page->frame()->emptyState()->title(), "No stock movements recorded yet");

    // In: 2 units with a reason that has blanks around it.
    StockAdjustmentDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(hasLabel(dialog, "Adjust Inventory Stock"));
    // The batch field appears once a product is chosen, as there is nothing to list in it before.
    EXPECT_FALSE(dialog->batchField()->isVisible());
    pickProduct(dialog, "RICE");
    EXPECT_EQ(dialog->productPicker()->text(), "Product RICE-5 (SKU: RICE-5)");
    ASSERT_TRUE(dialog->batchField()->isVisible());
    EXPECT_EQ(dialog->batchField()->comboBox()->currentText(), "B-RICE-5 (Current Stock: 3.0)");
    typeInto(dialog->quantityField(), "2");
    typeInto(dialog->remarksField()->lineEdit(), "  Audit count  ");
    // Enter in the last field moves to the button and writes nothing; Enter on the button writes.
    QTest::keyClick(dialog->remarksField()->lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), dialog->saveButton());
    EXPECT_EQ(stock(), 3);
    QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
    settle();
    // 3 in the batch plus 2 taken in.
    EXPECT_EQ(stock(), 5);
    QList<RowMap> rows = adjustments();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("adjustment_direction").text(), "in");
    EXPECT_EQ(rows[0].value("quantity").real(), 2);
    // The blanks typed around the reason are gone from the stored text.
    EXPECT_EQ(rows[0].value("remarks").text(), "Audit count");
    EXPECT_EQ(page->findChild<StockAdjustmentDialog*>(), nullptr);
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::content);
    // The page shows the new movement by itself; the test has asked for no load.
    EXPECT_EQ(page->table()->model()->index(0, Model::QuantityColumn).data().toString(), "+2.0");

    // Out: the whole stock, so the batch holds 0; the reason left blank.
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Typed in small letters this time: the picker finds RICE-5 whatever the case.
    pickProduct(dialog, "rice-5");
    QTest::mouseClick(dialog->directionToggle()->button(1), Qt::LeftButton);
    EXPECT_EQ(dialog->direction(), "out");
    // One more than the 5 in stock, to bring out the refusal. The 5 typed afterwards equals the
    // stock, which is allowed and leaves 0.
    typeInto(dialog->quantityField(), "6");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // The dialog's own check, against the stock it listed.
    EXPECT_EQ(dialog->quantityBox()->error(), "Cannot remove more than current stock (5.0)");
    typeInto(dialog->quantityField(), "5");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(stock(), 0);
    rows = adjustments();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value("adjustment_direction").text(), "out");
    // A reason left blank is stored as null and not as an empty text.
    EXPECT_TRUE(rows[1].value("remarks").isNull());
    EXPECT_EQ(page->findChild<StockAdjustmentDialog*>(), nullptr);

    // The dialog lists 4 in stock, then another writer takes 3 of them: the store refuses, the
    // dialog stays open with what was entered and says why, and the page behind shows it too.
    InventoryRepository().recordAdjustment({*rice.id, riceBatch, QStringLiteral("in"), 4, std::nullopt});
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // The product has to be picked between the two direct adjustments: the dialog then lists 4,
    // and the second one makes that figure stale.
    pickProduct(dialog, "RICE");
    EXPECT_EQ(dialog->batchField()->comboBox()->currentText(), "B-RICE-5 (Current Stock: 4.0)");
    // Leaves 1 in the batch while the dialog still believes in 4. Taking out 3 therefore passes
    // the dialog's own check and fails in the store, where 1 - 3 gives the -2.0 of the message.
    InventoryRepository().recordAdjustment({*rice.id, riceBatch, QStringLiteral("out"), 3, std::nullopt});
    QTest::mouseClick(dialog->directionToggle()->button(1), Qt::LeftButton);
    typeInto(dialog->quantityField(), "3");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // The same dialog must still be there, not a new one opened in its place.
    ASSERT_EQ(page->findChild<StockAdjustmentDialog*>(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    const QString refusal =
        "Stock adjustment failed: Exception: Adjustment would cause negative stock (-2.0)";
    EXPECT_EQ(dialog->refusal(), refusal);
    EXPECT_EQ(dialog->quantityField()->text(), "3");
    EXPECT_EQ(dialog->direction(), "out");
    // The refused adjustment changed nothing: the 1 left by the other writer is still there.
    EXPECT_EQ(stock(), 1);
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::error);
    EXPECT_EQ(page->frame()->errorText(), refusal);
}

// The quantity rule is tried first as a plain function without any window, then the form as a
// whole through its button.
TEST_F(InventoryPageTest, TheDialogChecksItsFieldsBeforeAnythingIsWritten) {
    struct Case {
        const char* quantity;
        const char* direction;
        std::optional<double> stock;
        const char* error;
    };
    // An empty error means the quantity passes. Taking out exactly the 3 in stock is allowed and
    // 3.5 is not; where no stock is known there is no upper limit to hold 0.5 against.
    const Case cases[] = {
        {"2", "in", 3, ""},
        {"3", "out", 3, ""},
        {"0.5", "out", std::nullopt, ""},
        {"3.5", "out", 3, "Cannot remove more than current stock (3.0)"},
        {"0", "in", 3, "Enter a valid positive quantity"},
        {"-1", "in", 3, "Enter a valid positive quantity"},
        {"", "in", 3, "Enter a valid positive quantity"},
        {"abc", "in", 3, "Enter a valid positive quantity"},
        // Not finite, or not written as a plain number: an "in" of "inf" would store an endless stock.
        {"inf", "in", 3, "Enter a valid positive quantity"},
        {"nan", "in", 3, "Enter a valid positive quantity"},
        {"1e5", "in", 3, "Enter a valid positive quantity"},
        {"1,000", "in", 3, "Enter a valid positive quantity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(StockAdjustmentDialog::quantityError(c.quantity, c.direction, c.stock), c.error);
    }

    showPage(1200);
    StockAdjustmentDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Pressed with nothing chosen, so the missing product is what the form must name.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog->productBox()->error(), "Please select a product");
    EXPECT_TRUE(adjustments().isEmpty());

    // A product without batches can be chosen, but the form does not pass without a batch.
    const Product bare = CatalogueFixture::product(QStringLiteral("BARE-1"), 1);
    // Setting deleted_at leaves the product without a batch to offer. It happens before the
    // product is picked, so the dialog never lists that batch.
    db->execute(QStringLiteral("UPDATE product_batches SET deleted_at = 1 WHERE product_id = ?"), {*bare.id});
    pickProduct(dialog, "BARE");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // With the product chosen, its complaint goes and the one about the batch takes its place.
    EXPECT_EQ(dialog->productBox()->error(), QString());
    EXPECT_EQ(dialog->batchField()->error(), "Please select a batch");
    EXPECT_TRUE(adjustments().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

// Four movements are set up, two adjustments through the repository and two rows written directly,
// and the four cards are then compared under no filter, a type, and a search.
TEST_F(InventoryPageTest, FiguresChipsAndSearchFollowTheListedMovements) {
    const Product tea = CatalogueFixture::product(QStringLiteral("TEA-1"), 10);
    InventoryRepository repository;
    // The clock is moved on before each movement, so that no two share a creation time.
    clock.advanceMs(1);
    repository.recordAdjustment({*rice.id, riceBatch, QStringLiteral("in"), 2.6, QStringLiteral("Found")});
    clock.advanceMs(1);
    repository.recordAdjustment({*tea.id, *tea.batches.first().id, QStringLiteral("out"), 1.2, std::nullopt});
    // A sale and a damaged return as the till and the returns leave them.
    for (const auto& [type, direction, condition, quantity] :
         {std::tuple{"sale", "out", "", 4.0}, std::tuple{"sales_return", "in", "damaged", 1.0}}) {
        clock.advanceMs(1);
        // Writing the row directly leaves the batch's stock as it was; the cards are fed by
        // movements alone. An empty condition is stored as null, so only the return has one.
        db->execute(QStringLiteral("INSERT INTO inventory_movements (id, product_id, batch_id, type, "
                                   "adjustment_direction, condition, quantity, date, created_at) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, '2026-01-01', ?)"),
                    {QStringLiteral("M-%1").arg(type), *tea.id, *tea.batches.first().id, QString(type),
                     QString(direction), *condition ? SqlValue(QString(condition)) : SqlValue(), quantity,
                     clock.nowMs()});
    }
    // The rows went in behind the provider's back, so it has to be told to read them.
    inventory().loadMovements();
    showPage(1200);
    InventoryKpiSummary* kpis = page->kpis();
    // Reads the cards in a fixed order: movements, inward, outward, adjustments. Quantities are
    // shown rounded to whole units, so 2.6 + 1 = 3.6 reads +4 and 1.2 + 4 = 5.2 reads -5.
    const auto values = [kpis] {
        QStringList texts;
        for (KpiCard* card :
             {kpis->movementsCard(), kpis->inwardCard(), kpis->outwardCard(), kpis->adjustmentsCard()})
            texts << card->valueLabel()->text();
        return texts;
    };
    // Inward 2.6 + 1 (the damaged return counts, though it added no stock), outward 1.2 + 4.
    EXPECT_EQ(values(), (QStringList{"4", "+4", "-5", "2"}));
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::content);

    ChipRow* chips = page->header()->chips();
    // The chip is found by its value and not by its label, and the same value is what the provider
    // holds as its filter afterwards.
    QTest::mouseClick(chips->chip(QStringLiteral("sale")), Qt::LeftButton);
    settle();
    EXPECT_EQ(inventory().typeFilter(), "sale");
    EXPECT_EQ(chips->selectedValue(), "sale");
    // The sale of 4 alone is left; a sum of nothing keeps its sign and reads +0.
    EXPECT_EQ(values(), (QStringList{"1", "+0", "-4", "0"}));
    // The type filter is taken off again, so that the figures below come from the search alone.
    QTest::mouseClick(chips->chip(QStringLiteral("all")), Qt::LeftButton);
    settle();

    // Every keystroke narrows the list, and the figures with it.
    QTest::keyClicks(page->header()->searchField(), "TEA");
    settle();
    EXPECT_EQ(inventory().searchQuery(), "TEA");
    // The rice adjustment of 2.6 drops out: the return's 1 is the whole inward sum, 1.2 + 4 still
    // reads -5, and one adjustment remains.
    EXPECT_EQ(values(), (QStringList{"3", "+1", "-5", "1"}));
    // Added to what is already typed, so the search is now "TEAx" and matches nothing.
    QTest::keyClicks(page->header()->searchField(), "x");
    settle();
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(values(), (QStringList{"0", "+0", "-0", "0"}));
}

TEST_F(InventoryPageTest, TheLayoutSwitchesAtItsWidthsWithoutRebuildingTheViews) {
    // One movement is needed, because an empty list would show the empty state in place of the
    // table or the cards.
    InventoryRepository().recordAdjustment({*rice.id, riceBatch, QStringLiteral("in"), 1, std::nullopt});
    inventory().loadMovements();
    showPage(1200);
    // Kept from before the first resize, to be compared again after the last one.
    QWidget* table = page->table();
    QWidget* cards = page->cards();
    // The widths stand in pairs on either side of a switch: 900 has the table and 899 the cards,
    // 682 has the header on one line and 681 on two.
    struct Case {
        int width;
        bool table;
        bool oneLine;
    };
    // The page's own width decides the table; the header's width (inside the page's margins) its line.
    const Case cases[] = {{1200, true, true}, {900, true, true},   {899, false, true},
                          {682, false, true}, {681, false, false}, {480, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        page->resize(c.width, 900);
        settle();
        EXPECT_EQ(page->frame()->currentView(), c.table ? table : cards);
        // Compares the header's real width with its limit first, so that a change to the page's
        // margins shows here and is not mistaken for a fault in isOneLine().
        EXPECT_EQ(page->header()->width() >= InventoryHeader::oneLineWidth, c.oneLine);
        EXPECT_EQ(page->header()->isOneLine(), c.oneLine);
    }
    // Still the same two widgets: six resizes swapped the view on show without building a new one.
    EXPECT_EQ(page->table(), table);
    EXPECT_EQ(page->cards(), cards);
}

// Makes pictures for people to look at; nothing is compared with an earlier one. The movements are
// chosen for variety: inward with a remark, outward without one, and a damaged return with a
// reference.
TEST_F(InventoryPageTest, Screenshots) {
    const Product tea = CatalogueFixture::product(QStringLiteral("TEA-1"), 10);
    InventoryRepository repository;
    clock.advanceMs(1);
    repository.recordAdjustment(
        {*rice.id, riceBatch, QStringLiteral("in"), 2, QStringLiteral("Annual audit count")});
    clock.advanceMs(1);
    repository.recordAdjustment({*tea.id, *tea.batches.first().id, QStringLiteral("out"), 1.5, std::nullopt});
    clock.advanceMs(1);
    // Written directly, as no return is made here. This kind gives the card its condition and a
    // longer remark.
    db->execute(
        QStringLiteral("INSERT INTO inventory_movements (id, product_id, batch_id, type, reference_id, "
                       "reference_type, adjustment_direction, condition, quantity, remarks, date, "
                       "created_at) VALUES ('M-R', ?, ?, 'sales_return', 'CN-20260101-0001', "
                       "'sales_return', 'in', 'damaged', 1, "
                       "'Credit Note CN-20260101-0001 (Condition: damaged)', '2026-01-01', ?)"),
        {*tea.id, *tea.batches.first().id, clock.nowMs()});
    inventory().loadMovements();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Applied before the page is built, so the page is made in the theme it is pictured in.
        AppTheme::apply(*qApp, mode);
        showPage(1280);
        shoot(page.get(), "inventory_" + theme);
        StockAdjustmentDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        pickProduct(dialog, "RICE");
        shoot(dialog, "inventory_adjust_" + theme);
        // The dialog is thrown away unsaved, so the stock stays the same for the second theme and
        // the dialog is not in the way of the narrow picture.
        delete dialog;
        // Well below 900, so the page shows cards here and the table in the first picture.
        page->resize(420, 1000);
        settle();
        shoot(page.get(), "inventory_narrow_" + theme);
        page.reset();
    }
}

// Taking out more than the batch holds is refused with a sentence the dialog grows to show whole, on
// the quantity, which takes the keyboard; the sentence goes once the quantity is mended.
TEST_F(InventoryPageTest, TooMuchOutwardIsSaidWholeUnderTheQuantityAndGoesOnceMended) {
    showPage(1366);
    // showPage() makes the page 900 high; this brings it down to 768, which leaves the dialog less
    // room to grow in.
    page->resize(1366, 768);
    StockAdjustmentDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    pickProduct(dialog, "RICE");
    QTest::mouseClick(dialog->directionToggle()->button(1), Qt::LeftButton);
    ASSERT_EQ(dialog->direction(), "out");
    typeInto(dialog->quantityField(), "50");
    settle();
    // Measured once the typed quantity has settled and before the refusal, so that any growth
    // afterwards comes from the sentence.
    const int before = dialog->height();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog->quantityBox()->error(), "Cannot remove more than current stock (3.0)");
    EXPECT_EQ(QApplication::focusWidget(), dialog->quantityField());
    EXPECT_GT(dialog->height(), before);
    auto* area = dialog->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "the sentence hides behind a scroll bar";
    // The box is brought into the viewport's coordinates. Since it holds the field and its
    // sentence, lying wholly inside the viewport means neither is cut.
    const QRect box(dialog->quantityBox()->mapTo(area->viewport(), QPoint(0, 0)),
                    dialog->quantityBox()->size());
    EXPECT_TRUE(area->viewport()->rect().contains(box)) << "the quantity and its sentence are cut";
    shoot(dialog, "stock_adjustment_refused_light");
    EXPECT_EQ(stock(), 3);

    // The refused quantity is selected: what is typed replaces it.
    QTest::keyClicks(dialog->quantityField(), "5");
    settle();
    // Had the old quantity not been selected, the 5 would have been added to it and the field
    // would read 505.
    EXPECT_EQ(dialog->quantityField()->text(), "5");
    EXPECT_EQ(dialog->quantityBox()->error(), "Cannot remove more than current stock (3.0)")
        << "5 is still too many";
    // Backspace takes away the lone 5. The 2 that follows is within the stock of 3, so the
    // sentence must go while typing, before the button is pressed again.
    QTest::keyClick(dialog->quantityField(), Qt::Key_Backspace);
    QTest::keyClicks(dialog->quantityField(), "2");
    settle();
    EXPECT_TRUE(dialog->quantityBox()->error().isEmpty());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // 3 less the 2 that were let through.
    EXPECT_EQ(stock(), 1);
}

// The stock a partner turned down comes back with a remark naming the partner and its reason, typed on
// two lines: the donor reads it whole on the movement's card at 800 wide, wrapped under the chips, and in
// the table's tooltip at 1366, in both themes. A remark longer than the card's few lines is whole in
// the card's tooltip.
TEST_F(InventoryPageTest, ARestoredTransfersRemarkReadsWholeOnItsCardAndInTheTable) {
    // The reason has a line break inside it, which the card, its tooltip and the stored remark
    // each have to cope with.
    const RowMap transfer{{"receiver_business_name", "Shri Krishna Agro Traders, Rohtak Road, Haryana"},
                          {"rejection_reason", "The bags came torn and the grade is not the one we ordered\n"
                                               "Please send Grade A in fresh bags next week"}};
    // Built by the same function that words a real restoration and then compared in full, so a
    // change in its wording is noticed here first.
    const QString remark = StockMovementPosting::transferRestoredRemark(transfer);
    ASSERT_EQ(remark, "Stock restored: Transfer rejected by partner Shri Krishna Agro Traders, Rohtak Road, "
                      "Haryana. Reason: The bags came torn and the grade is not the one we ordered\n"
                      "Please send Grade A in fresh bags next week");
    // Three times the remark, which is more than a card has lines for.
    const QString longer = remark + QStringLiteral(" ") + remark + QStringLiteral(" ") + remark;
    for (const auto& [id, text] : {std::pair{"M-RESTORED", remark}, std::pair{"M-LONGER", longer}})
        db->insert(QStringLiteral("inventory_movements"), RowMap{{"id", id},
                                                                 {"product_id", *rice.id},
                                                                 {"batch_id", riceBatch},
                                                                 {"type", "transfer_restored"},
                                                                 {"reference_type", "partner_transfer"},
                                                                 {"reference_id", "T-1"},
                                                                 {"adjustment_direction", "in"},
                                                                 {"approval_status", "approved"},
                                                                 {"quantity", 3.0},
                                                                 {"remarks", text},
                                                                 {"date", "2026-05-15"},
                                                                 {"created_at", clock.nowMs()}});
    inventory().loadMovements();
    // Finds a row by its remark and not by its number, since both rows are written without moving
    // the clock and nothing here settles which is listed first. No match gives an invalid index.
    const auto rowOf = [](const QAbstractItemModel* model, const QString& text) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(Model::CardRemarksRole).toString() ==
                QStringLiteral("Remarks: ") + text)
                return model->index(row, 0);
        return QModelIndex();
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(theme.toStdString());
        showPage(800);
        page->resize(800, 600);
        settle();
        // At 800 the page is under the table's 900, so the cards must be on show before their
        // rectangles are measured.
        ASSERT_EQ(page->frame()->currentView(), page->cards());
        CardListView* cards = page->cards();
        const auto* delegate = static_cast<const InventoryMovementCardDelegate*>(cards->cardDelegate());
        const QModelIndex card = rowOf(cards->model(), remark);
        ASSERT_TRUE(card.isValid());
        // The lines are asked for at the width of the card's own body, so they break where they
        // would in the card.
        const QRect body = delegate->bodyRect(cards->visualRect(card), card);
        // Starts as true, so that the false expected below must have been set by the call.
        bool cut = true;
        const QStringList lines = delegate->remarksLines(card, body.width(), &cut);
        EXPECT_FALSE(cut);
        EXPECT_GT(lines.size(), 2);
        // Joined with blanks, the lines must give back the whole remark with its line break turned
        // into a blank: no word may be lost where a line wraps.
        EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(),
                  QString(QStringLiteral("Remarks: ") + remark)
                      .replace(QLatin1Char('\n'), QLatin1Char(' '))
                      .toStdString());
        EXPECT_LE(body.bottom(), cards->visualRect(card).bottom()) << "the card is as tall as its remark";
        cards->scrollTo(card);
        settle();
        shoot(page.get(), "inventory_restored_remark_800_" + theme);

        // The longer remark fills the card's lines and reads whole in its tooltip.
        const QModelIndex longCard = rowOf(cards->model(), longer);
        ASSERT_TRUE(longCard.isValid());
        // Scrolled to before its rectangle is read: visualRect() is in viewport coordinates, which
        // move with scrolling, and the tooltip event below needs a point that is in view.
        cards->scrollTo(longCard);
        settle();
        const QRect longBody = delegate->bodyRect(cards->visualRect(longCard), longCard);
        EXPECT_EQ(delegate->remarksLines(longCard, longBody.width(), &cut).size(), CardDelegate::mostLines);
        // The earlier call left this false, so the true comes from the longer remark.
        EXPECT_TRUE(cut);
        // A little above the body's lower edge, where the remark lies beneath the chips.
        const QPoint at(longBody.center().x(), longBody.bottom() - 4);
        // The help event is sent by hand, so the tooltip comes at once and does not depend on a
        // resting mouse pointer.
        QHelpEvent help(QEvent::ToolTip, at, cards->viewport()->mapToGlobal(at));
        QApplication::sendEvent(cards->viewport(), &help);
        // The tooltip is rich text, so the remark must arrive escaped and with its line breaks
        // turned into tags, or it would run together.
        EXPECT_EQ(QToolTip::text().toStdString(),
                  (QStringLiteral("<qt>Remarks: ") +
                   longer.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>")) +
                   QStringLiteral("</qt>"))
                      .toStdString());
        // The longer remark begins with the shorter one, so a tooltip left standing would satisfy
        // the table's check below without the table having shown anything.
        QToolTip::hideText();

        // The table gives the remark its tooltip whole.
        page->resize(1366, 768);
        settle();
        ASSERT_EQ(page->frame()->currentView(), page->table());
        QAbstractItemView* table = page->table();
        // The remark is looked up through the first column, then the index moves across to the
        // cell that shows it.
        const QModelIndex cell = rowOf(table->model(), remark).siblingAtColumn(Model::RemarksColumn);
        const QPoint point = table->visualRect(cell).center();
        QHelpEvent tableHelp(QEvent::ToolTip, point, table->viewport()->mapToGlobal(point));
        QApplication::sendEvent(table->viewport(), &tableHelp);
        // The first 60 characters end before the line break, so this check does not depend on how
        // the table's tooltip writes one.
        EXPECT_TRUE(QToolTip::text().contains(remark.left(60).toHtmlEscaped()))
            << QToolTip::text().toStdString();
        shoot(page.get(), "inventory_restored_remark_1366_" + theme);
        QToolTip::hideText();
        // Closed before the theme changes, so the next round builds its page in the new theme from
        // the start.
        page.reset();
    }
}

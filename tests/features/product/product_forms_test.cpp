/*
 * Drives the product and batch forms with real key and mouse events and then reads the database
 * rows, so one test covers the widgets, their checks, the state holders and the SQL together. The
 * fixture opens each form over one host window and gives it a save callback: no value back means
 * saved and the form closes, a text back is a refusal shown in the form, which stays open. Input
 * goes to the widget that has the keyboard focus, so a form has to be active before it is typed
 * into. Forms delete themselves on close, so the tests then ask the host whether a form is still
 * shown and leave the old pointer alone.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "features/category/presentation/dialogs/category_form_dialog.h"
#include "features/product/presentation/dialogs/batch_form_dialog.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"
#include "features/unit/presentation/dialogs/unit_form_dialog.h"
#include "navigation/shell_fixture.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {
// Tests write through the widgets and read back with plain SELECTs on the connection that
// AppDatabase hands out, so a value is checked as it was stored, not as the state holder remembers
// it.
class ProductFormsTest : public ShellFixture {
protected:
    // The base set-up comes first, then the database handle is taken afresh for this test. The
    // host is shown active because Qt reports a focus widget only while a window of the
    // application is active, and most steps below go through the focus.
    void SetUp() override {
        ShellFixture::SetUp();
        db = AppDatabase::instance().database();
        host.resize(1200, 800);
        showActive(host, 1200, 800);
    }

    // A form over the host, saving through the product state holder as the products screen does.
    ProductFormDialog* openProductForm(const std::optional<Product>& product) {
        // Without a product the form creates one; with a product it edits that one. The host is
        // the parent, which is how shown() finds the form later.
        auto* dialog = new ProductFormDialog(product, &host);
        // A closed form is deleted, not just hidden, so the returned pointer must not be used once
        // the form has closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The callback has to be set before the form is used. It reads the same dialog it is set
        // on, for the mode and for the edited product, so it must not run after that dialog is
        // gone.
        dialog->setSave([this, dialog](const NewProduct& values) -> std::optional<QString> {
            ProductProvider& provider = registry->get<ProductProvider>();
            // The mode is asked at save time. The two calls report success differently:
            // updateProduct gives a bool, addProduct an optional that holds a value only when the
            // product was added.
            const bool saved = dialog->isEditing() ? provider.updateProduct(dialog->editOf(values))
                                                   : provider.addProduct(values).has_value();
            if (saved)
                return std::nullopt;
            // A failure without a message still returns a text, an empty one. Returning no value
            // here would tell the form that the save went through.
            return provider.error().value_or(QString());
        });
        // open() returns at once, unlike exec(), so the test can go on to drive the form while it
        // is modal.
        dialog->open();
        activate(dialog);
        return dialog;
    }
    // Follows the same save contract as the product form, but there is no edit mode here: each
    // accepted save adds a batch to the given product.
    BatchFormDialog* openBatchForm(const Product& product) {
        auto* dialog = new BatchFormDialog(product, &host);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setSave([this](const NewBatch& values) -> std::optional<QString> {
            ProductProvider& provider = registry->get<ProductProvider>();
            if (provider.addBatch(values))
                return std::nullopt;
            return provider.error().value_or(QString());
        });
        dialog->open();
        activate(dialog);
        return dialog;
    }
    // Returns void because the ASSERT macros need it. A failed wait therefore ends only this
    // helper, and the calling test carries on with the failure recorded.
    static void activate(QWidget* dialog) {
        settle();
        dialog->activateWindow();
        // Until the window is active, focusWidget() does not point into the form, and the key
        // events sent to focused() would miss it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        settle();
    }
    // Finds the first visible form of the type anywhere below the host. A form that is hidden but
    // not yet deleted is still a child, hence the visibility test; nullptr means that no such form
    // is on screen.
    template <class Dialog> Dialog* shown() const {
        for (Dialog* dialog : host.findChildren<Dialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // Replaces the whole content by keystrokes. setText() would pass by the input validator and
    // would not count as an edit by the user. An empty text leaves the field cleared, since the
    // Delete comes before the typing.
    static void type(FormTextField* field, const QString& text) {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Picks the entry labelled `label` with the keyboard, as a user does on a closed drop-down.
    static void choose(FormDropdownField* field, const QString& label) {
        // Home goes to the first entry, so Down can reach any label: the entry at index 2 takes
        // two presses. Each entry passed on the way becomes the current one for a moment, and the
        // form can react to it. The loop ends after count() presses, so a missing label fails the
        // assertion and does not hang.
        QComboBox* combo = field->comboBox();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != label; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), label);
    }
    // Null when no widget of the application has the focus, for example while no window is active.
    QWidget* focused() const { return QApplication::focusWidget(); }
    // value(0) on an empty result gives an empty row, so isEmpty() on the return value means that
    // no product has this SKU.
    RowMap productRow(const QString& sku) {
        return db->query(QStringLiteral("SELECT * FROM products WHERE sku = ?"), {sku}).value(0);
    }
    // The order makes indexes steady between two reads: BATCH-001 comes before BATCH-004 whichever
    // was written last. An unknown product gives an empty list.
    QList<RowMap> batchRows(const QString& productId) {
        return db->query(QStringLiteral("SELECT * FROM product_batches WHERE product_id = ? ORDER BY "
                                        "batch_number"),
                         {productId});
    }
    // A table name cannot be bound as a parameter as the SKU above is, so it is joined into the
    // statement; callers pass fixed names.
    qint64 count(const QString& table) {
        return db->query(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table).value(0).value("n").integer();
    }

    // Parent of the forms opened here, so a form still open when a test ends early is destroyed
    // along with it.
    QWidget host;
    std::shared_ptr<SqlConnection> db;
};
} // namespace

// One save writes two rows: the name, category, unit and tax values are read from the product, the
// prices, stock and expiry from its first batch.
TEST_F(ProductFormsTest, AddsAProductWithItsFirstBatchWithEnterThroughTheFields) {
    registry->get<CategoryProvider>().addCategory(QStringLiteral("Grains"), std::nullopt);
    registry->get<UnitProvider>().addUnit(QStringLiteral("Kilogram"), QStringLiteral("kg"));
    // Another screen's search narrows its own list, never the form's choices.
    registry->get<CategoryProvider>().setSearchQuery(QStringLiteral("zzz"));
    ProductFormDialog* dialog = openProductForm(std::nullopt);
    EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("Create Product"));
    // Only the shape of the suggested SKU is checked, the prefix and exactly six digits, so the
    // test does not depend on which number is offered.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^SKU-\\d{6}$")).match(dialog->skuField()->text()).hasMatch())
        << dialog->skuField()->text().toStdString();
    // Rates start with one decimal and prices with two. The MRP and the expiry start blank, which
    // keeps "not given" apart from a zero.
    EXPECT_EQ(dialog->gstRateField()->text(), QStringLiteral("18.0"));
    EXPECT_EQ(dialog->cessRateField()->text(), QStringLiteral("0.0"));
    EXPECT_EQ(dialog->taxCategoryField()->comboBox()->currentText(), QStringLiteral("TAXABLE"));
    EXPECT_EQ(dialog->sellingPriceField()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog->costPriceField()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog->mrpField()->text(), QString());
    EXPECT_EQ(dialog->stockField()->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->batchNumberField()->text(), QStringLiteral("BATCH-001"));
    EXPECT_EQ(dialog->expiryField()->text(), QString());
    EXPECT_EQ(dialog->categoryField()->comboBox()->currentText(), QStringLiteral("Unassigned"));
    // The placeholder "Unassigned" plus the one category added above. If the search for "zzz"
    // reached the form, only the placeholder would be left and the Down key further on would
    // choose nothing.
    ASSERT_EQ(dialog->categoryField()->count(), 2);
    ASSERT_EQ(dialog->unitField()->count(), 2);
    EXPECT_EQ(dialog->unitField()->comboBox()->itemText(1), QStringLiteral("Kilogram (kg)"));

    // Enter walks the fields in order; in the expiry it saves.
    dialog->nameField()->lineEdit()->setFocus();
    // Typing goes to whatever has the focus, not to a named field, so a wrong move by Enter also
    // puts the text in the wrong place. The spaces around the name are there to be trimmed on
    // save.
    QTest::keyClicks(focused(), QStringLiteral(" Basmati Rice 5kg "));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->skuField()->lineEdit());
    // The field already holds the suggested SKU; without the selection the typed text would be
    // joined to it. The HSN field starts empty and needs no such step.
    dialog->skuField()->lineEdit()->selectAll();
    QTest::keyClicks(focused(), QStringLiteral("RICE-5"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->hsnField()->lineEdit());
    QTest::keyClicks(focused(), QStringLiteral("10063020"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->categoryField()->comboBox());
    // Down moves a closed drop-down from "Unassigned" to its next entry, here Grains. The Return
    // after it must go on to the next control and not open the list.
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->unitField()->comboBox());
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->taxCategoryField()->comboBox());
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->gstRateField()->lineEdit());
    dialog->gstRateField()->lineEdit()->selectAll();
    QTest::keyClicks(focused(), QStringLiteral("5"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->cessRateField()->lineEdit());
    // The GST chips fill the rate field: Enter passes over them and presses none.
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->sellingPriceField()->lineEdit());
    // The text stays "5" as typed: leaving the field does not rewrite it as "5.0". It also shows
    // that no chip was pressed on the way, as a chip would write its rate with a decimal.
    EXPECT_EQ(dialog->gstRateField()->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->taxCategoryField()->comboBox()->currentText(), QStringLiteral("TAXABLE"));
    dialog->sellingPriceField()->lineEdit()->selectAll();
    QTest::keyClicks(focused(), QStringLiteral("450.50"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->costPriceField()->lineEdit());
    dialog->costPriceField()->lineEdit()->selectAll();
    // The cost is left blank on purpose; it is stored as 0, as the batch check at the end shows.
    QTest::keyClick(focused(), Qt::Key_Delete);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->mrpField()->lineEdit());
    QTest::keyClicks(focused(), QStringLiteral("499"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->stockField()->lineEdit());
    dialog->stockField()->lineEdit()->selectAll();
    QTest::keyClicks(focused(), QStringLiteral("12.5"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->batchNumberField()->lineEdit());
    dialog->batchNumberField()->lineEdit()->selectAll();
    QTest::keyClick(focused(), Qt::Key_Delete);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->expiryField()->lineEdit());
    QTest::keyClicks(focused(), QStringLiteral("2027-03-31"));
    // From the last field Enter moves to the save button and presses nothing; Enter there saves.
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), dialog->saveButton());
    ASSERT_EQ(shown<ProductFormDialog>(), dialog);
    // The missing row proves that Enter in the expiry field did not save. Looking only at the open
    // form would not tell, since a refused save keeps it open as well.
    EXPECT_TRUE(productRow(QStringLiteral("RICE-5")).isEmpty());
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(shown<ProductFormDialog>(), nullptr);

    // Looking the row up by the typed SKU also shows that the suggested one was replaced.
    const RowMap product = productRow(QStringLiteral("RICE-5"));
    ASSERT_FALSE(product.isEmpty());
    EXPECT_EQ(product.value("name").text(), QStringLiteral("Basmati Rice 5kg"));
    EXPECT_EQ(product.value("category").text(), QStringLiteral("Grains"));
    // The drop-down shows "Kilogram (kg)", but the product stores the name of the unit alone.
    EXPECT_EQ(product.value("unit").text(), QStringLiteral("Kilogram"));
    EXPECT_EQ(product.value("hsn_code").text(), QStringLiteral("10063020"));
    EXPECT_EQ(product.value("tax_category").text(), QStringLiteral("TAXABLE"));
    EXPECT_DOUBLE_EQ(product.value("gst_rate").real(), 5);
    const QList<RowMap> batches = batchRows(product.value("id").text());
    ASSERT_EQ(batches.size(), 1);
    // A blank batch number is the first one.
    EXPECT_EQ(batches[0].value("batch_number").text(), QStringLiteral("BATCH-001"));
    EXPECT_EQ(batches[0].value("expiry_date").text(), QStringLiteral("2027-03-31"));
    // The typed "450.50" and "12.5" come back as numbers, so they are compared as doubles and not
    // as texts.
    EXPECT_DOUBLE_EQ(batches[0].value("selling_price").real(), 450.5);
    EXPECT_DOUBLE_EQ(batches[0].value("cost_price").real(), 0);
    EXPECT_DOUBLE_EQ(batches[0].value("mrp").real(), 499);
    EXPECT_DOUBLE_EQ(batches[0].value("current_stock").real(), 12.5);
}

TEST_F(ProductFormsTest, RefusedChecksKeepTheFormOpenWithTheirMessagesAndSaveNothing) {
    // One field is set to one text, and the message is what must then stand under that field.
    struct Case {
        // Key into the map of fields built in the loop. A key missing there would give a null
        // field, so a new kind of case needs an entry in the map too.
        const char* field;
        const char* text;
        const char* message; // empty: the text passes
    };
    // The rows sit on the edges of the rules: a GST of 100 passes and 100.01 does not; a blank
    // cost passes while a blank selling price is refused; 2027-02-30 has the right form but is no
    // day of the calendar.
    const Case cases[] = {
        {"name", "   ", "Please enter product name"},
        {"sku", "", "SKU is required"},
        {"gst", "", "Enter 0 - 100%"},
        {"gst", "100.01", "Enter 0 - 100%"},
        {"gst", "100", ""},
        {"selling", "", "Price >= 0"},
        {"cost", "", ""},
        {"expiry", "2027-02-30", "Enter a real date as YYYY-MM-DD"},
        {"expiry", "31/03/2027", "Enter a real date as YYYY-MM-DD"},
        {"expiry", "next month", "Enter a real date as YYYY-MM-DD"},
    };
    // Each case starts from a new form in which the other fields are valid, so a message can come
    // only from the text under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.text + "'");
        ProductFormDialog* dialog = openProductForm(std::nullopt);
        // Nothing is saved in either case: the save is made to stop here.
        dialog->setSave([](const NewProduct&) { return std::optional<QString>(QStringLiteral("stopped")); });
        // A new form lacks nothing but the name, so this makes it ready to save. In the "name"
        // cases the next call clears it again and types the bad text.
        type(dialog->nameField(), QStringLiteral("Rice"));
        const QMap<QString, FormTextField*> fields{
            {"name", dialog->nameField()},      {"sku", dialog->skuField()},
            {"gst", dialog->gstRateField()},    {"selling", dialog->sellingPriceField()},
            {"cost", dialog->costPriceField()}, {"expiry", dialog->expiryField()}};
        type(fields.value(c.field), QString::fromUtf8(c.text));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        ASSERT_EQ(shown<ProductFormDialog>(), dialog);
        // All six fields are checked, not just the one under test. For gst = "100.01" the rate
        // field must carry its message and the name, SKU, price, cost and expiry fields none. A
        // null and an empty QString compare equal, so an empty message matches a field without an
        // error.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            EXPECT_EQ(it.value()->error(), it.key() == c.field ? QString::fromUtf8(c.message) : QString())
                << it.key().toStdString();
        // A passing form reached the save, whose refusal shows inside it.
        EXPECT_EQ(dialog->refusal(), *c.message ? QString() : QStringLiteral("stopped"));
        // A form with changed input asks before it closes. Marking it clean lets reject() close it
        // at once, so the next case does not open behind a question.
        dialog->markClean();
        dialog->reject();
        settle();
    }
    // What cannot be a number cannot be typed into a number field.
    ProductFormDialog* dialog = openProductForm(std::nullopt);
    // Refused characters are dropped one by one while the rest stays: "1e5" loses the e and
    // becomes 15, "1,000" loses the comma. The third decimal of "2.505" is not taken, so the text
    // ends as 2.50 and is not rounded to 2.51. A minus sign can be typed.
    const struct {
        const char* typed;
        const char* shown;
    } typing[] = {{"inf", ""},  {"nan", ""},       {"1e5", "15"},
                  {"-1", "-1"}, {"1,000", "1000"}, {"2.505", "2.50"}};
    for (const auto& t : typing) {
        type(dialog->sellingPriceField(), QString::fromUtf8(t.typed));
        EXPECT_EQ(dialog->sellingPriceField()->text(), QString::fromUtf8(t.shown)) << t.typed;
    }
    dialog->markClean();
    dialog->reject();
    settle();
    // Counts over the whole test, including the cases that passed the checks, because their save
    // callback had been replaced.
    EXPECT_EQ(count(QStringLiteral("products")), 0);
}

TEST_F(ProductFormsTest, TaxCategoryAndGstChipsSetTheRates) {
    ProductFormDialog* dialog = openProductForm(std::nullopt);
    type(dialog->gstRateField(), QStringLiteral("12"));
    type(dialog->cessRateField(), QStringLiteral("1"));
    // Each round goes back to TAXABLE and types 12 again, so the 0.0 seen afterwards must come
    // from the switch of category and is not left over from the round before.
    for (const char* category : {"NILRATED", "EXEMPT", "NONGST", "ZERORATED"}) {
        choose(dialog->taxCategoryField(), QStringLiteral("TAXABLE"));
        type(dialog->gstRateField(), QStringLiteral("12"));
        choose(dialog->taxCategoryField(), QString::fromUtf8(category));
        EXPECT_EQ(dialog->gstRateField()->text(), QStringLiteral("0.0")) << category;
        EXPECT_EQ(dialog->cessRateField()->text(), QStringLiteral("0.0")) << category;
    }
    choose(dialog->taxCategoryField(), QStringLiteral("TAXABLE"));
    // Going back to TAXABLE restores neither the 12 typed before nor the 18.0 a new form starts
    // with; the rate has to be entered again.
    EXPECT_EQ(dialog->gstRateField()->text(), QStringLiteral("0.0"));

    // The order matters: 0 turns the category to NILRATED, and 5 after it shows that a rate above
    // zero brings TAXABLE back.
    const struct {
        const char* rate;
        const char* text;
        const char* category;
    } chips[] = {{"28", "28.0", "TAXABLE"}, {"0", "0.0", "NILRATED"}, {"5", "5.0", "TAXABLE"}};
    type(dialog->cessRateField(), QStringLiteral("2"));
    for (const auto& c : chips) {
        // Chips are found by the bare rate, while the label adds "% GST" to it.
        Chip* chip = dialog->gstChips()->chip(QString::fromUtf8(c.rate));
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->label(), QString::fromUtf8(c.rate) + QStringLiteral("% GST"));
        QTest::mouseClick(chip, Qt::LeftButton);
        EXPECT_EQ(dialog->gstRateField()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(dialog->taxCategoryField()->comboBox()->currentText(), QString::fromUtf8(c.category));
        // A chip leaves the cess alone, even the 0 chip that switches to NILRATED. Choosing
        // NILRATED in the drop-down, by contrast, sets the cess to 0.0.
        EXPECT_EQ(dialog->cessRateField()->text(), QStringLiteral("2"));
    }
    dialog->markClean();
    dialog->reject();
}

// Tab visits every control of the form in the order it is read, each GST chip and the quick adds
// included, and Shift+Tab walks back the same road; Space on a chip sets its rate and keeps the focus.
TEST_F(ProductFormsTest, TabVisitsEveryControlInReadingOrderAndSpacePressesAGstChip) {
    ProductFormDialog* dialog = openProductForm(std::nullopt);
    // This list is the expected Tab order itself. A control that takes the focus and is added to
    // the form must be added here at its place, or the walk fails at that stop.
    QList<QWidget*> road{dialog->nameField()->lineEdit(),      dialog->skuField()->lineEdit(),
                         dialog->hsnField()->lineEdit(),       dialog->categoryField()->comboBox(),
                         dialog->categoryField()->addButton(), dialog->unitField()->comboBox(),
                         dialog->unitField()->addButton(),     dialog->taxCategoryField()->comboBox(),
                         dialog->gstRateField()->lineEdit(),   dialog->cessRateField()->lineEdit()};
    for (const char* rate : {"0", "5", "12", "18", "28"})
        road.append(dialog->gstChips()->chip(QString::fromLatin1(rate)));
    road << dialog->sellingPriceField()->lineEdit() << dialog->costPriceField()->lineEdit()
         << dialog->mrpField()->lineEdit() << dialog->stockField()->lineEdit()
         << dialog->batchNumberField()->lineEdit() << dialog->expiryField()->lineEdit()
         << dialog->cancelButton() << dialog->saveButton();
    road.first()->setFocus(Qt::TabFocusReason);
    // Serves only the failure messages. Chips are told apart by their label; other controls are
    // named by their class and the object name of the parent widget.
    const auto name = [](const QWidget* widget) {
        if (!widget)
            return std::string("nothing");
        const auto* chip = qobject_cast<const Chip*>(widget);
        return std::string(widget->metaObject()->className()) + " " +
               (chip ? chip->label() : widget->parentWidget()->objectName()).toStdString();
    };
    // Starts at 1 because the first stop was given the focus directly. A wrong stop ends the test,
    // since each later one would be off as well.
    for (qsizetype i = 1; i < road.size(); ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        ASSERT_EQ(focused(), road.at(i)) << "stop " << i << ": " << name(focused());
    }
    // The focus is on the last stop, size() - 1, so the first Shift+Tab must land on size() - 2.
    for (qsizetype i = road.size() - 2; i >= 0; --i) {
        QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(focused(), road.at(i)) << "back to stop " << i << ": " << name(focused());
    }

    type(dialog->cessRateField(), QStringLiteral("1"));
    Chip* twelve = dialog->gstChips()->chip(QStringLiteral("12"));
    twelve->setFocus(Qt::TabFocusReason);
    QTest::keyClick(twelve, Qt::Key_Space);
    EXPECT_EQ(dialog->gstRateField()->text(), QStringLiteral("12.0"));
    EXPECT_EQ(dialog->taxCategoryField()->comboBox()->currentText(), QStringLiteral("TAXABLE"));
    EXPECT_EQ(dialog->cessRateField()->text(), QStringLiteral("1"));
    EXPECT_EQ(focused(), twelve);
    // The chip sets a rate and does not toggle: pressing 12 again neither clears the field nor
    // goes back to an earlier rate.
    QTest::keyClick(twelve, Qt::Key_Space);
    EXPECT_EQ(dialog->gstRateField()->text(), QStringLiteral("12.0")) << "a second press keeps the rate";
    Chip* zero = dialog->gstChips()->chip(QStringLiteral("0"));
    zero->setFocus(Qt::TabFocusReason);
    QTest::keyClick(zero, Qt::Key_Space);
    EXPECT_EQ(dialog->gstRateField()->text(), QStringLiteral("0.0"));
    EXPECT_EQ(dialog->taxCategoryField()->comboBox()->currentText(), QStringLiteral("NILRATED"));
    ASSERT_EQ(shown<ProductFormDialog>(), dialog) << "a chip never saves";
    dialog->markClean();
    dialog->reject();
}

// The till bills a product that is not TAXABLE at no tax, so a rate typed for it would be shown and never
// charged: both forms refuse it under the field, and the product saves once the rate is 0.
TEST_F(ProductFormsTest, ARateAboveZeroIsRefusedUnlessTheProductIsTaxable) {
    struct Case {
        const char* category;
        const char* gst;
        const char* cess;
        const char* gstMessage; // empty: passes
        const char* cessMessage;
    };
    // The first five rows are refused or pass by rate alone: 0.25 shows that any amount above zero
    // counts, and a blank cess is taken as none. NONGST breaks both rules, and both messages must
    // appear after a single click. The TAXABLE row shows that the same kind of rates pass there.
    const Case cases[] = {
        {"NILRATED", "5", "0", "Nil-rated products carry no GST: enter 0, or make the product TAXABLE.", ""},
        {"EXEMPT", "0", "1.5", "", "Exempt products carry no cess: enter 0, or make the product TAXABLE."},
        {"NONGST", "12", "2", "Non-GST products carry no GST: enter 0, or make the product TAXABLE.",
         "Non-GST products carry no cess: enter 0, or make the product TAXABLE."},
        {"ZERORATED", "0.25", "", "Zero-rated products carry no GST: enter 0, or make the product TAXABLE.",
         ""},
        {"ZERORATED", "0", "", "", ""},
        {"TAXABLE", "5", "1", "", ""},
    };
    // Counts the cases that were saved. It numbers the product names and is at the end the
    // expected number of products, 2 with the rows above.
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.gst + " / " + c.cess);
        ProductFormDialog* dialog = openProductForm(std::nullopt);
        // Read before the save, because an accepted form is gone afterwards and the SKU is the
        // only key to the stored row.
        const QString sku = dialog->skuField()->text();
        type(dialog->nameField(), QStringLiteral("Rice ") + QString::number(saved));
        // The category has to be chosen before the rates are typed: choosing an untaxed one sets
        // both rates to 0.0 and would wipe out the rates under test.
        choose(dialog->taxCategoryField(), QString::fromUtf8(c.category));
        type(dialog->gstRateField(), QString::fromUtf8(c.gst));
        type(dialog->cessRateField(), QString::fromUtf8(c.cess));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        // A case passes only when both message texts are empty; one refused rate is enough to keep
        // the form open.
        const bool passes = !*c.gstMessage && !*c.cessMessage;
        if (!passes) {
            ASSERT_EQ(shown<ProductFormDialog>(), dialog);
            EXPECT_EQ(dialog->gstRateField()->error(), QString::fromUtf8(c.gstMessage));
            EXPECT_EQ(dialog->cessRateField()->error(), QString::fromUtf8(c.cessMessage));
            EXPECT_TRUE(productRow(sku).isEmpty());
            dialog->markClean();
            dialog->reject();
            settle();
            continue;
        }
        ASSERT_EQ(shown<ProductFormDialog>(), nullptr);
        ++saved;
        const RowMap row = productRow(sku);
        ASSERT_FALSE(row.isEmpty());
        // The drop-down text and the stored text differ for this one category, ZERORATED against
        // ZERO_RATED. The others used here are stored as shown.
        const QString stored = QString::fromUtf8(c.category) == QStringLiteral("ZERORATED")
                                   ? QStringLiteral("ZERO_RATED")
                                   : QString::fromUtf8(c.category);
        EXPECT_EQ(row.value("tax_category").text(), stored);
        EXPECT_DOUBLE_EQ(row.value("gst_rate").real(), QString::fromUtf8(c.gst).toDouble());
    }
    EXPECT_EQ(count(QStringLiteral("products")), saved);

    // A batch bills under its product's category: a nil-rated product's batch takes no rate either.
    NewProduct draft = CatalogueFixture::draft(QStringLiteral("SALT-1"));
    draft.taxCategory = TaxCategory::nilRated;
    draft.gstRate = 0;
    // Creating the product also creates its first batch, so the count of batches below starts at 1
    // and not at 0.
    const Product salt = CatalogueFixture::create(draft);
    BatchFormDialog* batch = openBatchForm(salt);
    EXPECT_EQ(batch->gstRateField()->text(), QStringLiteral("0.0"));
    type(batch->stockField(), QStringLiteral("5"));
    type(batch->gstRateField(), QStringLiteral("5"));
    type(batch->cessRateField(), QStringLiteral("1"));
    QTest::mouseClick(batch->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(shown<BatchFormDialog>(), batch);
    EXPECT_EQ(batch->gstRateField()->error(),
              QStringLiteral("Nil-rated products carry no GST: enter 0, or make the product TAXABLE."));
    EXPECT_EQ(batch->cessRateField()->error(),
              QStringLiteral("Nil-rated products carry no cess: enter 0, or make the product TAXABLE."));
    // Still only the batch created with the product: the refused form has added none.
    EXPECT_EQ(batchRows(*salt.id).size(), 1);
    type(batch->gstRateField(), QStringLiteral("0"));
    // The cess is cleared and not set to 0, so this save also shows that a blank cess passes for a
    // nil-rated product.
    type(batch->cessRateField(), QString());
    QTest::mouseClick(batch->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shown<BatchFormDialog>(), nullptr);
    EXPECT_EQ(batchRows(*salt.id).size(), 2);
}

TEST_F(ProductFormsTest, QuickAddsChooseTheNewCategoryAndUnitAndARefusalStaysInTheirForm) {
    registry->get<CategoryProvider>().addCategory(QStringLiteral("Grains"), std::nullopt);
    ProductFormDialog* dialog = openProductForm(std::nullopt);
    QTest::mouseClick(dialog->categoryField()->addButton(), Qt::LeftButton);
    // The quick add opens its form as a child of the product form, so it is looked for there.
    auto* category = dialog->findChild<CategoryFormDialog*>();
    ASSERT_NE(category, nullptr);
    // The inner form is a window of its own and must become active before it can take keys.
    activate(category);
    EXPECT_EQ(category->saveButton()->text(), QStringLiteral("Create"));

    // A name in use is refused under its field in the category form, which keeps what was typed.
    type(category->nameField(), QStringLiteral("Grains"));
    QTest::mouseClick(category->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(category->isVisible());
    EXPECT_EQ(
        category->nameField()->error(),
        QStringLiteral("Failed to add category: A category named \"Grains\" already exists (deactivated "
                       "categories included)"));
    EXPECT_EQ(category->nameField()->text(), QStringLiteral("Grains"));
    // A refused category must not change the choice in the product form behind it.
    EXPECT_EQ(dialog->categoryField()->comboBox()->currentText(), QStringLiteral("Unassigned"));

    type(category->nameField(), QStringLiteral("  Spices "));
    QTest::mouseClick(category->saveButton(), Qt::LeftButton);
    settle();
    // Finding no child at all means that the inner form was deleted, which says more than its
    // being hidden.
    EXPECT_EQ(dialog->findChild<CategoryFormDialog*>(), nullptr);
    EXPECT_EQ(dialog->categoryField()->comboBox()->currentText(), QStringLiteral("Spices"));
    // The typed name had spaces around it. Both the list and the value that goes into the save
    // carry the trimmed name.
    EXPECT_EQ(dialog->chosenCategory(), std::optional<QString>(QStringLiteral("Spices")));

    QTest::mouseClick(dialog->unitField()->addButton(), Qt::LeftButton);
    auto* unit = dialog->findChild<UnitFormDialog*>();
    ASSERT_NE(unit, nullptr);
    activate(unit);
    type(unit->nameField(), QStringLiteral("Box"));
    QTest::mouseClick(unit->saveButton(), Qt::LeftButton);
    settle();
    // Only the name was typed, so the abbreviation is the field that stops the save.
    EXPECT_EQ(unit->abbreviationField()->error(), QStringLiteral("Please enter abbreviation"));
    EXPECT_EQ(focused(), unit->abbreviationField()->lineEdit()) << "the keyboard is on the refused field";
    type(unit->abbreviationField(), QStringLiteral("box"));
    EXPECT_TRUE(unit->abbreviationField()->error().isEmpty()) << "the mended field's sentence stays";
    QTest::keyClick(unit->abbreviationField()->lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_EQ(focused(), unit->saveButton());
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(dialog->findChild<UnitFormDialog*>(), nullptr);
    // The list shows the name with the abbreviation, while the product row checked at the end
    // holds only "Box".
    EXPECT_EQ(dialog->unitField()->comboBox()->currentText(), QStringLiteral("Box (box)"));

    type(dialog->nameField(), QStringLiteral("Garam Masala"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // The product is looked up by name because its SKU was the suggested one, which the test does
    // not know.
    const RowMap row =
        db->query(QStringLiteral("SELECT * FROM products WHERE name = 'Garam Masala'")).value(0);
    EXPECT_EQ(row.value("category").text(), QStringLiteral("Spices"));
    EXPECT_EQ(row.value("unit").text(), QStringLiteral("Box"));
}

TEST_F(ProductFormsTest, ATakenSkuIsRefusedInsideTheFormWithEverythingTyped) {
    // The SKU is taken before the form opens, so the clash comes from the save and not from a
    // check of the typed text.
    CatalogueFixture::product(QStringLiteral("SOAP-1"));
    registry->get<ProductProvider>().loadProducts();
    ProductFormDialog* dialog = openProductForm(std::nullopt);
    type(dialog->nameField(), QStringLiteral("Neem Soap"));
    type(dialog->skuField(), QStringLiteral("SOAP-1"));
    type(dialog->sellingPriceField(), QStringLiteral("35"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(shown<ProductFormDialog>(), dialog);
    // The refusal names the SKU and stands in the box of the form. Only the SKU itself is looked
    // for, so the rest of the sentence may change.
    EXPECT_TRUE(dialog->refusal().contains(QStringLiteral("SOAP-1"))) << dialog->refusal().toStdString();
    EXPECT_TRUE(dialog->refusalBox()->isVisible());
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Neem Soap"));
    EXPECT_EQ(dialog->sellingPriceField()->text(), QStringLiteral("35"));
    // The second save below clicks the same button, so it has to leave its busy state after a
    // refusal.
    EXPECT_FALSE(dialog->saveButton()->isBusy());

    // The refresh offers a SKU no product uses, and the save then goes through.
    dialog->skuField()->lineEdit()->actions().first()->trigger();
    // The refresh is reached as the first action in the SKU line edit; another action placed ahead
    // of it would be triggered in its stead.
    EXPECT_NE(dialog->skuField()->text(), QStringLiteral("SOAP-1"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shown<ProductFormDialog>(), nullptr);
    // The product that held SOAP-1 from the start and the one saved under the new SKU.
    EXPECT_EQ(count(QStringLiteral("products")), 2);
}

TEST_F(ProductFormsTest, AnEditChangesOnlyTheEditedFieldsInTheFile) {
    NewProduct draft = CatalogueFixture::draft(QStringLiteral("OIL-1"));
    draft.category = QStringLiteral("Retired Category");
    // More decimals than the form shows, so that text and stored value differ: 99.999 is shown as
    // 100.00 and 80.125 as 80.13. A save that read the texts back would change both prices without
    // the user touching them.
    draft.mrp = 99.999;
    draft.costPrice = 80.125;
    draft.cessRate = 1.5;
    draft.expiryDate = QStringLiteral("2027-01-31");
    const Product product = CatalogueFixture::create(draft);
    // Taken before the form opens, to compare the batch columns that the edit must leave as they
    // were.
    const RowMap before = batchRows(*product.id).value(0);

    ProductFormDialog* dialog = openProductForm(product);
    EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("Update Product"));
    EXPECT_EQ(dialog->mrpField()->text(), QStringLiteral("100.00"));
    EXPECT_EQ(dialog->costPriceField()->text(), QStringLiteral("80.13"));
    EXPECT_EQ(dialog->gstRateField()->text(), QStringLiteral("18.0"));
    EXPECT_EQ(dialog->cessRateField()->text(), QStringLiteral("1.5"));
    // A category no live entry carries is listed as it is, and kept.
    EXPECT_EQ(dialog->categoryField()->comboBox()->currentText(), QStringLiteral("Retired Category"));
    // The batch is not edited here: its number and expiry cannot be changed, and the stock is not shown.
    EXPECT_TRUE(dialog->batchNumberField()->isLocked());
    EXPECT_TRUE(dialog->expiryField()->isLocked());
    // isVisibleTo() asks whether the field would show along with the dialog, so the answer does
    // not depend on the dialog being on screen.
    EXPECT_FALSE(dialog->stockField()->isVisibleTo(dialog));
    // Checks the lock by its effect as well: a key sent to the field must leave its text
    // unchanged.
    dialog->expiryField()->lineEdit()->setFocus();
    QTest::keyClicks(focused(), QStringLiteral("x"));
    EXPECT_EQ(dialog->expiryField()->text(), QStringLiteral("2027-01-31"));

    type(dialog->nameField(), QStringLiteral("Mustard Oil 1L"));
    // The selling price belongs to the batch row, so this one edit changes the product through its
    // name and the batch through its price.
    type(dialog->sellingPriceField(), QStringLiteral("120.50"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shown<ProductFormDialog>(), nullptr);

    const RowMap stored = productRow(QStringLiteral("OIL-1"));
    EXPECT_EQ(stored.value("name").text(), QStringLiteral("Mustard Oil 1L"));
    EXPECT_EQ(stored.value("category").text(), QStringLiteral("Retired Category"));
    EXPECT_DOUBLE_EQ(stored.value("cess_rate").real(), 1.5);
    // The product has a single batch, so row 0 is the same batch as in the earlier read.
    const RowMap after = batchRows(*product.id).value(0);
    EXPECT_DOUBLE_EQ(after.value("selling_price").real(), 120.5);
    // Untouched prices keep their stored values, not their two-decimal texts.
    EXPECT_DOUBLE_EQ(after.value("mrp").real(), 99.999);
    EXPECT_DOUBLE_EQ(after.value("cost_price").real(), 80.125);
    for (const char* column : {"batch_number", "expiry_date", "current_stock", "opening_stock"})
        EXPECT_EQ(after.value(column).toText(), before.value(column).toText()) << column;

    // Choosing "Unassigned" clears the category.
    const Product edited = registry->get<ProductProvider>().products().value(0);
    dialog = openProductForm(edited);
    choose(dialog->categoryField(), QStringLiteral("Unassigned"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    // The column becomes NULL. "Unassigned" is only the label of the placeholder and must not be
    // stored as a category name.
    EXPECT_TRUE(productRow(QStringLiteral("OIL-1")).value("category").isNull());
}

TEST_F(ProductFormsTest, ABatchStartsFromThePrimaryBatchAndATakenNumberIsRefusedInsideTheForm) {
    NewProduct draft = CatalogueFixture::draft(QStringLiteral("TEA-1"));
    draft.mrp = 99.999;
    Product product = CatalogueFixture::create(draft);
    // Leaves a gap on purpose: the product has two batches, and the number that follows from
    // counting them is the one taken here.
    CatalogueFixture::addBatch(product, QStringLiteral("BATCH-003"), 4);
    registry->get<ProductProvider>().loadProducts();
    // The list is read only after the pending reads have finished. The product must carry both
    // batches, because the number the form suggests depends on them.
    ASSERT_TRUE(waitForDatabaseReads());
    product = registry->get<ProductProvider>().products().value(0);
    ASSERT_EQ(product.batches.size(), 2);

    BatchFormDialog* dialog = openBatchForm(product);
    EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("Add Batch"));
    // Two live batches suggest BATCH-003, which one of them uses: the next free number is offered.
    EXPECT_EQ(dialog->batchNumberField()->text(), QStringLiteral("BATCH-004"));
    // Prices and GST rate come filled in from the primary batch, while the stock starts at 0, as
    // it belongs to the new batch alone.
    EXPECT_EQ(dialog->sellingPriceField()->text(), QStringLiteral("100.00"));
    EXPECT_EQ(dialog->costPriceField()->text(), QStringLiteral("80.00"));
    EXPECT_EQ(dialog->stockField()->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->gstRateField()->text(), QStringLiteral("18.0"));

    // Enter moves from a field to the next one without saving.
    dialog->gstRateField()->lineEdit()->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), dialog->cessRateField()->lineEdit());
    // The count is still that of the two batches made above, so moving on with Enter has added
    // none.
    EXPECT_EQ(count(QStringLiteral("product_batches")), 2);

    // Two faults are entered at once, and they surface one after the other: the date with month 13
    // is stopped by the field check, and only when it is mended does the save run and meet the
    // taken number.
    type(dialog->batchNumberField(), QStringLiteral("BATCH-003"));
    type(dialog->stockField(), QStringLiteral("6"));
    type(dialog->expiryField(), QStringLiteral("2027-13-01"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog->expiryField()->error(), QStringLiteral("Enter a real date as YYYY-MM-DD"));
    type(dialog->expiryField(), QStringLiteral("2027-06-30"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(shown<BatchFormDialog>(), dialog);
    // Only the presence of a refusal is checked here, not its wording.
    EXPECT_FALSE(dialog->refusal().isEmpty());
    EXPECT_EQ(dialog->batchNumberField()->text(), QStringLiteral("BATCH-003"));

    // Only the number is typed again. The stock of 6 and the expiry checked in the stored row show
    // that the refused form kept the other fields.
    type(dialog->batchNumberField(), QStringLiteral("BATCH-004"));
    // Enter in the last field, Cess, moves to the save button; Enter there saves.
    dialog->cessRateField()->lineEdit()->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), dialog->saveButton());
    ASSERT_EQ(shown<BatchFormDialog>(), dialog);
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(shown<BatchFormDialog>(), nullptr);
    // The number alone is enough to find the row, since this test has only one product.
    const RowMap batch = db->query(QStringLiteral("SELECT * FROM product_batches WHERE batch_number = "
                                                  "'BATCH-004'"))
                             .value(0);
    ASSERT_FALSE(batch.isEmpty());
    EXPECT_DOUBLE_EQ(batch.value("current_stock").real(), 6);
    EXPECT_EQ(batch.value("expiry_date").text(), QStringLiteral("2027-06-30"));
    // The primary batch's MRP as stored, not as its two-decimal text.
    EXPECT_DOUBLE_EQ(batch.value("mrp").real(), 99.999);
    // A batch added later does not take over as the primary one.
    EXPECT_EQ(batch.value("is_primary").integer(), 0);
}

TEST_F(ProductFormsTest, PriceFieldsFollowTheCurrencyAndChangedInputIsNotDroppedWithoutAsking) {
    ProductFormDialog* dialog = openProductForm(std::nullopt);
    // The currency is changed while the form is open, so the price fields have to follow without
    // being opened again. They show only the sign in the brackets, "$", not the whole setting.
    settings().setCurrencySymbol(QStringLiteral("USD ($)"));
    // The cast is not checked at run time, so only fields whose line edit is a NumberField may be
    // put in this list.
    for (FormTextField* field : {dialog->sellingPriceField(), dialog->costPriceField(), dialog->mrpField()})
        EXPECT_EQ(static_cast<NumberField*>(field->lineEdit())->currencySymbol(), QStringLiteral("$"));
    type(dialog->nameField(), QStringLiteral("Half typed"));
    // Escape is sent to the field, as a user would press it while typing, and has to reach the
    // dialog from there.
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(shown<ProductFormDialog>(), dialog) << "Escape on a changed form asks first";
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Half typed"));
    // The question is searched for among all top-level windows, so it is found whatever its parent
    // is.
    AppConfirmDialog* ask = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* confirm = qobject_cast<AppConfirmDialog*>(widget); confirm && confirm->isVisible())
            ask = confirm;
    ASSERT_NE(ask, nullptr);
    // The button is found by its text. If no button reads "Discard", nothing is pressed and the
    // last check fails because the form is still open.
    for (QPushButton* button : ask->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Discard"))
            QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(shown<ProductFormDialog>(), nullptr);
}

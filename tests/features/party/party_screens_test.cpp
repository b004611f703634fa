/*
 * Drives the supplier and customer list pages and the form they share with simulated keys and
 * clicks, then checks both the widgets and the rows in the database. A test usually seeds its rows
 * by SQL, shows a page, opens the form by a button, a row or showFormDialog, types, and saves or
 * drops it. settle() follows an action before its outcome is read, and openDialog is then asked
 * again: the same pointer means the form stayed, null that it closed. The tests and the pages work
 * on the one database AppDatabase holds, so SQL triggers and renamed tables can make the pages'
 * own writes and reads fail.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "core/widgets/wheel_guard.h"
#include "features/customer/presentation/pages/customer_list_page.h"
#include "features/party/presentation/dialogs/party_form_dialog.h"
#include "features/party/presentation/models/party_table_model.h"
#include "features/supplier/presentation/pages/supplier_list_page.h"
#include "navigation/shell_fixture.h"
#include "support/cut_labels.h"
#include "support/purchase_fixture.h"
#include "support/wheel_event.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
using Field = PartyTableModel::Field;

// Adds to ShellFixture what the party tests share: the database connection, typing and button
// helpers, and supplier rows written or read by plain SQL, past the pages and their providers. The
// lookups answer null or an empty row when they find nothing, and tests use that answer as a
// result in itself.
class PartyScreensTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Taken after the base set-up and again for each test, so db is the connection AppDatabase
        // holds for this test and not one kept from an earlier test.
        db = AppDatabase::instance().database();
    }
    void TearDown() override {
        // The theme belongs to the application object, which outlives a single test. The
        // screenshot test ends its loop in dark, and without this line the next test would start
        // with that theme.
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }

    // The form shown over the page, made the active window so it has the keyboard.
    static PartyFormDialog* openDialog(const PartyListPage& page) {
        // This only looks for a form; a click or showFormDialog must have opened it before.
        // Calling it again after a save is how the tests learn whether the form is still there.
        PartyFormDialog* dialog = ShellFixture::openDialog<PartyFormDialog>(page);
        // Null is a valid answer here, meaning that no form is open, so the window check runs only
        // when there is a form to compare.
        if (dialog) {
            EXPECT_EQ(QApplication::activeWindow(), dialog);
        }
        return dialog;
    }
    // Finds the first button below scope whose text matches exactly, letter case included, and
    // gives null when there is none. Scope keeps a "Cancel" in the question apart from one in the
    // form behind it.
    static QPushButton* button(QWidget* scope, const QString& text) {
        for (QPushButton* b : scope->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Answers "Discard" to the question a form with typed input asks before it closes.
    static void discardTyped() {
        AppConfirmDialog* ask = confirmDialog();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        // That is why callers check openDialog afterwards.
        ASSERT_NE(ask, nullptr);
        QTest::mouseClick(button(ask, QStringLiteral("Discard")), Qt::LeftButton);
        settle();
    }
    // Replaces the whole content of a field through key events, as a user would, so the form
    // reacts to the typing itself. The old text is selected first and the first key overwrites it;
    // without the selection the new text would be added to what is there.
    static void type(FormTextField* field, const QString& text) {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        // keyClicks with an empty string sends no key at all and would leave the old text
        // standing, so a field is emptied by deleting the selection.
        if (text.isEmpty())
            QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        else
            QTest::keyClicks(field->lineEdit(), text);
    }
    // The focus sits on the inner line edit or combo box, not on the form field around it, so
    // callers compare with lineEdit() or comboBox(). It is null when no widget of the application
    // has the focus.
    QWidget* focused() const { return QApplication::focusWidget(); }

    RowMap supplierRow(const QString& name) {
        // The name must match the stored one exactly, so a hit also proves that surrounding spaces
        // were trimmed. There is no filter on deleted_at, so deactivated suppliers are found too.
        // With no match, value(0) gives an empty row instead of failing.
        return db->query(QStringLiteral("SELECT * FROM suppliers WHERE name = ?"), {name}).value(0);
    }
    // Writes a REGULAR supplier in state 10 with a fixed phone. An empty gstin and a deletedAt of
    // 0 are both stored as NULL, so the default is an active supplier, while 1000 makes a
    // deactivated one. Tests call it before they build the page, so that the page's first read
    // already has the rows.
    void insertSupplier(const QString& id, const QString& name, const QString& gstin, qint64 deletedAt = 0) {
        db->execute(
            QStringLiteral("INSERT INTO suppliers (id, name, phone, gstin, registration_type, state_code, "
                           "state_name, deleted_at) VALUES (?, ?, '9800000000', ?, 'REGULAR', '10', "
                           "'Bihar', ?)"),
            {id, name, gstin.isEmpty() ? SqlValue() : SqlValue(gstin),
             deletedAt ? SqlValue(deletedAt) : SqlValue()});
    }

    std::shared_ptr<SqlConnection> db;
};
} // namespace

TEST_F(PartyScreensTest, AddsASupplierWithAGstinThatChoosesItsStateWithEnterThroughTheFields) {
    SupplierListPage page;
    showActive(page, 1200);
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 0"));
    QTest::mouseClick(page.addButton(), Qt::LeftButton);
    PartyFormDialog* dialog = openDialog(page);
    ASSERT_NE(dialog, nullptr);
    // A new supplier starts as REGULAR, which makes a GSTIN compulsory. A new customer starts as
    // UNREGISTERED, as the customer tests below expect.
    EXPECT_EQ(dialog->registrationField()->currentValue().toString(), QStringLiteral("REGULAR"));
    // This test sets no shop registration, and the form starts at 10. Tests that call
    // PurchaseFixture::registration with 24 or 29 find that code here instead.
    EXPECT_EQ(dialog->stateField()->currentValue().toString(), QStringLiteral("10"));
    EXPECT_EQ(dialog->stateField()->comboBox()->currentText(), QStringLiteral("10 - Bihar"));

    // Enter moves from each field to the next one, the two drop-downs included, and from the address
    // to the save button, which it does not press; Enter on the button saves.
    dialog->nameField()->lineEdit()->setFocus();
    ASSERT_EQ(focused(), dialog->nameField()->lineEdit());
    // The spaces around the name are deliberate: the row is looked up further down as "Sharma
    // Traders", which finds it only if the form trims what was typed.
    QTest::keyClicks(focused(), QStringLiteral("  Sharma Traders "));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->contactField()->lineEdit());
    QTest::keyClicks(focused(), QStringLiteral("Ramesh"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->phoneField()->lineEdit());
    QTest::keyClicks(focused(), QStringLiteral("9876543210"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->emailField()->lineEdit());
    // The e-mail is passed over without typing, so the check on the saved row can tell NULL from
    // an empty string.
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->registrationField()->comboBox());
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->gstinField()->lineEdit());
    // Typed in lower case and stored in capitals. The leading 27 moves the state from 10 to 27
    // while the focus is still in this field, before Enter is pressed.
    QTest::keyClicks(focused(), QStringLiteral("27aaapl1234c1ze"));
    EXPECT_EQ(dialog->stateField()->currentValue().toString(), QStringLiteral("27"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->stateField()->comboBox());
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->pincodeField()->lineEdit());
    // Eight characters with the spaces, but a valid pincode of six once trimmed; the saved row
    // must hold 400001.
    QTest::keyClicks(focused(), QStringLiteral(" 400001 "));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), dialog->addressField()->lineEdit());
    QTest::keyClicks(focused(), QStringLiteral("Plot 4, MIDC"));
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), dialog->saveButton());
    // The Enter in the address may only move the focus. The same form still open and no row in the
    // table together show that nothing was saved before the button got its own Enter.
    ASSERT_EQ(openDialog(page), dialog);
    EXPECT_TRUE(supplierRow(QStringLiteral("Sharma Traders")).isEmpty());
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(openDialog(page), nullptr);

    const RowMap row = supplierRow(QStringLiteral("Sharma Traders"));
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row.value("gstin").text(), QStringLiteral("27AAAPL1234C1ZE"));
    EXPECT_EQ(row.value("registration_type").text(), QStringLiteral("REGULAR"));
    EXPECT_EQ(row.value("state_code").text(), QStringLiteral("27"));
    EXPECT_EQ(row.value("state_name").text(), QStringLiteral("Maharashtra"));
    EXPECT_EQ(row.value("pincode").text(), QStringLiteral("400001"));
    EXPECT_EQ(row.value("contact_person").text(), QStringLiteral("Ramesh"));
    EXPECT_TRUE(row.value("email").isNull());
    // Exactly one row: the Enter presses on the way through the fields must not have saved a
    // second supplier.
    EXPECT_EQ(db->query(QStringLiteral("SELECT COUNT(*) AS n FROM suppliers")).value(0).value("n").integer(),
              1);

    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::content);
    EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 1"));
    const PartyTableModel& model = *page.model();
    // Columns are looked up by field through columnOf, so a change in their order does not break
    // these checks.
    EXPECT_EQ(model.index(0, model.columnOf(Field::state)).data().toString(), QStringLiteral("Maharashtra"));
    EXPECT_EQ(model.index(0, model.columnOf(Field::gstin)).data().toString(),
              QStringLiteral("27AAAPL1234C1ZE"));
    EXPECT_EQ(model.index(0, model.columnOf(Field::status)).data().toString(), QStringLiteral("Active"));
}

TEST_F(PartyScreensTest, CustomerGstinChoosesTheStateAndRegistersWhenValidOrOfAnotherState) {
    struct Case {
        const char* typed;
        const char* state;
        const char* registration;
    };
    // Two things turn UNREGISTERED into REGULAR: a code that moves the state, or a whole GSTIN
    // whose check character fits. For 10ABCDE1234F1Z the weighted sum of the 14 characters is 165;
    // 165 mod 36 is 21, and 36 - 21 = 15 stands for F. So the ending F registers the customer, and
    // the ending A does not.
    const Case cases[] = {
        {"07", "07", "REGULAR"},                   // Delhi, and UNREGISTERED turns REGULAR
        {"10", "10", "UNREGISTERED"},              // already Bihar: nothing changes yet
        {"10ABCDE1234F1ZF", "10", "REGULAR"},      // a whole valid GSTIN of the chosen state
        {"10abcde1234f1zf", "10", "REGULAR"},      // the same, typed in lower case
        {"10ABCDE1234F1ZA", "10", "UNREGISTERED"}, // its check character is wrong
        {"7", "10", "UNREGISTERED"},               // one character
        {"99", "10", "UNREGISTERED"},              // no state has that code
    };
    CustomerListPage page;
    showActive(page, 1200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        PartyFormDialog* dialog = openDialog(page);
        ASSERT_NE(dialog, nullptr);
        // The customer form has no contact person, and its accessor gives null, so code shared by
        // both forms must not use contactField() without a check.
        EXPECT_EQ(dialog->contactField(), nullptr);
        // Checked in each round, since a form opened again must start afresh and not keep the
        // REGULAR that the case before it reached.
        EXPECT_EQ(dialog->registrationField()->currentValue().toString(), QStringLiteral("UNREGISTERED"));
        type(dialog->gstinField(), QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog->stateField()->currentValue().toString(), QString::fromUtf8(c.state));
        EXPECT_EQ(dialog->registrationField()->currentValue().toString(), QString::fromUtf8(c.registration));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        settle();
        // Each case has typed into the GSTIN field, so Cancel does not close the form at once but
        // brings up the question, which has to be answered before the next round.
        discardTyped();
        EXPECT_EQ(openDialog(page), nullptr);
    }
}

// In a shop of the GSTIN's own state the customer is saved REGULAR with its GSTIN; a registration type
// chosen by hand other than UNREGISTERED is kept.
TEST_F(PartyScreensTest, ALocalGstinSavesANewCustomerAsRegistered) {
    // Set before the page and its form exist, because a new form takes its first state from this
    // registration.
    PurchaseFixture::registration(QStringLiteral("24"), QStringLiteral("24AAACG1234A1Z5"));
    struct Case {
        const char* name;
        const char* chosen;
        const char* saved;
    };
    const Case cases[] = {
        {"Gopal Kirana", "UNREGISTERED", "REGULAR"},
        {"Hari Provisions", "COMPOSITION", "COMPOSITION"},
    };
    CustomerListPage page;
    showActive(page, 1200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        PartyFormDialog* dialog = openDialog(page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->stateField()->currentValue().toString(), QStringLiteral("24"));
        // The type is chosen before the GSTIN is typed, so the typing has the chance to override
        // it. The state is 24 already, so only the complete, valid GSTIN can cause the change:
        // UNREGISTERED becomes REGULAR, COMPOSITION stays.
        dialog->registrationField()->setCurrentValue(QString::fromUtf8(c.chosen));
        type(dialog->nameField(), QString::fromUtf8(c.name));
        type(dialog->phoneField(), QStringLiteral("9876543210"));
        type(dialog->gstinField(), QStringLiteral("24AAFCG5678Q1ZU"));
        EXPECT_EQ(dialog->registrationField()->currentValue().toString(), QString::fromUtf8(c.saved));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        // An ASSERT, so that a form left open by a refused save ends the test here instead of
        // standing in the way of the next customer.
        ASSERT_EQ(openDialog(page), nullptr);
        const RowMap row =
            db->query(QStringLiteral("SELECT * FROM customers WHERE name = ?"), {QString::fromUtf8(c.name)})
                .value(0);
        EXPECT_EQ(row.value("gstin").text(), QStringLiteral("24AAFCG5678Q1ZU"));
        // Customers keep the registration in gst_registration_type, suppliers in
        // registration_type; a query written for one table does not fit the other.
        EXPECT_EQ(row.value("gst_registration_type").text(), QString::fromUtf8(c.saved));
        EXPECT_EQ(row.value("state_code").text(), QStringLiteral("24"));
    }
}

// A new supplier or customer opens in the shop's own state, the one of the registration it bills under,
// and the wheel turned over the state drop-down while the user is in another box leaves it there.
TEST_F(PartyScreensTest, ANewPartyOpensInTheShopsStateWhichTheWheelDoesNotChange) {
    WheelGuard::install();
    PurchaseFixture::registration(QStringLiteral("29"), QStringLiteral("29AAGCS1234K1Z7"));
    SupplierListPage suppliers;
    CustomerListPage customers;
    // The list type is spelled out because the two addresses have different pointer types, from
    // which no common element type could be deduced.
    for (PartyListPage* page : std::initializer_list<PartyListPage*>{&suppliers, &customers}) {
        showActive(*page, 1200);
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        PartyFormDialog* dialog = openDialog(*page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->stateField()->comboBox()->currentText(), QStringLiteral("29 - Karnataka"));
        // The point of the test is a wheel turned over a box that does not have the focus, so the
        // focus is put elsewhere first.
        dialog->nameField()->lineEdit()->setFocus();
        // Both directions are tried, and the notches add up to -2 and not to 0, so steps that did
        // reach the drop-down would not cancel out before the state is checked.
        for (const int notches : {-1, -3, 2})
            turnWheel(dialog->stateField()->comboBox(), notches);
        EXPECT_EQ(dialog->stateField()->currentValue().toString(), QStringLiteral("29"));
        EXPECT_EQ(focused(), dialog->nameField()->lineEdit());
        // Nothing was typed in this form, so it closes without the question and discardTyped() is
        // not called.
        dialog->reject();
        settle();
        EXPECT_EQ(openDialog(*page), nullptr);
        page->hide();
    }
}

TEST_F(PartyScreensTest, RefusedFieldsKeepTheDialogOpenWithTheirMessagesAndSaveNothing) {
    // One form filled in and the single message it must cause. The fields not named in a case hold
    // acceptable values, so the message can come only from the rule under test.
    struct Case {
        const char* name;
        const char* phone;
        const char* gstin;
        const char* registration;
        const char* pincode;
        const char* field; // the field whose message shows
        const char* message;
        const char* state = nullptr; // chosen after the GSTIN, which chooses its own
    };
    // Spaces alone count as empty for name and phone, while the two digits "98" pass.
    // 27ABCDE1234F1Z has 14 characters, so its length is refused; 27aapfu0939f1za has 15, but its
    // check character works out to V, not A. The pincodes have five digits, seven digits and a
    // letter among six characters, and an empty one is accepted.
    const Case cases[] = {
        {"   ", "98", "", "UNREGISTERED", "", "name", "Please enter vendor name"},
        {"A", "  ", "", "UNREGISTERED", "", "phone", "Phone is required"},
        {"A", "98", "27ABCDE1234F1Z", "REGULAR", "", "gstin", "Invalid 15-char GSTIN"},
        {"A", "98", "27aapfu0939f1za", "REGULAR", "", "gstin",
         "Enter a valid GSTIN: its last character does not match."},
        {"A", "98", "29AAGCS1234K1Z7", "REGULAR", "", "state",
         "This GSTIN is registered in 29 - Karnataka: choose that state.", "31"},
        {"A", "98", "", "REGULAR", "", "gstin", "GSTIN is required for a registered party"},
        {"A", "98", "", "COMPOSITION", "", "gstin", "GSTIN is required for a registered party"},
        {"A", "98", "", "UNREGISTERED", "80000", "pincode", "6-digit pincode"},
        {"A", "98", "", "UNREGISTERED", "8000011", "pincode", "6-digit pincode"},
        {"A", "98", "", "UNREGISTERED", "80000a", "pincode", "6-digit pincode"},
    };
    SupplierListPage page;
    showActive(page, 1200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        page.showFormDialog(std::nullopt);
        PartyFormDialog* dialog = openDialog(page);
        ASSERT_NE(dialog, nullptr);
        type(dialog->nameField(), QString::fromUtf8(c.name));
        type(dialog->phoneField(), QString::fromUtf8(c.phone));
        type(dialog->gstinField(), QString::fromUtf8(c.gstin));
        // Must follow the GSTIN: typing 29AAGCS1234K1Z7 chooses state 29 by itself, and only a
        // later choice of 31 leaves the two in conflict.
        if (c.state)
            dialog->stateField()->setCurrentValue(QString::fromUtf8(c.state));
        // Also set after the GSTIN, since typing one can change the registration type and would
        // undo an earlier choice.
        dialog->registrationField()->setCurrentValue(QString::fromUtf8(c.registration));
        type(dialog->pincodeField(), QString::fromUtf8(c.pincode));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        ASSERT_EQ(openDialog(page), dialog);
        // The text fields are gathered by the names used in the cases, so one loop checks that the
        // named field has the message and the others have none. The state is a drop-down of
        // another type and is checked on its own below.
        const QMap<QString, FormTextField*> fields{{"name", dialog->nameField()},
                                                   {"phone", dialog->phoneField()},
                                                   {"gstin", dialog->gstinField()},
                                                   {"pincode", dialog->pincodeField()}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            EXPECT_EQ(it.value()->error(), it.key() == c.field ? QString::fromUtf8(c.message) : QString())
                << it.key().toStdString();
        EXPECT_EQ(dialog->stateField()->error(),
                  QLatin1String(c.field) == "state" ? QString::fromUtf8(c.message) : QString());
        // The form leaves the typed text alone when it refuses it: in the first case the three
        // spaces are still in the name field.
        EXPECT_EQ(dialog->nameField()->text(), QString::fromUtf8(c.name));
        dialog->reject();
        settle();
        discardTyped();
    }
    // Counted once after the ten cases, so a row saved by an earlier refusal would show here as
    // well.
    EXPECT_EQ(db->query(QStringLiteral("SELECT COUNT(*) AS n FROM suppliers")).value(0).value("n").integer(),
              0);
}

TEST_F(PartyScreensTest, EscapeAsksBeforeTypedInputIsDroppedAndAStoreRefusalShowsInsideTheForm) {
    SupplierListPage page;
    showActive(page, 1200);
    page.showFormDialog(std::nullopt);
    PartyFormDialog* dialog = openDialog(page);
    ASSERT_NE(dialog, nullptr);
    type(dialog->nameField(), QStringLiteral("Sharma Traders"));
    type(dialog->phoneField(), QStringLiteral("9876543210"));
    // A new supplier starts as REGULAR and would be stopped by the missing GSTIN. UNREGISTERED
    // lets the form pass its own checks, so the save below really reaches the store.
    dialog->registrationField()->setCurrentValue(QStringLiteral("UNREGISTERED"));

    // Escape asks; keeping the form keeps everything typed.
    QTest::keyClick(dialog->phoneField()->lineEdit(), Qt::Key_Escape);
    settle();
    AppConfirmDialog* ask = confirmDialog();
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(button(ask, QStringLiteral("Cancel")), Qt::LeftButton);
    settle();
    ASSERT_EQ(openDialog(page), dialog);
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Sharma Traders"));

    // A write the store refuses leaves the form open with its reason and the typed values.
    db->execute(QStringLiteral("CREATE TRIGGER refuse_suppliers BEFORE INSERT ON suppliers BEGIN "
                               "SELECT RAISE(ABORT, 'disk is full'); END"));
    // The trigger aborts the INSERT with its own text, so the reason shown must be made of two
    // parts: the "Failed to" lead and the database's message.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(openDialog(page), dialog);
    EXPECT_TRUE(dialog->refusal().startsWith(QStringLiteral("Failed to"))) << dialog->refusal().toStdString();
    EXPECT_TRUE(dialog->refusal().contains(QStringLiteral("disk is full")))
        << dialog->refusal().toStdString();
    EXPECT_EQ(dialog->phoneField()->text(), QStringLiteral("9876543210"));

    // Once the store takes it again, the same form saves.
    db->execute(QStringLiteral("DROP TRIGGER refuse_suppliers"));
    // Pressed on the same form with nothing typed again, which shows that the refusal left both
    // the values and the save button usable.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(openDialog(page), nullptr);
    EXPECT_FALSE(supplierRow(QStringLiteral("Sharma Traders")).isEmpty());
}

// A write the store refuses is said in its form, which stays open with what was typed: a refused
// GSTIN under its field (or the state's), any other refusal above the fields. The list behind it stays
// the one read, also once the form is dropped; only a list that cannot be read gives way to the
// failure and its Retry.
TEST_F(PartyScreensTest, ARefusedWriteIsSaidInItsFormAndTheListStaysAsItWas) {
    // One kind of party and the way the store refuses its GSTIN. The page is given as a function
    // because each round needs a new one, built after its row is in the table.
    struct Case {
        const char* name;
        std::function<PartyListPage*()> page;
        QString table;
        QString registrationColumn;
        // A party pulled without a state: the form opens it in the shop's, so the store judges its GSTIN.
        QString storedGstin;
        bool refusedAtState;
        QString refusal;
    };
    // 27AAAPL1234C1ZE is a valid number, but the form opens in state 10, so the refusal belongs to
    // the state. 10AAAPL1234C1ZU matches the state, but its check character should be T, so the
    // refusal belongs to the GSTIN. The "Failed to update" lead marks these as answers from the
    // store; the form's own checks show the bare sentence.
    const Case cases[] = {
        {"customer with another state's GSTIN", [] { return new CustomerListPage; },
         QStringLiteral("customers"), QStringLiteral("gst_registration_type"),
         QStringLiteral("27AAAPL1234C1ZE"), true,
         QStringLiteral("Failed to update customer: Exception: This GSTIN is registered in 27 - "
                        "Maharashtra: choose that state.")},
        {"supplier with a GSTIN that cannot exist", [] { return new SupplierListPage; },
         QStringLiteral("suppliers"), QStringLiteral("registration_type"), QStringLiteral("10AAAPL1234C1ZU"),
         false,
         QStringLiteral("Failed to update supplier: Exception: Enter a valid GSTIN: its last character does "
                        "not match.")},
    };
    // Called after each refusal to show that the list still has its one row with the old phone,
    // 9800000000, so neither the refused edit nor a partial reload has reached it. A failed ASSERT
    // ends only this lambda, not the test.
    const auto listIsWhole = [](const PartyListPage& page) {
        EXPECT_EQ(page.frame()->state(), ListPageFrame::State::content);
        ASSERT_EQ(page.model()->rowCount(), 1);
        EXPECT_EQ(page.model()->rowAt(0).name, QStringLiteral("Anand Stores"));
        EXPECT_EQ(page.model()->rowAt(0).phone, QStringLiteral("9800000000"));
        EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 1"));
    };
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Table and column names cannot be bound as SQL parameters, so they are put into the text
        // with arg(), while the GSTIN is bound. The state columns are left out on purpose: that
        // gap is what makes the form fill in the shop's state.
        db->execute(
            QStringLiteral("INSERT INTO %1 (id, name, phone, gstin, %2) VALUES ('P1', 'Anand Stores', "
                           "'9800000000', ?, 'REGULAR')")
                .arg(c.table, c.registrationColumn),
            {c.storedGstin});
        // The factory returns a bare new object; holding it here destroys the page at the end of
        // each round, before the next kind of party is shown.
        std::unique_ptr<PartyListPage> page(c.page());
        showActive(*page, 1200);
        listIsWhole(*page);

        // An add the store refuses: its reason above the fields.
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        PartyFormDialog* dialog = openDialog(*page);
        ASSERT_NE(dialog, nullptr);
        type(dialog->nameField(), QStringLiteral("Sharma Traders"));
        type(dialog->phoneField(), QStringLiteral("9876543210"));
        // As a new supplier starts as REGULAR, the form itself would ask for a GSTIN; with
        // UNREGISTERED the save gets as far as the trigger.
        dialog->registrationField()->setCurrentValue(QStringLiteral("UNREGISTERED"));
        db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, "
                                   "'disk is full'); END")
                        .arg(c.table));
        // Ctrl+Enter saves from within a field, where Enter alone would only move to the next one.
        QTest::keyClick(dialog->phoneField()->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        settle();
        // Dropped before the checks, so a failing ASSERT does not leave it behind, and the name is
        // free again for the trigger on sync_outbox further down.
        db->execute(QStringLiteral("DROP TRIGGER refuse"));
        ASSERT_EQ(openDialog(*page), dialog);
        EXPECT_TRUE(dialog->refusal().endsWith(QStringLiteral("disk is full")))
            << dialog->refusal().toStdString();
        EXPECT_EQ(dialog->phoneField()->text(), QStringLiteral("9876543210"));
        // The button must leave its busy state after a failure too, or the user could not try
        // again.
        EXPECT_FALSE(dialog->saveButton()->isBusy());
        listIsWhole(*page);
        QTest::keyClick(dialog->phoneField()->lineEdit(), Qt::Key_Escape);
        settle();
        discardTyped();
        EXPECT_EQ(openDialog(*page), nullptr);
        listIsWhole(*page);

        // An edit whose GSTIN the store refuses: said beside its field, which gets the keyboard.
        page->showFormDialog(QStringLiteral("P1"));
        dialog = openDialog(*page);
        ASSERT_NE(dialog, nullptr);
        // Only the phone is changed. The GSTIN stays as it was stored, so it is the store and not
        // the form that finds fault with it.
        type(dialog->phoneField(), QStringLiteral("9811111111"));
        QTest::keyClick(dialog->phoneField()->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        settle();
        ASSERT_EQ(openDialog(*page), dialog);
        // Exactly one of the two is empty in each case, so the checks below prove both that the
        // sentence shows at the right field and that the other field stays clear.
        const QString besideGstin = c.refusedAtState ? QString() : c.refusal;
        const QString besideState = c.refusedAtState ? c.refusal : QString();
        EXPECT_EQ(dialog->gstinField()->error(), besideGstin);
        EXPECT_EQ(dialog->stateField()->error(), besideState);
        EXPECT_EQ(dialog->refusal(), QString()) << "said beside its field, not above the form";
        // The cast gives both branches of the conditional a common type; a combo box pointer and a
        // line edit pointer have none by themselves.
        EXPECT_EQ(focused(), c.refusedAtState ? static_cast<QWidget*>(dialog->stateField()->comboBox())
                                              : dialog->gstinField()->lineEdit());
        EXPECT_EQ(dialog->phoneField()->text(), QStringLiteral("9811111111"));
        listIsWhole(*page);
        dialog->grab().save(folder + QStringLiteral("/party_refused_") + c.table + QStringLiteral(".png"));
        // Typing elsewhere keeps the sentence; mending its field takes it back.
        QTest::keyClick(dialog->phoneField()->lineEdit(), Qt::Key_2);
        EXPECT_EQ(dialog->gstinField()->error(), besideGstin);
        EXPECT_EQ(dialog->stateField()->error(), besideState);
        // Each refusal is mended at its own field. For the state, typing 27 into the drop-down
        // picks the entry that begins with it, which then agrees with the GSTIN.
        if (c.refusedAtState) {
            dialog->stateField()->comboBox()->setFocus();
            QTest::keyClicks(dialog->stateField()->comboBox(), QStringLiteral("27"));
            EXPECT_EQ(dialog->stateField()->currentValue().toString(), QStringLiteral("27"));
        } else {
            // Changes the last character from U to T. The weighted sum of the first 14 characters
            // is 151; 151 mod 36 is 7, and 36 - 7 = 29 stands for T, so the number is now valid.
            type(dialog->gstinField(), QStringLiteral("10AAAPL1234C1ZT"));
        }
        EXPECT_EQ(dialog->gstinField()->error(), QString());
        EXPECT_EQ(dialog->stateField()->error(), QString());
        QTest::keyClick(dialog->phoneField()->lineEdit(), Qt::Key_Escape);
        settle();
        discardTyped();
        EXPECT_EQ(openDialog(*page), nullptr);
        // The phone typed in the dropped form must not appear in the list either, which still has
        // 9800000000.
        listIsWhole(*page);

        // A deactivation the store refuses: its reason in a red toast over the list.
        db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox BEGIN SELECT "
                                   "RAISE(ABORT, 'outbox refused'); END"));
        // The trigger sits on sync_outbox and not on the party's table: failing to queue the
        // change must be enough to refuse the deactivation.
        page->confirmDeactivate(QStringLiteral("P1"));
        AppConfirmDialog* confirm = confirmDialog();
        ASSERT_NE(confirm, nullptr);
        QTest::mouseClick(button(confirm, QStringLiteral("Deactivate")), Qt::LeftButton);
        settle();
        db->execute(QStringLiteral("DROP TRIGGER refuse"));
        // The confirm dialog has closed by now, so the reason cannot be shown in a form and is
        // looked for on the page itself.
        const SnackBar* bar = SnackBar::current(page.get());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->kind(), SnackBar::Kind::failure);
        EXPECT_TRUE(bar->message().endsWith(QStringLiteral("outbox refused")))
            << bar->message().toStdString();
        listIsWhole(*page);

        // The list that cannot be read: the failure in its place, and Retry reads it again.
        db->execute(QStringLiteral("ALTER TABLE %1 RENAME TO away").arg(c.table));
        page->searchField()->setFocus();
        // One letter is enough to make the page read its table again, which is missing at this
        // moment. An "a" also matches "Anand Stores", so the same search finds the row once the
        // table is back.
        QTest::keyClick(page->searchField(), Qt::Key_A);
        settle();
        EXPECT_EQ(page->frame()->state(), ListPageFrame::State::error);
        EXPECT_TRUE(page->frame()->errorText().startsWith(QStringLiteral("Failed to load ")))
            << page->frame()->errorText().toStdString();
        // The table gets its name back before Retry is pressed, otherwise the second read would
        // fail like the first.
        db->execute(QStringLiteral("ALTER TABLE away RENAME TO %1").arg(c.table));
        QTest::mouseClick(page->frame()->retryButton(), Qt::LeftButton);
        settle();
        // This list is freshly read, so finding the row with its old phone also shows that the
        // refused edit and deactivation left nothing in the table.
        listIsWhole(*page);
    }
}

TEST_F(PartyScreensTest, AnEditOpensWithTheStoredValuesAndABlankedGstinIsCleared) {
    insertSupplier(QStringLiteral("S1"), QStringLiteral("Anand Stores"), QStringLiteral("10AAAPL1234C1ZT"));
    db->execute(QStringLiteral("UPDATE suppliers SET email = 'a@b.in' WHERE id = 'S1'"));
    // Has neither state, registration type nor GSTIN, which gives the second half of the test a
    // party with gaps for the form to fill.
    db->execute(
        QStringLiteral("INSERT INTO suppliers (id, name, phone) VALUES ('S2', 'Bina Agencies', '1')"));
    SupplierListPage page;
    showActive(page, 1200);
    ASSERT_EQ(page.model()->rowCount(), 2);

    // A click on the row opens its edit form.
    const int row = page.model()->rowOfId(QStringLiteral("S1"));
    // The row is found by id, so the sort order does not matter. visualRect is in viewport
    // coordinates, which is why the click goes to the viewport and not to the table.
    const QRect cell = page.table()->visualRect(page.model()->index(row, 0));
    QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    PartyFormDialog* dialog = openDialog(page);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("Update Supplier"));
    EXPECT_EQ(dialog->gstinField()->text(), QStringLiteral("10AAAPL1234C1ZT"));
    type(dialog->gstinField(), QString());
    type(dialog->emailField(), QString());
    // Needed for the save to pass: a registered party with an empty GSTIN is refused by the form.
    dialog->registrationField()->setCurrentValue(QStringLiteral("UNREGISTERED"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(openDialog(page), nullptr);
    const RowMap stored = supplierRow(QStringLiteral("Anand Stores"));
    // The emptied fields must be stored as NULL, the same as a supplier that never had them, and
    // not as empty strings.
    EXPECT_TRUE(stored.value("gstin").isNull());
    EXPECT_TRUE(stored.value("email").isNull());
    EXPECT_EQ(stored.value("registration_type").text(), QStringLiteral("UNREGISTERED"));

    // A party stored without a state opens with Bihar, and saving stores it.
    page.showFormDialog(QStringLiteral("S2"));
    dialog = openDialog(page);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->stateField()->currentValue().toString(), QStringLiteral("10"));
    dialog->registrationField()->setCurrentValue(QStringLiteral("UNREGISTERED"));
    QLineEdit* address = dialog->addressField()->lineEdit();
    address->setFocus();
    // Two quick Enters save once.
    QTest::keyClick(address, Qt::Key_Return);
    // Sent with no settle() in between, so the second key comes before the test has let the form
    // finish with the first.
    QTest::keyClick(address, Qt::Key_Return);
    settle();
    const RowMap bina = supplierRow(QStringLiteral("Bina Agencies"));
    EXPECT_EQ(bina.value("state_code").text(), QStringLiteral("10"));
    EXPECT_EQ(bina.value("state_name").text(), QStringLiteral("Bihar"));
    // A save puts an entry for the party into sync_outbox, so the number of entries for S2 tells
    // how often the form saved. The row itself was seeded by plain SQL; a second save would make
    // this 2.
    EXPECT_EQ(db->query(QStringLiteral("SELECT COUNT(*) AS n FROM sync_outbox WHERE row_id = 'S2'"))
                  .value(0)
                  .value("n")
                  .integer(),
              1);
}

TEST_F(PartyScreensTest, DeactivationAsksFirstAndADeactivatedPartyKeepsOnlyItsEditActionInBothLayouts) {
    insertSupplier(QStringLiteral("S1"), QStringLiteral("Anand Stores"), QString());
    insertSupplier(QStringLiteral("S2"), QStringLiteral("Old Mill"), QString(), 1000);
    SupplierListPage page;
    showActive(page, 1200);
    // Two suppliers are stored, but the one with a deleted_at is left out until the page is told
    // to include it.
    ASSERT_EQ(page.model()->rowCount(), 1);

    const QModelIndex actions = page.model()->index(0, page.model()->columnOf(Field::actions));
    // Aims 24 pixels in from the right edge of the actions cell, where the last action lies. In a
    // cell 100 pixels wide the centre is at 49, and 49 + 50 - 24 = 75. A change in the size or
    // order of the actions can make this click miss.
    QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      page.table()->visualRect(actions).center() +
                          QPoint(page.table()->visualRect(actions).width() / 2 - 24, 0));
    settle();
    AppConfirmDialog* confirm = confirmDialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(openDialog(page), nullptr) << "the deactivate action opens no edit form";
    EXPECT_NE(button(confirm, QStringLiteral("Deactivate")), nullptr);
    // The question is looked for among all labels of the dialog, so the test depends on its
    // wording and not on which label holds it.
    bool asked = false;
    for (QLabel* label : confirm->findChildren<QLabel*>())
        asked |=
            label->text() == QStringLiteral("Are you sure you want to deactivate supplier \"Anand Stores\"?");
    EXPECT_TRUE(asked);
    QTest::mouseClick(button(confirm, QStringLiteral("Deactivate")), Qt::LeftButton);
    settle();
    // Deactivating marks the row and does not remove it: the supplier is still found by name, now
    // with a deleted_at.
    EXPECT_FALSE(supplierRow(QStringLiteral("Anand Stores")).value("deleted_at").isNull());
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::empty);

    QTest::mouseClick(page.includeDeactivated(), Qt::LeftButton);
    settle();
    ASSERT_EQ(page.model()->rowCount(), 2);
    EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 2"));
    // Row 0 will do whatever the order, since both suppliers are deactivated by now.
    const QModelIndex status = page.model()->index(0, page.model()->columnOf(Field::status));
    EXPECT_EQ(status.data().toString(), QStringLiteral("Inactive"));
    EXPECT_EQ(status.data(TableModelBase::StateRole).value<CellTone>(), CellTone::muted);
    // The cast is not checked at run time, so the actions column must keep a RowActionsDelegate.
    // From the index made before the list was read again only the column is used; the indexes
    // passed on are made anew.
    auto* rowActions =
        static_cast<RowActionsDelegate*>(page.table()->itemDelegateForColumn(actions.column()));
    ASSERT_EQ(rowActions->actionsOf(page.model()->index(0, actions.column())).size(), 1);
    EXPECT_EQ(rowActions->actionsOf(page.model()->index(0, actions.column())).first().key,
              QStringLiteral("edit"));

    // At a width of 700 the page changes from the table to cards, which have a delegate and action
    // places of their own, so the same rule is checked a second time there.
    page.resize(700, 700);
    settle();
    ASSERT_TRUE(page.frame()->isNarrow());
    const QList<RowAction> cardActions = page.cards()->cardDelegate()->actionsOf(page.model()->index(0, 0));
    ASSERT_EQ(cardActions.size(), 1);
    EXPECT_EQ(cardActions.first().key, QStringLiteral("edit"));
    const QRect card = page.cards()->visualRect(page.model()->index(0, 0));
    // The delegate computes the places of the actions from the card's rectangle, so the click
    // follows the layout instead of a fixed offset.
    const QList<QRect> rects = page.cards()->cardDelegate()->actionRects(card, page.model()->index(0, 0));
    ASSERT_EQ(rects.size(), 1);
    QTest::mouseClick(page.cards()->viewport(), Qt::LeftButton, Qt::NoModifier, rects.first().center());
    settle();
    EXPECT_NE(openDialog(page), nullptr) << "a deactivated card can still be edited";
}

TEST_F(PartyScreensTest, SearchNarrowsTheTotalAndTheFieldStartsEmpty) {
    insertSupplier(QStringLiteral("S1"), QStringLiteral("Anand Stores"), QString());
    insertSupplier(QStringLiteral("S2"), QStringLiteral("Bina Agencies"), QString());
    // Leaves behind a search that matches no supplier, as if from an earlier visit. The page must
    // clear it in the provider as well as in its field, or the total would be 0 and not 2.
    registry->get<SupplierProvider>().setSearchQuery(QStringLiteral("zzz"));
    SupplierListPage page;
    showActive(page, 1200);
    EXPECT_EQ(page.searchField()->text(), QString());
    EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 2"));
    QTest::keyClicks(page.searchField(), QStringLiteral("bina"));
    settle();
    EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 1"));
    // With the search field as focus proxy, giving the focus to the page puts the cursor there.
    EXPECT_EQ(page.focusProxy(), page.searchField());
}

// Every hint of a new customer's form reads whole in its field at the screen sizes shops use, the
// e-mail's in its half-width field among them.
TEST_F(PartyScreensTest, TheNewCustomerFormsHintsReadWhole) {
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QSize& size : {QSize(1366, 768), QSize(800, 600)}) {
        const QString name = QStringLiteral("customer_form_hints_%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        CustomerListPage page;
        showActive(page, size.width(), size.height());
        page.showFormDialog(std::nullopt);
        PartyFormDialog* dialog = openDialog(page);
        ASSERT_NE(dialog, nullptr);
        settle();
        // The picture, such as customer_form_hints_800x600.png, is written before the hints are
        // checked, so it is there to look at when the check fails.
        EXPECT_TRUE(dialog->grab().save(folder + "/" + name + ".png"));
        // The cut hints are joined into one text and compared with an empty one, so a failure
        // prints which hints do not fit instead of only their number.
        EXPECT_EQ(cutPlaceholders(*dialog).join(" | ").toStdString(), "");
        dialog->reject();
        settle();
    }
}

TEST_F(PartyScreensTest, WritesScreenshotsOfBothScreensAndTheirFormsInLightDarkAndNarrow) {
    insertSupplier(QStringLiteral("S1"), QStringLiteral("Anand Stores"), QStringLiteral("10AAAPL1234C1ZT"));
    db->execute(
        QStringLiteral("UPDATE suppliers SET contact_person = 'Anand Kumar', email = 'orders@anand.in', "
                       "address = 'Station Road, Patna' WHERE id = 'S1'"));
    insertSupplier(QStringLiteral("S2"), QStringLiteral("Bina Agencies"), QString());
    insertSupplier(QStringLiteral("S3"), QStringLiteral("Old Mill Traders"), QString(), 1000);
    db->execute(QStringLiteral("INSERT INTO customers (id, name, phone, email, gstin, gst_registration_type, "
                               "state_code, state_name) VALUES ('C1', 'Rahul Kumar', '9811111111', "
                               "'rahul@example.com', NULL, 'UNREGISTERED', '10', 'Bihar'), ('C2', 'Kumar "
                               "Enterprises', '9822222222', NULL, '27AAAPM1234C1ZD', 'REGULAR', '27', "
                               "'Maharashtra')"));
    // Set on the provider before the pages are built, so the deactivated "Old Mill Traders" is
    // part of the supplier pictures.
    registry->get<SupplierProvider>().toggleIncludeDeleted(true);
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    // For each theme and each of the two pages four pictures are saved: list, edit form, narrow
    // list and narrow new form, 16 in all. The theme is part of the file name, as in
    // suppliers_form_dark.png, so the second round does not overwrite the first.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        // Applied before the pages are created, so they are built under the theme they are
        // pictured in.
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        SupplierListPage suppliers;
        CustomerListPage customers;
        for (PartyListPage* page :
             {static_cast<PartyListPage*>(&suppliers), static_cast<PartyListPage*>(&customers)}) {
            const QString name =
                page == &suppliers ? QStringLiteral("suppliers") : QStringLiteral("customers");
            // The page is grabbed on its own, so it has to paint its own background for the
            // picture to show the theme's colour behind the widgets.
            page->setAutoFillBackground(true);
            showActive(*page, 1280, 640);
            EXPECT_TRUE(page->grab().save(folder + "/" + name + "_" + theme + ".png"));
            // The first row's id opens the form with stored values. The narrow picture further
            // down uses nullopt and shows the empty form.
            page->showFormDialog(page->model()->idAt(0));
            PartyFormDialog* dialog = openDialog(*page);
            ASSERT_NE(dialog, nullptr);
            settle();
            EXPECT_TRUE(dialog->grab().save(folder + "/" + name + "_form_" + theme + ".png"));
            // Nothing was changed in the form, so it closes without a question and the page can be
            // resized for the narrow pictures.
            dialog->reject();
            page->resize(560, 760);
            settle();
            EXPECT_TRUE(page->frame()->isNarrow());
            EXPECT_TRUE(page->grab().save(folder + "/" + name + "_narrow_" + theme + ".png"));
            page->showFormDialog(std::nullopt);
            dialog = openDialog(*page);
            ASSERT_NE(dialog, nullptr);
            settle();
            EXPECT_TRUE(dialog->grab().save(folder + "/" + name + "_form_narrow_" + theme + ".png"));
            dialog->reject();
            // Hidden before the other page is shown, so that the two do not compete for the active
            // window that openDialog expects the form to be.
            page->hide();
        }
    }
}

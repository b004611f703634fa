/*
 * Drives the list pages and entry forms for categories, units and godowns the way a user would, by
 * mouse and keyboard, and checks the outcome both on screen and in the database. A typical test
 * opens a page, finds the form or confirmation it raises, acts on it, lets the event loop settle,
 * then compares the card list with the stored row. Pages and tests share the providers held in the
 * registry and one database connection, so a test can seed data, or break the store, behind a
 * page's back. Rows written by plain SQL bypass the providers, which have to be told to load again
 * before a page can show them. Some tests also save screenshots under the build directory.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "features/category/presentation/dialogs/category_form_dialog.h"
#include "features/category/presentation/pages/category_list_page.h"
#include "features/category/presentation/providers/category_provider.h"
#include "features/godown/data/godown_fields.h"
#include "features/godown/presentation/dialogs/godown_form_dialog.h"
#include "features/godown/presentation/pages/godown_list_page.h"
#include "features/godown/presentation/providers/godown_provider.h"
#include "features/master/presentation/models/master_table_model.h"
#include "features/unit/presentation/dialogs/unit_form_dialog.h"
#include "features/unit/presentation/pages/unit_list_page.h"
#include "navigation/shell_fixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// Helpers shared by the tests below. They act through real input events and the public accessors
// of pages and dialogs. The static ones need no database; row() reads through db and so works only
// after SetUp().
class MasterScreensTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Taken after the base set-up has run, so that it is the connection in force when the test
        // body starts.
        db = AppDatabase::instance().database();
    }
    void TearDown() override {
        // The theme is set on the application object, which outlives a single test. The screenshot
        // test ends its loop in dark mode, and without this reset later tests would inherit it.
        // TearDown() also runs when an ASSERT leaves a test early.
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }

    // Joins the text of every label in the dialog, nested ones included, with line breaks. Callers
    // look for a sentence with contains(), so neither the order of the labels nor extra ones
    // matter. Button captions are not part of the result, since a QPushButton is not a QLabel.
    static QString confirmText(AppConfirmDialog* dialog) {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char('\n'));
    }
    // Clicks the first button under scope whose caption equals text exactly. A missing button is a
    // non-fatal failure: it is reported and the test carries on.
    static void press(QWidget* scope, const QString& text) {
        for (QPushButton* button : scope->findChildren<QPushButton*>())
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                settle();
                // Leaves at once, because the click may have closed the dialog that owns the
                // remaining buttons in the list.
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    }
    // Enters text through key events, so a line edit emits textEdited as it does for a user, which
    // setText() would not do.
    static void type(FormTextField* field, const QString& text) {
        field->editor()->setFocus();
        // A single-line field is emptied first, so text replaces a prefilled value such as a
        // suggested godown code. A field without a line edit is not cleared, and the keys go in at
        // its cursor, next to whatever it already holds.
        if (field->lineEdit()) {
            field->lineEdit()->selectAll();
            QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        }
        QTest::keyClicks(field->editor(), text);
    }
    // Clicks the card action with this key on the card of `row`.
    static void clickAction(MasterListPage& page, int row, const QString& key) {
        // The row must exist in the model, since both the actions and their positions are worked
        // out from this index.
        const QModelIndex index = page.model()->index(row, 0);
        const QList<RowAction> actions = page.cards()->cardDelegate()->actionsOf(index);
        // The actions are areas laid out by the delegate, not buttons that could be looked up as
        // children. The two lists run in parallel: for the actions edit, deactivate and the key
        // "deactivate", i is 1 and the click lands in the centre of rects.at(1). visualRect() is
        // in viewport coordinates, which is why the click goes to the viewport and not to the
        // view.
        const QList<QRect> rects =
            page.cards()->cardDelegate()->actionRects(page.cards()->visualRect(index), index);
        for (qsizetype i = 0; i < actions.size(); ++i)
            if (actions.at(i).key == key) {
                QTest::mouseClick(page.cards()->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  rects.at(i).center());
                settle();
                return;
            }
        ADD_FAILURE() << "no action " << key.toStdString();
    }
    // Gives the action keys in the order the delegate offers them, so comparisons check order as
    // well as content. A card without actions gives an empty list.
    static QStringList actionKeys(MasterListPage& page, int row) {
        QStringList keys;
        for (const RowAction& action : page.cards()->cardDelegate()->actionsOf(page.model()->index(row, 0)))
            keys << action.key;
        return keys;
    }
    // Reads the stored row directly, past the providers and without a filter on deleted_at, so
    // deactivated rows are found too. The table name is concatenated because SQL cannot bind an
    // identifier; the name is bound as a parameter. With no match the result is an empty RowMap,
    // which is how tests check that nothing was saved.
    RowMap row(const QString& table, const QString& name) {
        return db->query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE name = ?"), {name})
            .value(0);
    }

    std::shared_ptr<SqlConnection> db;
};
} // namespace

// Follows one category through its whole life. Deactivating is a soft delete: the row stays in the
// table with deleted_at set, and restoring clears that column again.
TEST_F(MasterScreensTest, CreatesACategoryThenDeactivatesAndRestoresIt) {
    CategoryListPage page;
    // Watches the model for the rest of the test and aborts as soon as a row insertion, removal or
    // reset breaks the item model contract. The page is its parent and deletes it.
    new QAbstractItemModelTester(page.model(), QAbstractItemModelTester::FailureReportingMode::Fatal, &page);
    showActive(page, 900);
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::empty);
    // With this proxy, giving focus to the page puts the cursor in the search field.
    EXPECT_EQ(page.focusProxy(), page.searchField());

    QTest::mouseClick(page.addButton(), Qt::LeftButton);
    auto* dialog = openDialog<CategoryFormDialog>(page);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("Create"));
    // Saving with an empty name must leave the form open with the error beside the field; the
    // steps after this keep using the same dialog.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog->nameField()->error(), QStringLiteral("Please enter category name"));
    // The spaces around the name are deliberate. The lookup below compares with "Beverages"
    // exactly, so it finds a row only if the form or the provider trimmed the name before storing
    // it.
    type(dialog->nameField(), QStringLiteral(" Beverages "));
    // Return in the name field must not submit. If it did, the description typed next would be
    // missing from the stored row checked below.
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    type(dialog->descriptionField(), QStringLiteral("Tea, coffee, juices"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(openDialog<CategoryFormDialog>(page), nullptr);
    const RowMap stored = row(QStringLiteral("categories"), QStringLiteral("Beverages"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.value("description").text(), QStringLiteral("Tea, coffee, juices"));
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::content);
    EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 1"));
    EXPECT_EQ(page.model()->index(0, MasterTableModel::SubtitleColumn).data().toString(),
              QStringLiteral("Tea, coffee, juices"));
    // The avatar of a category is the first letter of its name, while a unit shows its
    // abbreviation there.
    EXPECT_EQ(page.model()->index(0, MasterTableModel::AvatarColumn).data().toString(), QStringLiteral("B"));
    EXPECT_EQ(actionKeys(page, 0), (QStringList{"edit", "deactivate"}));

    clickAction(page, 0, QStringLiteral("deactivate"));
    AppConfirmDialog* confirm = confirmDialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirmText(confirm).contains(
        QStringLiteral("Are you sure you want to deactivate category \"Beverages\"?")));
    press(confirm, QStringLiteral("Deactivate"));
    EXPECT_FALSE(row(QStringLiteral("categories"), QStringLiteral("Beverages")).value("deleted_at").isNull());
    // The only category is now hidden, so the page falls back to its empty state although the row
    // is still stored.
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 0"));

    // Deactivated rows, and their restore action, show only with "Include Deactivated".
    QTest::mouseClick(page.includeDeactivated(), Qt::LeftButton);
    settle();
    ASSERT_EQ(page.model()->rowCount(), 1);
    EXPECT_TRUE(page.cards()->cardDelegate()->layout().retired(page.model()->index(0, 0)));
    EXPECT_EQ(actionKeys(page, 0), QStringList{"restore"});
    clickAction(page, 0, QStringLiteral("restore"));
    EXPECT_EQ(confirmDialog(), nullptr) << "a restore asks nothing";
    EXPECT_TRUE(row(QStringLiteral("categories"), QStringLiteral("Beverages")).value("deleted_at").isNull());
    EXPECT_EQ(actionKeys(page, 0), (QStringList{"edit", "deactivate"}));
}

// A taken category name, godown name or godown code is refused beside its field, in the form that
// stays open with what was typed; the list behind it is the one read, whole, also once the form is
// dropped. Only a list that could not be read gives way to the page's failure and its Retry.
TEST_F(MasterScreensTest, ATakenNameOrCodeIsRefusedBesideItsFieldAndTheListStaysAsItWas) {
    // Seeds one category and one godown through the providers; each case then tries to add a
    // second record with the same name or code.
    ASSERT_TRUE(registry->get<CategoryProvider>().addCategory(QStringLiteral("Spices"), std::nullopt));
    GodownFields main;
    main.name = QStringLiteral("Main Store");
    main.code = QStringLiteral("GDN-0001");
    ASSERT_TRUE(registry->get<GodownProvider>().addGodown(main));
    // One refusal to provoke. page is a factory, because each case needs a fresh widget of its own
    // type. field is the index of the form entry that gets the taken value and must show the
    // refusal: 0 is the name, 1 the godown code.
    struct Case {
        const char* name;
        std::function<MasterListPage*()> page;
        int field;
        QString typed;
        QString refusal;
    };
    const Case cases[] = {
        {"category name", [] { return new CategoryListPage; }, 0, QStringLiteral("Spices"),
         QStringLiteral("Failed to add category: A category named \"Spices\" already exists (deactivated "
                        "categories included)")},
        {"godown name", [] { return new GodownListPage; }, 0, QStringLiteral("Main Store"),
         QStringLiteral("Failed to add godown: A godown named \"Main Store\" already exists (deactivated "
                        "godowns included)")},
        {"godown code", [] { return new GodownListPage; }, 1, QStringLiteral("GDN-0001"),
         QStringLiteral("Failed to add godown: A godown with the code \"GDN-0001\" already exists "
                        "(deactivated godowns included)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Owned by this pass of the loop and destroyed at its end. The providers live on, so the
        // row count checked next also shows that the previous case added nothing.
        std::unique_ptr<MasterListPage> page(c.page());
        showActive(*page, 900);
        ASSERT_EQ(page->model()->rowCount(), 1);
        const QString listed = page->model()->rowAt(0).name;
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        auto* dialog = openDialog<MasterFormDialog>(*page);
        ASSERT_NE(dialog, nullptr);
        // For the code case the name has to be free, or the name would be refused instead of the
        // code. For a name case the value is typed here and again below; type() clears the field
        // first, so it ends up there once.
        if (c.field == 0)
            type(dialog->entry(0), c.typed);
        else
            type(dialog->entry(0), QStringLiteral("Cold Store"));
        type(dialog->entry(c.field), c.typed);
        // Ctrl+Return saves from inside the field, so the focus is not moved to the button by a
        // click before the focus check below.
        QTest::keyClick(dialog->entry(c.field)->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        settle();
        // The same pointer means the form never closed, as opposed to a new one having been opened
        // in its place.
        ASSERT_EQ(openDialog<MasterFormDialog>(*page), dialog);
        EXPECT_EQ(dialog->entry(c.field)->error(), c.refusal);
        EXPECT_EQ(dialog->refusal(), QString()) << "said beside its field, not above the form";
        EXPECT_EQ(QApplication::focusWidget(), dialog->entry(c.field)->lineEdit());
        EXPECT_EQ(dialog->entry(c.field)->text(), c.typed);
        // The button has to leave its busy state after a refusal, or the corrected form could not
        // be submitted.
        EXPECT_FALSE(dialog->saveButton()->isBusy());
        EXPECT_EQ(page->frame()->state(), ListPageFrame::State::content);
        EXPECT_EQ(page->model()->rowCount(), 1);
        EXPECT_EQ(page->model()->rowAt(0).name, listed);
        EXPECT_EQ(page->totalLabel()->text(), QStringLiteral("Total: 1"));
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        // The case name becomes part of the file name with its spaces replaced: "category name" is
        // saved as master_taken_category_name.png.
        dialog->grab().save(folder + QStringLiteral("/master_taken_") +
                            QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral(".png"));

        // Mending the field takes the sentence back.
        QTest::keyClick(dialog->entry(c.field)->lineEdit(), Qt::Key_2);
        EXPECT_EQ(dialog->entry(c.field)->error(), QString());
        // Escape on a changed form asks first; it is dropped only when confirmed, the list still whole.
        QTest::keyClick(dialog->entry(c.field)->lineEdit(), Qt::Key_Escape);
        settle();
        AppConfirmDialog* ask = confirmDialog();
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(openDialog<MasterFormDialog>(*page), dialog);
        press(ask, QStringLiteral("Discard"));
        EXPECT_EQ(openDialog<MasterFormDialog>(*page), nullptr);
        EXPECT_EQ(page->frame()->state(), ListPageFrame::State::content);
        EXPECT_EQ(page->model()->rowCount(), 1);
    }

    // The list that cannot be read: the failure in its place, and Retry reads it again.
    CategoryListPage page;
    showActive(page, 900);
    // Renaming the table makes the next read fail while keeping its rows, so renaming it back
    // restores the data untouched.
    db->execute(QStringLiteral("ALTER TABLE categories RENAME TO categories_away"));
    page.searchField()->setFocus();
    // Typing a search makes the page read the list again, this time without its table. The letter
    // is chosen to match "Spices": the search still applies after Retry, and the row must then be
    // counted.
    QTest::keyClick(page.searchField(), Qt::Key_S);
    settle();
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::error);
    EXPECT_TRUE(page.frame()->errorText().startsWith(QStringLiteral("Failed to load categories: ")))
        << page.frame()->errorText().toStdString();
    db->execute(QStringLiteral("ALTER TABLE categories_away RENAME TO categories"));
    QTest::mouseClick(page.frame()->retryButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::content);
    EXPECT_EQ(page.model()->rowCount(), 1);
}

// A deactivation refused by the store: its reason in a red toast, the list as it was.
TEST_F(MasterScreensTest, ARefusedDeactivationIsSaidInAToastOverTheWholeList) {
    ASSERT_TRUE(registry->get<CategoryProvider>().addCategory(QStringLiteral("Spices"), std::nullopt));
    CategoryListPage page;
    showActive(page, 900);
    // Makes the deactivation fail inside the database: its insert into sync_outbox is aborted, and
    // the RAISE text comes back as the reason at the end of the toast. The trigger is created
    // after the category has been added, so it cannot disturb the seeding.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox BEGIN SELECT RAISE(ABORT, "
                               "'outbox refused'); END"));
    clickAction(page, 0, QStringLiteral("deactivate"));
    AppConfirmDialog* confirm = confirmDialog();
    ASSERT_NE(confirm, nullptr);
    press(confirm, QStringLiteral("Deactivate"));
    settle();
    const SnackBar* bar = SnackBar::current(&page);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind(), SnackBar::Kind::failure);
    EXPECT_EQ(bar->message(), QStringLiteral("Failed to deactivate category: outbox refused"));
    EXPECT_EQ(page.frame()->state(), ListPageFrame::State::content);
    // An active card's actions show that the row was not marked as retired in the list despite the
    // attempt.
    EXPECT_EQ(actionKeys(page, 0), (QStringList{"edit", "deactivate"}));
}

// Fills in the form by keyboard alone, so the focus checks between the steps matter: each Return
// must move on by exactly one stop, from name to abbreviation to the save button.
TEST_F(MasterScreensTest, CreatesAUnitAndItsDeactivationNamesTheAbbreviation) {
    UnitListPage page;
    showActive(page, 900);
    QTest::mouseClick(page.addButton(), Qt::LeftButton);
    auto* dialog = openDialog<UnitFormDialog>(page);
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->lineEdit()->setFocus();
    QTest::keyClicks(dialog->nameField()->lineEdit(), QStringLiteral("Kilogram"));
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), dialog->abbreviationField()->lineEdit());
    QTest::keyClicks(dialog->abbreviationField()->lineEdit(), QStringLiteral("kg"));
    // From the last field Enter moves to "Create" and presses nothing; Enter there saves.
    QTest::keyClick(dialog->abbreviationField()->lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), dialog->saveButton());
    // Nothing is stored yet, which proves that Return in the last field only moved the focus.
    EXPECT_TRUE(row(QStringLiteral("units"), QStringLiteral("Kilogram")).isEmpty());
    QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
    settle();
    EXPECT_EQ(openDialog<UnitFormDialog>(page), nullptr);
    EXPECT_EQ(row(QStringLiteral("units"), QStringLiteral("Kilogram")).value("abbreviation").text(),
              QStringLiteral("kg"));
    EXPECT_EQ(page.model()->index(0, MasterTableModel::SubtitleColumn).data().toString(),
              QStringLiteral("Symbol: kg"));
    EXPECT_EQ(page.model()->index(0, MasterTableModel::AvatarColumn).data().toString(), QStringLiteral("kg"));

    clickAction(page, 0, QStringLiteral("deactivate"));
    AppConfirmDialog* confirm = confirmDialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirmText(confirm).contains(
        QStringLiteral("Are you sure you want to deactivate unit \"Kilogram\" (kg)?")));
    // Cancelling must leave deleted_at null, so the unit stays active.
    press(confirm, QStringLiteral("Cancel"));
    EXPECT_TRUE(row(QStringLiteral("units"), QStringLiteral("Kilogram")).value("deleted_at").isNull());
}

TEST_F(MasterScreensTest, GodownFormSuggestsAFreeCodeAndADeactivatedGodownOffersNothing) {
    GodownListPage page;
    showActive(page, 900);
    QTest::mouseClick(page.addButton(), Qt::LeftButton);
    auto* dialog = openDialog<GodownFormDialog>(page);
    ASSERT_NE(dialog, nullptr);
    // The form opens with a code already filled in: the prefix and exactly four digits, with
    // nothing before or after.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^GDN-\\d{4}$")).match(dialog->codeField()->text()).hasMatch());
    EXPECT_TRUE(dialog->activeSwitch()->isChecked());
    EXPECT_EQ(dialog->activeSwitch()->subtitle(), QStringLiteral("Godown is enabled for stock allocation"));
    type(dialog->nameField(), QStringLiteral("Main Warehouse"));
    type(dialog->locationField(), QStringLiteral("Patna"));
    QTest::mouseClick(dialog->activeSwitch(), Qt::LeftButton);
    EXPECT_EQ(dialog->activeSwitch()->subtitle(), QStringLiteral("Godown is temporarily disabled"));
    // Read before saving, because a successful save closes the form and the dialog must not be
    // used after that.
    const QString code = dialog->codeField()->text();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(openDialog<GodownFormDialog>(page), nullptr);
    const RowMap main = row(QStringLiteral("godowns"), QStringLiteral("Main Warehouse"));
    EXPECT_EQ(main.value("code").text(), code);
    // is_active is separate from deleted_at. A godown switched off here stays in the list, marked
    // "Inactive"; a deactivated one leaves it.
    EXPECT_EQ(main.value("is_active").integer(), 0);
    EXPECT_EQ(page.model()->index(0, MasterTableModel::StatusColumn).data().toString(),
              QStringLiteral("Inactive"));

    // A second godown is offered another code, even within the same clock reading.
    db->execute(QStringLiteral("INSERT INTO godowns (id, name) VALUES ('G2', 'Cold Store')"));
    // The row was inserted past the provider, and without a code, so the list has to be loaded
    // again before the page can open it by its id.
    registry->get<GodownProvider>().loadGodowns();
    // Passing an id opens the form on an existing record, which is why its button reads "Update".
    // As the record has no code, the form offers one, and saving without further input must store
    // it.
    page.showFormDialog(QStringLiteral("G2"));
    dialog = openDialog<GodownFormDialog>(page);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("Update"));
    const QString offered = dialog->codeField()->text();
    EXPECT_NE(offered, code);
    EXPECT_FALSE(offered.isEmpty());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(row(QStringLiteral("godowns"), QStringLiteral("Cold Store")).value("code").text(), offered);

    // Looked up by id, so the test does not depend on how the two godowns are sorted.
    const int cold = page.model()->rowOfId(QStringLiteral("G2"));
    clickAction(page, cold, QStringLiteral("deactivate"));
    AppConfirmDialog* confirm = confirmDialog();
    ASSERT_NE(confirm, nullptr);
    // Title, question and button name one action.
    EXPECT_TRUE(confirmText(confirm).contains(QStringLiteral("Deactivate Godown")));
    EXPECT_TRUE(confirmText(confirm).contains(
        QStringLiteral("Are you sure you want to deactivate godown location \"Cold Store\"?")));
    press(confirm, QStringLiteral("Deactivate"));
    QTest::mouseClick(page.includeDeactivated(), Qt::LeftButton);
    settle();
    // The row number is looked up again, because the list was reloaded in between. A negative
    // result would mean that the godown is not listed.
    const int retired = page.model()->rowOfId(QStringLiteral("G2"));
    ASSERT_GE(retired, 0);
    EXPECT_TRUE(actionKeys(page, retired).isEmpty()) << "a deactivated godown cannot be restored";
}

TEST_F(MasterScreensTest, TheSearchFieldShowsWhatTheListIsNarrowedBy) {
    registry->get<CategoryProvider>().addCategory(QStringLiteral("Dairy"), std::nullopt);
    registry->get<CategoryProvider>().addCategory(QStringLiteral("Snacks"), std::nullopt);
    // A search left from an earlier visit.
    registry->get<CategoryProvider>().setSearchQuery(QStringLiteral("sn"));
    CategoryListPage page;
    showActive(page, 900);
    EXPECT_EQ(page.searchField()->text(), QString());
    EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 2"));
    // Lower-case letters must find "Dairy", so the match ignores case.
    QTest::keyClicks(page.searchField(), QStringLiteral("dai"));
    settle();
    EXPECT_EQ(page.totalLabel()->text(), QStringLiteral("Total: 1"));
    EXPECT_EQ(page.model()->index(0, 0).data().toString(), QStringLiteral("Dairy"));
}

TEST_F(MasterScreensTest, WritesScreenshotsOfTheCategoriesScreenAndItsFormInLightDarkAndNarrow) {
    CategoryProvider& categories = registry->get<CategoryProvider>();
    categories.addCategory(QStringLiteral("Beverages"), QStringLiteral("Tea, coffee, juices"));
    categories.addCategory(QStringLiteral("Dairy"), std::nullopt);
    categories.addCategory(QStringLiteral("Old Stock"), QStringLiteral("Clearance"));
    // "Old Stock" is last both in the order of adding and by name, so last() picks it under either
    // sorting.
    categories.deactivateCategory(categories.categories().last().id.value_or(QString()));
    categories.toggleIncludeDeleted(true);
    // Plain SQL gives fixed codes, where the form would suggest its own. One godown is active with
    // every column filled; the other is off and has no description, so both looks appear in the
    // pictures.
    db->execute(
        QStringLiteral("INSERT INTO godowns (id, name, code, location, description, is_active) VALUES "
                       "('G1', 'Main Warehouse', 'GDN-01', 'Patna', 'Dry goods', 1), "
                       "('G2', 'Cold Store', 'GDN-02', 'Gaya', NULL, 0)"));
    registry->get<GodownProvider>().loadGodowns();
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    // mkpath() also succeeds when the folder already exists. Stopping here keeps a missing folder
    // from showing up as a failure of every save.
    ASSERT_TRUE(QDir().mkpath(folder));
    // Writes five pictures for each theme. The theme is applied before the pages are built, so
    // they are created with it already in force.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        CategoryListPage page;
        // Lets the page paint the palette's window colour behind its content, so the grabbed
        // picture carries the background of the theme.
        page.setAutoFillBackground(true);
        showActive(page, 1100, 560);
        EXPECT_TRUE(page.grab().save(folder + "/categories_" + theme + ".png"));
        page.showFormDialog(page.model()->idAt(0));
        auto* dialog = openDialog<CategoryFormDialog>(page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->grab().save(folder + "/categories_form_" + theme + ".png"));
        // The form is dismissed before the same page is resized, so the narrow picture shows the
        // page without it.
        dialog->reject();
        page.resize(420, 700);
        settle();
        EXPECT_TRUE(page.grab().save(folder + "/categories_narrow_" + theme + ".png"));
        // This page lives until the end of the loop pass, so it is hidden before the godown page
        // is shown and made active.
        page.hide();

        GodownListPage godowns;
        godowns.setAutoFillBackground(true);
        showActive(godowns, 900, 420);
        EXPECT_TRUE(godowns.grab().save(folder + "/godowns_" + theme + ".png"));
        // Without an id the form opens for a new godown, unlike the category form above, which
        // shows the first listed record.
        godowns.showFormDialog(std::nullopt);
        auto* godownForm = openDialog<GodownFormDialog>(godowns);
        ASSERT_NE(godownForm, nullptr);
        EXPECT_TRUE(godownForm->grab().save(folder + "/godowns_form_" + theme + ".png"));
        godownForm->reject();
        godowns.hide();
    }
}

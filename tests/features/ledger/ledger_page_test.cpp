/*
 * Drives the ledger page and its voucher dialog as a user does, with key presses and mouse clicks,
 * and compares what they show with the rows in the database. The fixture fixes the clock, builds
 * the state holders and opens the page at a chosen width, since the width decides between table
 * and cards. Reads are answered by a database worker, so settle() has to run after each action
 * before anything is checked. The last two tests put markup into a date, once straight in the file
 * and once by way of a second till, and ask a card for its tip.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/data_table.h"
#include "core/widgets/date_field.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/list_page_frame.h"
#include "core/widgets/number_field.h"
#include "core/widgets/search_field.h"
#include "features/ledger/presentation/dialogs/journal_entry_dialog.h"
#include "features/ledger/presentation/models/ledger_lines_model.h"
#include "features/ledger/presentation/pages/ledger_page.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"
#include "support/shop_tills.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The clock stands at 10:30 on 15 March 2026, which is why the suggested voucher numbers begin
// with JV-20260315. Tests that post two vouchers move it on by a second between them.
class LedgerPageTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        makeRegistry();
        db = AppDatabase::instance().database();
    }
    // The state holders, reading the current file.
    void makeRegistry() {
        // Calling this again replaces the holders. The till test does so whenever another file
        // becomes the current one, as holders built earlier would still show what they had loaded.
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<SettingsProvider>();
        registry->add<LedgerProvider>();
    }
    void TearDown() override {
        // The page goes before the registry, because it shows and calls the state holders the
        // registry owns.
        page.reset();
        registry.reset();
        // The theme belongs to the application object, which outlives the test, so a dark theme
        // would carry over into the next one.
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }

    void showPage(int width) {
        page = std::make_unique<LedgerPage>();
        page->resize(width, 900);
        page->show();
        // A failed ASSERT leaves only this helper. The calling test would go on with a page that
        // was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        settle();
    }
    // Also takes the answers of the reads handed to the database worker, and what they queued.
    static void settle() {
        // One round is not enough: an event can start a read, its answer can queue further events,
        // and those may start another read.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            waitForDatabaseReads();
            // Unlike processEvents, qWait also delivers deferred deletions, so objects released
            // with deleteLater are gone when the caller looks for children.
            QTest::qWait(1);
        }
    }

    // Returns null after a recorded failure when no dialog opened, so callers assert on the result
    // before using it. The dialog is looked up as a child of the page, and a later empty lookup of
    // the same kind is how the tests see that it has closed.
    JournalEntryDialog* openVoucher() {
        QTest::mouseClick(page->postVoucherButton(), Qt::LeftButton);
        settle();
        auto* dialog = page->findChild<JournalEntryDialog*>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Picks an account in a drop-down with the keyboard, as the user does.
    static void choose(FormDropdownField* field, const QString& account) {
        // Starts from the first item and steps down until the field reports the account. The item
        // count bounds the loop, so an account that is not offered ends in the failed expectation
        // below rather than in an endless loop.
        QComboBox* combo = field->comboBox();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && field->currentValue().toString() != account; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(field->currentValue().toString(), account);
    }

    // Replaces the text by key presses, so each character passes the editor's input checks and
    // edit signals. Setting the text directly would skip a line edit's validator.
    static void retype(QWidget* editor, const QString& text) {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }

    // Shows the page's narrow cards and asks the first card for its tip.
    void expectCardTipShows(const QString& date) {
        // 720 is below the width of 900 at which the page changes from the table to cards.
        showPage(720);
        ASSERT_TRUE(page->cards()->isVisible());
        CardListView* cards = page->cards();
        // The view shows one column of the model, so the index has to be taken in that column for
        // visualRect to find the card.
        const QModelIndex card = cards->model()->index(0, cards->modelColumn());
        ASSERT_TRUE(card.isValid());
        const QPoint at = cards->visualRect(card).center();

        // An item view answers tooltip events on its viewport, so the event goes there, with the
        // position in viewport coordinates.
        QHelpEvent tip(QEvent::ToolTip, at, cards->viewport()->mapToGlobal(at));
        QApplication::sendEvent(cards->viewport(), &tip);

        EXPECT_TRUE(QToolTip::isVisible());
        // Qt renders tip text as rich text when it looks like markup. The expected tip is
        // therefore marked as rich text on purpose with the date escaped inside it, so that any
        // tags in the date appear as characters.
        EXPECT_EQ(QToolTip::text(), QStringLiteral("<qt>") + date.toHtmlEscaped() + QStringLiteral("</qt>"));
        // The tip is shared by the whole application and could otherwise still be visible when the
        // next test asks for one.
        QToolTip::hideText();
    }

    // Counts the rows of the file whatever the page's filter or search, so zero means that nothing
    // at all was written.
    qint64 lineCount() {
        return db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ledger_entries")).toInteger();
    }

    // Saves a picture of the widget under the build folder. An existing picture of the same name
    // is overwritten; a save that fails is reported with the name.
    void shoot(QWidget* widget, const QString& name) {
        const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(widget->grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }

    // Declared before the page, so that plain member destruction also takes the page first.
    std::unique_ptr<StateHolderRegistry> registry;
    std::unique_ptr<LedgerPage> page;
    // Taken once in SetUp. It does not follow a switch to another till's file, so the till test
    // uses the connections of the tills instead.
    std::shared_ptr<SqlConnection> db;
};
} // namespace

// Follows one voucher of 2500.50 from the empty page through the dialog to the rows, the outbox,
// the table, the totals, the chips and the search. The steps build on each other, so a row count
// further down depends on everything posted above it.
TEST_F(LedgerPageTest, ABalancedVoucherIsPostedWithTheKeyboardAndShowsBothLinesAndTheTotals) {
    showPage(1400);
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page->debitsCard()->valueLabel()->text(), "₹ 0.00");
    // Focus given to the page lands in the search field, so typing searches at once.
    page->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), page->searchField());

    JournalEntryDialog* dialog = openVoucher();
    ASSERT_NE(dialog, nullptr);
    // The dialog offers the day's next voucher number, today and the usual accounts.
    EXPECT_EQ(dialog->referenceField()->text(), "JV-20260315-0001");
    EXPECT_EQ(dialog->dateField()->isoText(), "2026-03-15");
    EXPECT_EQ(dialog->debitAccountField()->currentValue().toString(), "Cash Account");
    EXPECT_EQ(dialog->creditAccountField()->currentValue().toString(), "Capital Account");
    EXPECT_EQ(dialog->debitAccountField()->count(), 8);

    // Enter moves on from the reference, the date and the narration.
    QWidget* reference = dialog->referenceField()->editor();
    reference->setFocus();
    QTest::keyClick(reference, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->dateField()->editor());
    choose(dialog->debitAccountField(), "General Expenses");
    choose(dialog->creditAccountField(), "Cash Account");
    QWidget* narration = dialog->descriptionField()->editor();
    narration->setFocus();
    // The blanks around the narration are typed on purpose; the stored description below has lost
    // them.
    QTest::keyClicks(narration, "  Shop rent for March ");
    QTest::keyClick(narration, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->amountField());
    QTest::keyClicks(dialog->amountField(), "2500.50");
    // Enter in the amount moves to "Post Voucher" and posts nothing; Enter on the button posts, once.
    QTest::keyClick(dialog->amountField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), dialog->saveButton());
    ASSERT_TRUE(page->findChild<JournalEntryDialog*>());
    // Looks at the file itself, as an Enter that posted too early would leave rows here even
    // though the dialog is still open.
    EXPECT_TRUE(db->query(QStringLiteral("SELECT * FROM ledger_entries")).isEmpty());
    QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(page->findChild<JournalEntryDialog*>());

    // Ordering by rowid gives the order of writing: the debit line first, then the credit line.
    const QList<RowMap> lines = db->query(QStringLiteral("SELECT * FROM ledger_entries ORDER BY rowid"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]["account"].text(), "General Expenses");
    EXPECT_DOUBLE_EQ(lines[0]["debit"].toDouble(), 2500.5);
    EXPECT_EQ(lines[1]["account"].text(), "Cash Account");
    EXPECT_DOUBLE_EQ(lines[1]["credit"].toDouble(), 2500.5);
    for (const RowMap& line : lines) {
        EXPECT_EQ(line["reference"].text(), "JV-20260315-0001");
        EXPECT_EQ(line["date"].text(), "2026-03-15");
        EXPECT_EQ(line["description"].text(), "Shop rent for March");
        EXPECT_EQ(line["reference_type"].text(), "journal_voucher");
    }
    // Each ledger line has its own outbox row, so one voucher queues two.
    EXPECT_EQ(
        db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox WHERE table_name = 'ledger_entries'"))
            .toInteger(),
        2);

    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::content);
    EXPECT_EQ(page->table()->model()->rowCount(), 2);
    EXPECT_EQ(page->debitsCard()->valueLabel()->text(), "₹ 2500.50");
    EXPECT_EQ(page->creditsCard()->valueLabel()->text(), "₹ 2500.50");
    EXPECT_EQ(page->netCard()->valueLabel()->text(), "₹ 0.00");

    // One chip per account; a chip filters the lines and the totals.
    ASSERT_NE(page->accountChips()->chip("Cash Account"), nullptr);
    QTest::mouseClick(page->accountChips()->chip("Cash Account"), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->table()->model()->rowCount(), 1);
    EXPECT_TRUE(page->accountChips()->chip("Cash Account")->isChecked());
    // Cash Account holds only the credit line of this voucher, so debits are 0 and the net is 0 -
    // 2500.50 = -2500.50.
    EXPECT_EQ(page->debitsCard()->valueLabel()->text(), "₹ 0.00");
    EXPECT_EQ(page->netCard()->valueLabel()->text(), "₹ -2500.50");
    const QModelIndex net = page->table()->model()->index(0, LedgerLinesModel::net);
    EXPECT_EQ(net.data().toString(), "₹ -2500.50");
    QTest::mouseClick(page->accountChips()->chip("all"), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->table()->model()->rowCount(), 2);

    // The line made current stays current when a later voucher's lines come in above it.
    page->table()->setCurrentIndex(page->table()->model()->index(1, LedgerLinesModel::account));
    // The list runs newest first by creation time. Without the extra second both vouchers would
    // share one time and their order would not be settled.
    clock.advanceSeconds(1);
    ASSERT_TRUE(registry->get<LedgerProvider>().postJournalEntry(
        {"2026-03-15", "JV-2", "Cash Account", "Capital Account", "Float", 100}, "₹"));
    settle();
    ASSERT_EQ(page->table()->model()->rowCount(), 4);
    // The current line was in row 1. Two new lines came in above it, so it is now in row 1 + 2 =
    // 3, and its reference shows that it is the same line.
    EXPECT_EQ(page->table()->currentIndex().row(), 3);
    EXPECT_EQ(page->table()->currentIndex().siblingAtColumn(LedgerLinesModel::reference).data().toString(),
              "JV-20260315-0001");

    // The search narrows the lines at every keystroke, and keeps the focus while the list reloads.
    QApplication::setActiveWindow(page.get());
    // hasFocus() is true only inside the active window, which is why the page was activated first.
    page->searchField()->setFocus();
    ASSERT_TRUE(page->searchField()->hasFocus());
    QTest::keyClicks(page->searchField(), "rent");
    settle();
    // "rent" occurs in the narration "Shop rent for March", which both lines of the first voucher
    // carry; the two "Float" lines drop out. One more letter makes "rentx", which matches none.
    EXPECT_EQ(page->table()->model()->rowCount(), 2);
    QTest::keyClicks(page->searchField(), "x");
    settle();
    EXPECT_EQ(page->frame()->state(), ListPageFrame::State::empty);
    EXPECT_EQ(page->searchField()->text(), "rentx");
    EXPECT_TRUE(page->searchField()->hasFocus());
}

// Takes one dialog through three refusals, for missing input, wrong input and a failing database,
// and then lets the same dialog post. That proves a refusal neither closes the dialog nor spoils a
// later attempt.
TEST_F(LedgerPageTest, RefusedVouchersStayOpenWithWhatWasTypedAndWriteNothing) {
    showPage(1400);
    JournalEntryDialog* dialog = openVoucher();
    ASSERT_NE(dialog, nullptr);

    // Nothing typed yet: the narration and the amount are asked for.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->descriptionField()->error(), "Enter narration / description");
    EXPECT_EQ(dialog->amountBox()->error(), "Enter valid positive amount");

    // Letters and exponents cannot be typed; a minus sign stays and is refused at once; zero is
    // refused.
    dialog->amountField()->setFocus();
    // Of the seven keys the field keeps the minus sign, the 1 and the 5, hence "-15". The error is
    // there before anything is saved.
    QTest::keyClicks(dialog->amountField(), "-1e5abc");
    EXPECT_EQ(dialog->amountField()->text(), "-15");
    EXPECT_EQ(dialog->amountBox()->error(), "The amount cannot be negative: remove the minus sign.");
    retype(dialog->amountField(), "0");
    QTest::keyClicks(dialog->descriptionField()->editor(), "Owner capital");
    // Blanks count as no reference. The dialog insists on one, although the repository would give
    // a voucher without a reference the next number.
    retype(dialog->referenceField()->editor(), "   ");
    // The debit account still stands at its default, Cash Account, so this choice puts the same
    // account on both sides.
    choose(dialog->creditAccountField(), "Cash Account");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->referenceField()->error(), "Reference required");
    EXPECT_EQ(dialog->creditAccountField()->error(), "Debit and credit accounts must be different");
    EXPECT_EQ(dialog->amountBox()->error(), "Enter valid positive amount");
    // The narration is now filled in, so its earlier error has gone while the three other fields
    // show theirs together.
    EXPECT_EQ(dialog->descriptionField()->error(), "");
    EXPECT_EQ(lineCount(), 0);

    // A failure of the file shows inside the dialog, which keeps every value.
    retype(dialog->referenceField()->editor(), "CAP-1");
    choose(dialog->creditAccountField(), "Capital Account");
    retype(dialog->amountField(), "5000");
    // The trigger makes SQLite abort every insert into the table. The fields are valid by now, so
    // the refusal can only come from the database, and its text has to reach the user.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ledger_entries "
                               "BEGIN SELECT RAISE(ABORT, 'ledger unavailable'); END"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->refusal(), "Failed to post journal entry: ledger unavailable");
    EXPECT_EQ(dialog->referenceField()->text(), "CAP-1");
    EXPECT_EQ(dialog->descriptionField()->text(), "Owner capital");
    EXPECT_EQ(dialog->amountField()->text(), "5000");
    EXPECT_EQ(lineCount(), 0);

    // With the trigger gone, the same click posts the values that stayed in the dialog; nothing is
    // typed again.
    db->execute(QStringLiteral("DROP TRIGGER refuse"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->findChild<JournalEntryDialog*>());
    EXPECT_EQ(lineCount(), 2);
}

// Checks both sides of the change of layout, 1400 wide with the table and 899 with the cards, and
// saves the pictures of page and dialog in each theme.
TEST_F(LedgerPageTest, CardsBelowNineHundredAndTheScreenshotsAreTaken) {
    LedgerProvider& ledger = registry->get<LedgerProvider>();
    ASSERT_TRUE(ledger.postJournalEntry(
        JournalVoucher{"2026-03-14", "", "Cash Account", "Capital Account", "Opening capital", 50000}, "₹"));
    // Keeps the two vouchers apart in time, so that their order in the pictures is the same in
    // each run.
    clock.advanceSeconds(1);
    ASSERT_TRUE(ledger.postJournalEntry(
        JournalVoucher{"2026-03-15", "RENT-3", "General Expenses", "Bank Account", "March rent", 12000},
        "₹"));

    for (const bool dark : {false, true}) {
        // The theme is applied before the page is built, so the page is created under the colours
        // it is pictured in.
        AppTheme::apply(*qApp, dark ? ThemeMode::dark : ThemeMode::light);
        const QString theme = dark ? "dark" : "light";
        showPage(1400);
        EXPECT_FALSE(page->frame()->isNarrow());
        EXPECT_TRUE(page->table()->isVisible());
        shoot(page.get(), "ledger_page_wide_" + theme);
        JournalEntryDialog* dialog = openVoucher();
        ASSERT_NE(dialog, nullptr);
        shoot(dialog, "journal_entry_dialog_" + theme);
        // Closes the dialog without posting, so the second theme shows the same four lines as the
        // first.
        dialog->reject();
        settle();

        // 899 is the widest size that still has to give cards.
        page->resize(899, 1000);
        settle();
        EXPECT_TRUE(page->frame()->isNarrow());
        EXPECT_TRUE(page->cards()->isVisible());
        EXPECT_FALSE(page->table()->isVisible());
        page->resize(720, 1000);
        settle();
        shoot(page.get(), "ledger_page_narrow_" + theme);
        // Drops the page while its theme is still in force; the next round builds a new one under
        // the other theme.
        page.reset();
    }
}

// A line's date may come from another device; the narrow cards' tip shows it as written, never as markup.
TEST_F(LedgerPageTest, TheCardsTipShowsAPulledDateAsPlainText) {
    LedgerProvider& ledger = registry->get<LedgerProvider>();
    ASSERT_TRUE(ledger.postJournalEntry(
        JournalVoucher{"2026-03-14", "", "Cash Account", "Capital Account", "Opening capital", 50000}, "₹"));
    const QString pulled = QStringLiteral("2026-03-14T10:30:00<b>Paid</b><img src=\"x\">");
    // The update has no condition, so both lines of the voucher get the date and the first card
    // shows it whichever line it holds.
    db->execute(QStringLiteral("UPDATE ledger_entries SET date = ?"), {pulled});
    expectCardTipShows(pulled);
}

// The same date arriving the way it can: another till of the shop changes it, and this till pulls it.
TEST_F(LedgerPageTest, ADatePulledFromAnotherTillShowsAsPlainTextInTheCardsTip) {
    // Opening the tills returns an error text on failure and nothing on success, hence the
    // assertion that the value is false.
    ShopTills tills;
    const std::optional<QString> failed = tills.open();
    ASSERT_FALSE(failed) << failed.value_or(QString()).toStdString();
    // The holders from SetUp were built before the tills opened. New ones are needed for the
    // voucher to go into the first till's file, where the change below looks for its lines.
    makeRegistry();
    ASSERT_TRUE(registry->get<LedgerProvider>().postJournalEntry(
        JournalVoucher{"2026-03-14", "", "Cash Account", "Capital Account", "Opening capital", 50000}, "₹"));
    const QString pulled = QStringLiteral("2026-03-14T10:30:00<b>Paid</b><img src=\"x\">");
    // The change is recorded through the outbox repository and not as a bare UPDATE, because the
    // push has to carry it to the other till. Finding the lines and changing them share one
    // transaction, so both changes are kept or neither is.
    withTransaction(*tills.first().db(), [&](SqlConnection& tx) {
        for (const RowMap& line : tx.query(QStringLiteral("SELECT id FROM ledger_entries")))
            SyncOutboxRepository::instance().updateRecorded(
                tx, QStringLiteral("ledger_entries"), line.value("id").toText(), RowMap{{"date", pulled}});
    });
    ASSERT_TRUE(ShopTills::push().success);

    // The pull names no till and works for the active one, so the second till has to be activated
    // first.
    tills.second().activate();
    ASSERT_TRUE(ShopTills::pull().success);
    // Both lines must have arrived with the date unaltered. Checking this before the page opens
    // tells a fault in the sync from a fault in the tip.
    ASSERT_EQ(tills.second()
                  .db()
                  ->queryValue("SELECT COUNT(*) FROM ledger_entries WHERE date = ?", {pulled})
                  .toInteger(),
              2);
    // The holders now have to read the second till's file.
    makeRegistry();
    expectCardTipShows(pulled);
}

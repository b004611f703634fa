/*
 * Tests the ledger below the page: the repository that posts and lists lines, and the provider
 * that holds the loaded lines, filters them and reports failures. The repository is checked
 * against the rows and outbox entries it writes, and its list against a plain whole-row read. The
 * provider is then checked against the repository, so that its search in memory has to agree with
 * the database query. Loads of the provider are answered by a database worker and need
 * waitForDatabaseReads() before they are checked, while a search takes effect at once.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/database/store_refusal.h"
#include "core/models/row_type_error.h"
#include "core/providers/business_data_hub.h"
#include "features/ledger/data/ledger_posting.h"
#include "features/ledger/data/ledger_repository.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/sale_fixture.h"
#include "support/written_rows.h"

#include <QDateTime>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <tuple>

namespace {
// Gives each test the repository, a connection to the same file and a clock at 10:30 on 15 March
// 2026. The helpers advance that clock by a second before each write, so tests can state the exact
// order of the list.
class LedgerTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        db = AppDatabase::instance().database();
    }

    // A voucher a second after the last one, so the newest-first order is defined.
    QList<LedgerEntry> voucher(const QString& debitAccount, const QString& creditAccount, double amount,
                               const QString& reference = QString()) {
        clock.advanceSeconds(1);
        // The voucher is dated 14 March while the clock says 15 March, so a number that begins
        // with JV-20260315 shows that today's date was used. An empty reference asks the
        // repository for the next number.
        return repository.recordJournalVoucher(
            JournalVoucher{"2026-03-14", reference, debitAccount, creditAccount, "voucher", amount}, "₹");
    }

    // One line as the sale, purchase and settlement writers post it, a second after the last one.
    void line(const QString& account, const QString& description, double debit, double credit,
              const QString& reference) {
        clock.advanceSeconds(1);
        // Posts a single side with nothing to balance it, so a test can build just the lines it
        // needs without a matching entry.
        withTransaction(*db, [&](SqlConnection& tx) {
            LedgerPosting{"2026-03-14",   reference, account, description, debit,     credit,
                          debit + credit, "INR",     "₹",     "sale",      SqlValue()}
                .post(tx, clock.nowMs());
        });
    }

    // Includes lines marked as deleted. The table name is joined into the text because SQL can
    // bind values but not names.
    qint64 count(const QString& table) {
        return db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInteger();
    }

    static QStringList references(const QList<LedgerEntry>& entries) {
        QStringList list;
        for (const LedgerEntry& e : entries)
            list.append(e.reference);
        return list;
    }

    // Each line as one text; the fixtures' lines differ in their account, texts or amounts.
    static QStringList lines(const QList<LedgerEntry>& entries) {
        // Leaves out the balance and the id. Joining the other fields lets a failed comparison
        // print whole lines, in order.
        QStringList list;
        for (const LedgerEntry& e : entries)
            list.append(QStringList{e.date, e.reference, e.account, e.description, QString::number(e.debit),
                                    QString::number(e.credit)}
                            .join(QLatin1Char('|')));
        return list;
    }

    // Each query typed in turn lists exactly the lines, in order, that the query's LIKE finds.
    void expectSearchesAsTheQuery(LedgerProvider& provider, const QStringList& queries) {
        // Every query starts from the state the one before it left, so the order of the list
        // matters: it decides whether the provider has to narrow or widen its result. The provider
        // must have finished loading with the account "all" selected, as the comparison asks the
        // repository for all accounts.
        for (const QString& query : queries) {
            SCOPED_TRACE(query.toStdString());
            provider.setSearchQuery(query);
            const QStringList found = lines(repository.getLedgerEntries(QStringLiteral("all"), query));
            // Nothing is waited for here: the result has to be ready when setSearchQuery returns.
            EXPECT_EQ(lines(provider.entries()), found);
            // The table model is checked as well, as the page shows its rows and not the list
            // itself.
            EXPECT_EQ(provider.linesModel()->rowCount(), found.size());
        }
    }

    std::shared_ptr<SqlConnection> db;
    LedgerRepository repository;
};
} // namespace

TEST_F(LedgerTest, VoucherPostsTwoBalancedLinesWithTheirOutboxRows) {
    // The call below passes only the symbol, so the code EUR expected in the rows has to come from
    // this setting.
    preferences.setString(QStringLiteral("settings_currency"), QStringLiteral("EUR (€)"));
    const QList<LedgerEntry> posted =
        repository.recordJournalVoucher(JournalVoucher{"2026-03-14", "  RENT-3 ", "  General Expenses ",
                                                       " Cash Account", " March rent  ", 500},
                                        QStringLiteral("€"));
    ASSERT_EQ(posted.size(), 2);

    // Debit line first, then the credit line; each line's balance is its debit minus its credit.
    const QList<RowMap> queued = db->query(QStringLiteral("SELECT * FROM sync_outbox ORDER BY rowid"));
    // One queued row for each posted line, in the same order, which is what lets the loop compare
    // both by one index.
    ASSERT_EQ(queued.size(), 2);
    struct Side {
        QString account;
        double debit;
        double credit;
    };
    const Side sides[] = {{"General Expenses", 500, 0}, {"Cash Account", 0, 500}};
    for (int i = 0; i < 2; ++i) {
        const Side& side = sides[i];
        EXPECT_EQ(posted[i].reference, "RENT-3");
        EXPECT_EQ(posted[i].account, side.account);
        EXPECT_EQ(posted[i].description, "March rent");
        EXPECT_EQ(posted[i].date, "2026-03-14");
        EXPECT_DOUBLE_EQ(posted[i].balance, side.debit - side.credit);
        // The id is made up during posting, so it is taken from the outbox row. Every other column
        // has a fixed expected value, among them the null ones and the two times, which equal the
        // clock because it does not move in this test.
        WrittenRows(db).expectWrite(queued[i], "ledger_entries", "INSERT",
                                    RowMap{{"id", queued[i]["row_id"]},
                                           {"inventory", SqlValue()},
                                           {"date", "2026-03-14"},
                                           {"reference", "RENT-3"},
                                           {"account", side.account},
                                           {"description", "March rent"},
                                           {"debit", side.debit},
                                           {"credit", side.credit},
                                           {"balance", side.debit - side.credit},
                                           {"currency_code", "EUR"},
                                           {"currency_symbol", "€"},
                                           {"reference_type", "journal_voucher"},
                                           {"reference_id", SqlValue()},
                                           {"created_at", clock.nowMs()},
                                           {"updated_at", clock.nowMs()},
                                           {"deleted_at", SqlValue()}});
    }
    // The books stay balanced.
    EXPECT_DOUBLE_EQ(db->queryValue("SELECT SUM(debit) - SUM(credit) FROM ledger_entries").toDouble(), 0);
    // Listed, the two lines of one moment keep the order they were written in.
    const QList<LedgerEntry> listed = repository.getLedgerEntries(QStringLiteral("all"), QString());
    EXPECT_EQ(lines(listed), lines(posted));
}

TEST_F(LedgerTest, VoucherRefusesWhatWouldUnbalanceOrMisdateTheBooks) {
    // Each case changes one field of this voucher, so a refusal can have only that cause.
    const JournalVoucher good{"2026-03-14", "R-1", "Cash Account", "Capital Account", "Owner capital", 100};
    struct Case {
        const char* name;
        std::function<void(JournalVoucher&)> change;
        QString refusal;
    };
    // Some cases get past simpler checks. 2026-02-30 has the right form but is no day of the
    // calendar. NaN is neither below nor equal to zero, so a bare comparison with zero would let
    // it through. " Cash Account " differs from the debit account only by blanks, which are cut
    // before the two are compared.
    const QList<Case> cases{
        {"day first", [](JournalVoucher& v) { v.date = "14/03/2026"; }, LedgerRepository::dateRefusal},
        {"no such day", [](JournalVoucher& v) { v.date = "2026-02-30"; }, LedgerRepository::dateRefusal},
        {"date and time", [](JournalVoucher& v) { v.date = "2026-03-14T10:00"; },
         LedgerRepository::dateRefusal},
        {"blank date", [](JournalVoucher& v) { v.date = " "; }, LedgerRepository::dateRefusal},
        {"zero", [](JournalVoucher& v) { v.amount = 0; }, LedgerRepository::amountRefusal},
        {"negative", [](JournalVoucher& v) { v.amount = -5; }, LedgerRepository::amountRefusal},
        {"nan", [](JournalVoucher& v) { v.amount = std::nan(""); }, LedgerRepository::amountRefusal},
        {"infinite", [](JournalVoucher& v) { v.amount = INFINITY; }, LedgerRepository::amountRefusal},
        {"no credit account", [](JournalVoucher& v) { v.creditAccount = "  "; },
         LedgerRepository::accountRefusal},
        {"one account twice", [](JournalVoucher& v) { v.creditAccount = " Cash Account "; },
         LedgerRepository::sameAccountRefusal},
        {"no narration", [](JournalVoucher& v) { v.description = "  "; }, LedgerRepository::narrationRefusal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalVoucher bad = good;
        c.change(bad);
        try {
            // Has to throw StoreRefusal. Normal return is recorded as a failure, and an exception
            // of another type leaves the test and fails it too.
            repository.recordJournalVoucher(bad, "₹");
            ADD_FAILURE() << "posted";
        } catch (const StoreRefusal& refusal) {
            EXPECT_EQ(refusal.message(), c.refusal);
        }
        // Checked after every case, and in both tables, so that a line left without its partner or
        // a queued row without its line is noticed at the case that caused it.
        EXPECT_EQ(count("ledger_entries"), 0);
        EXPECT_EQ(count("sync_outbox"), 0);
    }
    // The unchanged voucher posts, which shows that the refusals above came from the changes.
    EXPECT_EQ(repository.recordJournalVoucher(good, "₹").size(), 2);
}

// The next number is one above the highest already used for today's date. The test goes through
// what may hold a number: posted lines, deleted lines, typed references and references in lower
// case.
TEST_F(LedgerTest, VoucherNumbersAreNeverGivenTwice) {
    // A suggestion reserves nothing: the voucher posted next gets the very same number.
    EXPECT_EQ(repository.suggestVoucherReference(), "JV-20260315-0001");
    // Index 1 is the credit line here and index 0 the debit line below, so both sides are seen to
    // carry the number.
    EXPECT_EQ(voucher("Cash Account", "Capital Account", 1)[1].reference, "JV-20260315-0001");
    EXPECT_EQ(voucher("Cash Account", "Capital Account", 1)[0].reference, "JV-20260315-0002");
    // Both lines of a voucher carry its number, and a deleted line still holds its number.
    db->execute(
        QStringLiteral("UPDATE ledger_entries SET deleted_at = 1 WHERE reference = 'JV-20260315-0002'"));
    EXPECT_EQ(repository.suggestVoucherReference(), "JV-20260315-0003");
    // A typed number of the day's form is kept as typed, and the sequence goes on above it.
    EXPECT_EQ(voucher("Cash Account", "Capital Account", 1, "JV-20260315-0009")[0].reference,
              "JV-20260315-0009");
    // "00x" is no number, so this reference is stored but does not count: the highest is still
    // 0009 and the next suggestion 0010.
    EXPECT_EQ(voucher("Cash Account", "Capital Account", 1, "JV-20260315-00x")[0].reference,
              "JV-20260315-00x");
    EXPECT_EQ(repository.suggestVoucherReference(), "JV-20260315-0010");
    // A reference of blanks only counts as none given.
    EXPECT_EQ(voucher("Cash Account", "Capital Account", 1, "   ")[0].reference, "JV-20260315-0010");
    // A number typed in lower case is still the day's: the references match without regard to case.
    voucher("Cash Account", "Capital Account", 1, "jv-20260315-0011");
    EXPECT_EQ(repository.suggestVoucherReference(), "JV-20260315-0012");
    // The next day starts again; the voucher's own date does not matter, today does.
    clock.setNow(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    // Yesterday's numbers, up to 0011, have no effect on the new day.
    EXPECT_EQ(voucher("Cash Account", "Capital Account", 1)[0].reference, "JV-20260316-0001");
}

// Runs each pair of account and search through the repository and the provider, and compares the
// references and totals of both with one table of expected values.
TEST_F(LedgerTest, FilterAndSearchNarrowTheLinesAndTheTotalsFollowThem) {
    const Product rice = CatalogueFixture::product(QStringLiteral("RICE"), 100, 100, 0);
    const QString asha = *PurchaseFixture::customer(QStringLiteral("Asha Stores")).id;
    clock.advanceSeconds(1);
    SaleFixture::Bill bill;
    bill.lines = {PosCartItem{rice, rice.batches.first(), 1}};
    bill.customerId = asha;
    // The bill comes to 100 and 60 is paid, so the sale leaves two debit lines under one invoice
    // number: 60 on Cash Account and 40 on Customer Accounts.
    bill.paidAmount = 60;
    const Sale sale = SaleFixture::make(bill);
    line("Rent Expense", "March rent", 500, 0, "RENT-3");
    line("Cash Account", "Owner drawing 50%", 0, 200, "DRAW-1");
    line("cash account", "lower-case name", 7, 0, "LC-1");
    line("Rent Expense", "Removed", 9, 0, "GONE-1");
    db->execute(QStringLiteral("UPDATE ledger_entries SET deleted_at = 1 WHERE reference = 'GONE-1'"));

    const QString inv = sale.invoiceNumber;
    struct Case {
        QString account;
        QString search;
        QStringList expected;
        double debits;
        double credits;
    };
    // All live lines add up to 60 + 40 + 500 + 7 = 607 debit and 200 credit. The account filter is
    // trimmed and then matches the whole name with its case, so "Cash" finds nothing and "Cash
    // Account" leaves out "cash account". The search ignores that case: "cash account" finds 60 +
    // 7 = 67 debit and 200 credit. In a search "%" stands for any text and "_" for one character,
    // so "DRAW_" finds DRAW-1.
    const QList<Case> cases{
        {"all", "", {"LC-1", "DRAW-1", "RENT-3", inv, inv}, 607, 200},
        {"  ", "   ", {"LC-1", "DRAW-1", "RENT-3", inv, inv}, 607, 200},
        {" Cash Account ", "", {"DRAW-1", inv}, 60, 200},
        {"Customer Accounts", "", {inv}, 40, 0},
        {"Cash", "", {}, 0, 0},
        {"all", " rent ", {"RENT-3"}, 500, 0},
        {"all", "cash account", {"LC-1", "DRAW-1", inv}, 67, 200},
        {"all", inv.toLower(), {inv, inv}, 100, 0},
        {"all", "%", {"LC-1", "DRAW-1", "RENT-3", inv, inv}, 607, 200},
        {"all", "DRAW_", {"DRAW-1"}, 0, 200},
        {"all", "Removed", {}, 0, 0},
        {"Cash Account", "drawing", {"DRAW-1"}, 0, 200},
    };
    LedgerProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString() + " / " + c.search.toStdString());
        // The repository and the state holder answer the same.
        EXPECT_EQ(references(repository.getLedgerEntries(c.account, c.search)), c.expected);
        provider.setAccountFilter(c.account);
        // A new account filter reads from the database and has to be waited for. The search after
        // it works on the lines already loaded.
        ASSERT_TRUE(waitForDatabaseReads());
        provider.setSearchQuery(c.search);
        EXPECT_EQ(references(provider.entries()), c.expected);
        EXPECT_DOUBLE_EQ(provider.totalDebits(), c.debits);
        EXPECT_DOUBLE_EQ(provider.totalCredits(), c.credits);
        EXPECT_DOUBLE_EQ(provider.netBalance(), c.debits - c.credits);
    }

    // Account names ignore the filter and the search, skip deleted lines and sort by bytes.
    QStringList accounts;
    for (const AccountSummary& a : provider.accountSummaries())
        accounts.append(a.account);
    // The last case left an account and a search set, yet all four names are listed. In byte order
    // capitals come before small letters, which puts "cash account" last.
    EXPECT_EQ(accounts, (QStringList{"Cash Account", "Customer Accounts", "Rent Expense", "cash account"}));
}

// The list reads each line by position; it must answer what the whole-row reader answers, and fail
// on a damaged line, kept column or not, naming the column that reader names.
TEST_F(LedgerTest, TheListReadsEachLineAsTheWholeRowReaderDoes) {
    line("Cash Account", "Sale invoice INV-1", 118, 0, "INV-1");
    line("Sales Account", "Sale invoice INV-1", 0, 118, "INV-1");
    line("Bank Account", "", 0, 40.25, "TR-1");
    // Whole amounts stored as integers, and the unkept text columns NULL.
    db->execute(QStringLiteral("UPDATE ledger_entries SET debit = 7, currency_code = NULL, "
                               "currency_symbol = NULL, reference_type = NULL WHERE reference = 'TR-1'"));
    // The yardstick: every column is read by name through LedgerEntry::fromMap. Ordering by
    // created_at alone is enough, since the lines were posted a second apart.
    const auto wholeRows = [&] {
        QList<LedgerEntry> read;
        for (const RowMap& row : db->query(QStringLiteral(
                 "SELECT * FROM ledger_entries WHERE deleted_at IS NULL ORDER BY created_at DESC")))
            read.append(LedgerEntry::fromMap(row));
        return read;
    };
    // Compares seven fields exactly, the amounts without tolerance, because both readers take the
    // same stored values and have nothing to round.
    const auto same = [](const LedgerEntry& a, const LedgerEntry& b) {
        return std::tie(a.date, a.reference, a.account, a.description, a.debit, a.credit, a.balance) ==
               std::tie(b.date, b.reference, b.account, b.description, b.debit, b.credit, b.balance);
    };
    const QList<LedgerEntry> listed = repository.getLedgerEntries(QStringLiteral("all"), QString());
    const QList<LedgerEntry> expected = wholeRows();
    ASSERT_EQ(listed.size(), 3);
    ASSERT_EQ(expected.size(), 3);
    for (qsizetype i = 0; i < listed.size(); ++i)
        EXPECT_TRUE(same(listed[i], expected[i])) << i;
    // TR-1 was written last, so it comes first. This shows that the compared rows include the one
    // whose debit was changed to 7.
    EXPECT_DOUBLE_EQ(listed[0].debit, 7);

    struct Damage {
        const char* column;
        SqlValue value;
    };
    // SQLite keeps a value that does not fit the column's type as it is: "ten" stays text in a
    // number column, 1.5 stays a fraction in an integer column, and a blob is not converted at
    // all. That is how a file can come to hold such lines.
    const Damage damages[] = {
        {"debit", "ten"},
        {"balance", SqlValue::blob("1")},
        {"account", SqlValue::blob("Cash")},
        {"id", SqlValue::blob("L1")},
        {"currency_symbol", SqlValue::blob("R")}, // not kept, still checked
        {"inventory", SqlValue::blob("x")},
        {"created_at", 1.5},
        {"updated_at", "yesterday"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.column);
        // Undone at the end of each case.
        const SqlTransaction tx(*db);
        // The column name has to be put into the text, while the value is bound so that it keeps
        // its type, blob or fraction.
        db->execute(QStringLiteral("UPDATE ledger_entries SET %1 = ? WHERE reference = 'TR-1'")
                        .arg(QLatin1StringView(damage.column)),
                    {damage.value});
        try {
            repository.getLedgerEntries(QStringLiteral("all"), QString());
            ADD_FAILURE() << "the damaged line was read";
        } catch (const RowTypeError& e) {
            // The column in the error is what lets someone find the damaged value, so it must be
            // the one that was changed.
            EXPECT_EQ(e.column(), QLatin1StringView(damage.column));
        }
        // The whole-row reader has to refuse the same line; otherwise the two would disagree on
        // what counts as damaged.
        EXPECT_THROW(wholeRows(), RowTypeError);
    }
    // All three lines read again, so each rollback did its work.
    EXPECT_EQ(repository.getLedgerEntries(QStringLiteral("all"), QString()).size(), 3);
}

// The search narrows the loaded lines in memory: for every query it lists exactly the lines, in the
// same order, that the query's LIKE finds in the file, wildcards and case rules included.
TEST_F(LedgerTest, TheSearchInMemoryListsWhatTheQueryFinds) {
    // The lines come in near pairs that a wrong match would confuse: "50%" and "5 percent", a_b
    // and axb, ÉTÉ and été. The rest bring a quote, a backslash and an empty narration.
    line("Cash Account", "Discount 50% off", 10, 0, "DISC-50");
    line("Cash Account", "Discount 5 percent", 20, 0, "DISC-5");
    line("Bank Account", "a_b transfer", 0, 30, "TR_1");
    line("Bank Account", "axb transfer", 0, 40, "TRX1");
    line("Rent Expense", "Rent for ÉTÉ", 50, 0, "RENT-É");
    line("Rent Expense", "rent for été", 60, 0, "rent-é");
    line("Sales Account", "Quote 'single' and \\ back", 0, 70, "Q-1");
    line("Sales Account", "", 0, 80, "EMPTY");
    // Mixes plain words with wildcards at the start, in the middle and at the end, with patterns
    // such as "%5%0%" that need several pieces in order, and with characters that are special in
    // SQL text. What each should find is not written down; the repository's answer for the same
    // query decides.
    const QStringList queries{
        "",     "   ",  "%",    "%%",     "_",       "__________", "50%",    "5%",      "a_b", "a\\_b",
        "_1",   "TR_",  "disc", "DISC-5", " rent ",  "ÉTÉ",        "été",    "É",       "'",   "\\",
        "%off", "off%", "c%t",  "x%y%z",  "Account", "ACCOUNT",    "bank a", "nothing", "5 p", "%5%0%"};
    LedgerProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    // The search can only list lines that are loaded, so all eight have to be there before the
    // comparison starts.
    ASSERT_EQ(provider.entries().size(), 8);
    expectSearchesAsTheQuery(provider, queries);
    // The table's wildcards do narrow: a sample of what the file answers.
    provider.setSearchQuery(QStringLiteral("a_b"));
    // "_" matches any one character, so a_b also finds "axb transfer". The newer line comes first.
    EXPECT_EQ(references(provider.entries()), (QStringList{"TRX1", "TR_1"}));
    provider.setSearchQuery(QStringLiteral("ÉTÉ"));
    // SQLite's LIKE ignores case for ASCII letters only, so ÉTÉ does not find été. A comparison
    // that folds all of Unicode would list both lines.
    EXPECT_EQ(references(provider.entries()), QStringList{"RENT-É"});
}

// A document's lines share their reference and narration across accounts, and documents interleave:
// each line is still found by its own texts and its own account, also while typing narrows the list.
TEST_F(LedgerTest, TheSearchFindsLinesThatShareTheirDocumentsTexts) {
    // The lines of INV-1 and INV-2 alternate, so lines with equal texts are not neighbours and a
    // result kept per document would be given to the wrong line.
    line("Cash Account", "Sale invoice INV-1", 118, 0, "INV-1");
    line("Customer Accounts", "Sale invoice INV-2", 50, 0, "INV-2");
    line("Sales Account", "Sale invoice INV-1", 0, 118, "INV-1");
    line("Cash Account", "Refund", 0, 20, "INV-2");
    line("Sales Account", "Sale invoice INV-2", 0, 50, "INV-2");
    // The reference says INV-10 but the narration INV-1, so the query "INV-10" can find this line
    // by its reference only.
    line("Bank Account", "Sale invoice INV-1", 0, 0, "INV-10");
    LedgerProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.entries().size(), 6);
    // "INV-1" lists three lines and "INV-10" one of them; going back to "INV-1" must bring the
    // other two back, so the provider cannot just go on narrowing its last result. "Sales A"
    // matches an account name and no narration, and "ban" finds one line by its account alone.
    expectSearchesAsTheQuery(provider, {"I", "IN", "INV-1", "INV-10", "INV-1", "", "Sale", "Sales", "Sales A",
                                        "cash", "refund", "r", "re", "ban", "x", "%1", "c_s"});
}

TEST_F(LedgerTest, StateHolderPostsReloadsAfterAPullAndReportsFailures) {
    // The provider starts loading when it is built, and the answer arrives later.
    LedgerProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_TRUE(provider.entries().isEmpty());
    EXPECT_TRUE(provider.accountSummaries().isEmpty());
    EXPECT_EQ(provider.selectedAccount(), "all");
    EXPECT_DOUBLE_EQ(provider.netBalance(), 0);

    EXPECT_EQ(provider.suggestVoucherReference(), "JV-20260315-0001");
    const JournalVoucher rent{"2026-03-15", "", "General Expenses", "Cash Account", "March rent", 500};
    EXPECT_TRUE(provider.postJournalEntry(rent, "₹"));
    ASSERT_TRUE(waitForDatabaseReads());
    // The voucher had no reference, so both of its lines got the number suggested just before.
    EXPECT_EQ(references(provider.entries()), (QStringList{"JV-20260315-0001", "JV-20260315-0001"}));
    EXPECT_EQ(provider.accountSummaries().size(), 2);
    EXPECT_DOUBLE_EQ(provider.totalDebits(), 500);
    EXPECT_DOUBLE_EQ(provider.netBalance(), 0);

    // A line that arrives with a pull shows after the reload that follows it.
    line("Cash Account", "pulled", 0, 10, "P-1");
    // The line was written past the provider, which still holds the two it loaded; only the reload
    // brings in the third.
    EXPECT_EQ(provider.entries().size(), 2);
    BusinessDataHub::instance().reloadAll();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.entries().size(), 3);
    EXPECT_EQ(provider.entries()[0].reference, "P-1");

    // A refusal of the store reaches the error text and writes nothing.
    const qint64 lines = count("ledger_entries");
    // A date the store refuses, in a voucher that is otherwise the one posted above.
    JournalVoucher undated = rent;
    undated.date = "15 March";
    EXPECT_FALSE(provider.postJournalEntry(undated, "₹"));
    // A refusal by the store's own rules carries "Exception: " before its text, whereas the
    // database error further down is shown without it.
    EXPECT_EQ(provider.errorMessage(),
              "Failed to post journal entry: Exception: " + LedgerRepository::dateRefusal);
    EXPECT_EQ(count("ledger_entries"), lines);

    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ledger_entries "
                               "BEGIN SELECT RAISE(ABORT, 'ledger unavailable'); END"));
    // Counted before the attempt, since the earlier postings have already queued rows. An equal
    // count afterwards shows that the failed voucher queued nothing.
    const qint64 outbox = db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")).toInteger();
    // Connected only now, so it counts the signals of this one attempt. A failure has to be
    // announced although no line changed, or a listener would not learn of the error text.
    QSignalSpy spy(&provider, &LedgerProvider::changed);
    EXPECT_FALSE(provider.postJournalEntry(rent, "₹"));
    EXPECT_EQ(provider.errorMessage(), "Failed to post journal entry: ledger unavailable");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(provider.entries().size(), 3);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")).toInteger(), outbox);

    // With the table gone under another name, the next load has to fail.
    db->execute(QStringLiteral("ALTER TABLE ledger_entries RENAME TO ledger_away"));
    provider.loadLedgerData();
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_TRUE(provider.errorMessage().has_value());
    EXPECT_TRUE(provider.errorMessage()->startsWith("Failed to load ledger data: "));
    // A failed load keeps the lines loaded before it, so the user sees the error beside the old
    // list and not an empty ledger.
    EXPECT_EQ(provider.entries().size(), 3);
    db->execute(QStringLiteral("ALTER TABLE ledger_away RENAME TO ledger_entries"));

    // Signing out clears the provider at once: the lists are checked with no wait for a read,
    // although the rows are still in the file.
    BusinessDataHub::instance().announceSignedOut();
    EXPECT_TRUE(provider.entries().isEmpty());
    EXPECT_TRUE(provider.accountSummaries().isEmpty());
}

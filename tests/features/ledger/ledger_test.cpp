#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/ledger/data/ledger_repository.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/sale_fixture.h"

#include <QDateTime>
#include <QSignalSpy>

namespace {
class LedgerTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        db = AppDatabase::instance().database();
    }

    // A voucher a second after the last one, so the newest-first order is defined.
    LedgerEntry voucher(const QString& account, const QString& description, double debit, double credit,
                        const QString& reference = QString()) {
        clock.advanceSeconds(1);
        return repository.recordManualEntry(account, description, reference, debit, credit,
                                            QStringLiteral("₹"), QStringLiteral("2026-03-14"));
    }

    static QStringList references(const QList<LedgerEntry>& entries) {
        QStringList list;
        for (const LedgerEntry& e : entries)
            list.append(e.reference);
        return list;
    }

    std::shared_ptr<SqlConnection> db;
    LedgerRepository repository;
};
} // namespace

TEST_F(LedgerTest, VoucherStoresTrimmedTextsItsBalanceAndItsOutboxRow) {
    preferences.setString(QStringLiteral("settings_currency"), QStringLiteral("EUR (€)"));
    struct Case {
        double debit;
        double credit;
        double balance;
    };
    const Case cases[] = {{100, 0, 100}, {0, 40, -40}, {100, 40, 60}};
    for (const Case& c : cases) {
        const LedgerEntry posted = repository.recordManualEntry(
            QStringLiteral("  Rent Expense "), QStringLiteral(" March rent  "), QStringLiteral("  RENT-3 "),
            c.debit, c.credit, QStringLiteral("€"), QStringLiteral("14/03/2026"));
        EXPECT_EQ(posted.reference, "RENT-3");
        EXPECT_EQ(posted.account, "Rent Expense");
        EXPECT_EQ(posted.description, "March rent");
        EXPECT_EQ(posted.date, "14/03/2026");
        EXPECT_DOUBLE_EQ(posted.balance, c.balance);

        const RowMap queued =
            db->query(QStringLiteral("SELECT * FROM sync_outbox ORDER BY rowid DESC LIMIT 1")).value(0);
        const RowMap row =
            db->query(QStringLiteral("SELECT * FROM ledger_entries WHERE id = ?"), {queued["row_id"]})
                .value(0);
        const RowMap expected{{"id", queued["row_id"].text()},
                              {"inventory", SqlValue()},
                              {"date", "14/03/2026"},
                              {"reference", "RENT-3"},
                              {"account", "Rent Expense"},
                              {"description", "March rent"},
                              {"debit", c.debit},
                              {"credit", c.credit},
                              {"balance", c.balance},
                              {"currency_code", "EUR"},
                              {"currency_symbol", "€"},
                              {"reference_type", "journal_voucher"},
                              {"reference_id", SqlValue()},
                              {"created_at", clock.nowMs()},
                              {"updated_at", clock.nowMs()},
                              {"deleted_at", SqlValue()}};
        EXPECT_EQ(queued["table_name"].text(), "ledger_entries");
        EXPECT_EQ(queued["operation"].text(), "INSERT");
        EXPECT_EQ(queued["payload"].text(), expected.toJsonText());
        EXPECT_EQ(row.toJsonText(), expected.toJsonText());
    }
}

TEST_F(LedgerTest, VoucherNumbersCountEveryLineOfTheDayDeletedOnesToo) {
    EXPECT_EQ(voucher("Cash Account", "a", 1, 0).reference, "JV-20260315-0001");
    EXPECT_EQ(voucher("Cash Account", "b", 1, 0).reference, "JV-20260315-0002");
    db->execute(
        QStringLiteral("UPDATE ledger_entries SET deleted_at = 1 WHERE reference = 'JV-20260315-0001'"));
    EXPECT_EQ(voucher("Cash Account", "c", 1, 0).reference, "JV-20260315-0003");
    // A typed reference of the day's form counts too, and a typed one is kept as typed.
    EXPECT_EQ(voucher("Cash Account", "d", 1, 0, QStringLiteral("JV-20260315-0009")).reference,
              "JV-20260315-0009");
    EXPECT_EQ(voucher("Cash Account", "e", 1, 0, QStringLiteral("   ")).reference, "JV-20260315-0005");
    // The next day starts again; the voucher's own date does not matter, today does.
    clock.setNow(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    EXPECT_EQ(voucher("Cash Account", "f", 1, 0).reference, "JV-20260316-0001");
}

TEST_F(LedgerTest, FilterAndSearchNarrowTheLinesAndTheTotalsFollowThem) {
    const Product rice = CatalogueFixture::product(QStringLiteral("RICE"), 100, 100, 0);
    const QString asha = *PurchaseFixture::customer(QStringLiteral("Asha Stores")).id;
    clock.advanceSeconds(1);
    SaleFixture::Bill bill;
    bill.lines = {PosCartItem{rice, rice.batches.first(), 1}};
    bill.customerId = asha;
    bill.paidAmount = 60;
    const Sale sale = SaleFixture::make(bill);
    voucher("Rent Expense", "March rent", 500, 0, "RENT-3");
    voucher("Cash Account", "Owner drawing 50%", 0, 200, "DRAW-1");
    voucher("cash account", "lower-case name", 7, 0, "LC-1");
    const LedgerEntry gone = voucher("Rent Expense", "Removed", 9, 0, "GONE-1");
    db->execute(QStringLiteral("UPDATE ledger_entries SET deleted_at = 1 WHERE reference = ?"),
                {gone.reference});

    const QString inv = sale.invoiceNumber;
    struct Case {
        QString account;
        QString search;
        QStringList expected;
        double debits;
        double credits;
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString() + " / " + c.search.toStdString());
        // The repository and the state holder answer the same.
        EXPECT_EQ(references(repository.getLedgerEntries(c.account, c.search)), c.expected);
        provider.setAccountFilter(c.account);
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
    EXPECT_EQ(accounts, (QStringList{"Cash Account", "Customer Accounts", "Rent Expense", "cash account"}));
}

TEST_F(LedgerTest, StateHolderPostsReloadsAfterAPullAndReportsFailures) {
    LedgerProvider provider;
    EXPECT_TRUE(provider.entries().isEmpty());
    EXPECT_TRUE(provider.accountSummaries().isEmpty());
    EXPECT_EQ(provider.selectedAccount(), "all");
    EXPECT_DOUBLE_EQ(provider.netBalance(), 0);

    EXPECT_TRUE(provider.postJournalEntry("Rent Expense", "March rent", "", 500, 0, "₹", "2026-03-15"));
    ASSERT_EQ(provider.entries().size(), 1);
    EXPECT_EQ(provider.entries()[0].reference, "JV-20260315-0001");
    EXPECT_EQ(provider.accountSummaries().size(), 1);

    // A line that arrives with a pull shows after the reload that follows it.
    clock.advanceSeconds(1);
    repository.recordManualEntry("Cash Account", "pulled", "P-1", 0, 10, "₹", "2026-03-15");
    EXPECT_EQ(provider.entries().size(), 1);
    BusinessDataHub::instance().reloadAll();
    EXPECT_EQ(references(provider.entries()), (QStringList{"P-1", "JV-20260315-0001"}));

    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ledger_entries "
                               "BEGIN SELECT RAISE(ABORT, 'ledger unavailable'); END"));
    const qint64 outbox = db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")).toInteger();
    QSignalSpy spy(&provider, &LedgerProvider::changed);
    EXPECT_FALSE(provider.postJournalEntry("Rent Expense", "April rent", "", 500, 0, "₹", "2026-04-01"));
    EXPECT_EQ(provider.errorMessage(), "Failed to post journal entry: ledger unavailable");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(provider.entries().size(), 2);
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")).toInteger(), outbox);

    db->execute(QStringLiteral("ALTER TABLE ledger_entries RENAME TO ledger_away"));
    provider.loadLedgerData();
    ASSERT_TRUE(provider.errorMessage().has_value());
    EXPECT_TRUE(provider.errorMessage()->startsWith("Failed to load ledger data: "));
    EXPECT_EQ(provider.entries().size(), 2);
    db->execute(QStringLiteral("ALTER TABLE ledger_away RENAME TO ledger_entries"));

    BusinessDataHub::instance().announceSignedOut();
    EXPECT_TRUE(provider.entries().isEmpty());
    EXPECT_TRUE(provider.accountSummaries().isEmpty());
}

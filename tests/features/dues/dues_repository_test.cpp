/*
 * Checks how the dues repository settles customer and supplier bills, by reading the stored rows
 * back after each call. A settlement updates the bill, then writes two ledger lines, and queues an
 * outbox row for each of these three writes in the same order. The tests pin the rounding
 * tolerances, the accounts and descriptions per payment mode, and the exact queued payloads. The
 * last two compare a snapshot of the affected tables before and after, since a refused or failed
 * settlement must leave no trace.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/dues/data/dues_error.h"
#include "features/dues/data/dues_repository.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/sale_fixture.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace {
// The tables compared as a whole when a settlement must write nothing: both bill tables, the
// ledger and the sync queue.
const QStringList kSettlementTables{"sales", "purchases", "ledger_entries", "sync_outbox"};

class DuesRepositoryTest : public PlatformFixture {
protected:
    // The clock is fixed before any bill is made, so the ledger date can be compared with the
    // literal 2026-03-15.
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        db = AppDatabase::instance().database();
        // Untaxed, so a bill of one unit is exactly 100 due.
        product = CatalogueFixture::product(QStringLiteral("RICE"), 100, 100, 0);
        customerId = *PurchaseFixture::customer(QStringLiteral("Asha Stores")).id;
        supplierId = *PurchaseFixture::supplier(QStringLiteral("Gupta Traders")).id;
    }

    // Checks the starting due of 100 here, so a change in the fixture's pricing shows up at its
    // source and not as a puzzling settlement figure.
    Sale creditSale() {
        const Sale sale =
            SaleFixture::creditSale({PosCartItem{product, product.batches.first(), 1}}, customerId);
        EXPECT_DOUBLE_EQ(bill("sales", *sale.id)["due_amount"].toDouble(), 100);
        return sale;
    }

    // The caller supplies the invoice number, and the tests pass a different one for each bill
    // they create.
    Purchase creditBill(const QString& number) {
        const Purchase purchase = PurchaseFixture::creditBill(
            supplierId, {PurchaseFixture::intoBatch(product, product.batches.first(), 1, 100)}, number);
        EXPECT_DOUBLE_EQ(bill("purchases", *purchase.id)["due_amount"].toDouble(), 100);
        return purchase;
    }

    // The table name is joined into the text because SQL cannot bind an identifier; the id is
    // bound. There is no filter on deleted_at, and an id without a row gives an empty map.
    RowMap bill(const QString& table, const QString& id) {
        return db->query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE id = ?"), {id})
            .value(0);
    }

    qint64 outboxCount() {
        return db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")).toInteger();
    }

    // The reference_type filter keeps customer_payment and supplier_payment lines and leaves out
    // other ledger lines that refer to the same bill. Sorting by rowid gives the order of writing,
    // which the tests rely on when they index the pair.
    QList<RowMap> settlementLines(const QString& billId) {
        return db->query(
            QStringLiteral("SELECT * FROM ledger_entries WHERE reference_id = ? AND reference_type "
                           "LIKE '%_payment' ORDER BY rowid"),
            {billId});
    }

    std::shared_ptr<SqlConnection> db;
    Product product;
    QString customerId;
    QString supplierId;
    DuesRepository repository;
};
} // namespace

TEST_F(DuesRepositoryTest, SettlementAppliesAtMostTheDueAndSettlesWhatRoundingLeaves) {
    struct Case {
        const char* label;
        double amount;
        double applied;
        double due;
        const char* status;
    };
    // Two tolerances are at work. Up to 0.01 too much is accepted but cut to the due, so 100.01
    // applies 100. A tiny remainder is written off: 99.9995 leaves 0.0005, which becomes 0 and
    // paid, while 99.996 leaves 0.004, which stays open as partial. The paid amount is not rounded
    // up when the remainder is dropped.
    const Case cases[] = {
        {"due plus the tolerance settles exactly the due", 100.01, 100, 0, "paid"},
        {"0.0005 left is settled", 99.9995, 99.9995, 0, "paid"},
        {"0.004 left stays open", 99.996, 99.996, 100 - 99.996, "partial"},
        {"part payment", 40, 40, 60, "partial"},
        {"the whole due", 100, 100, 0, "paid"},
    };
    for (const Case& c : cases) {
        // Both sides must follow the same rules, and each run gets a new bill so that no earlier
        // payment reduces its due.
        for (const bool customer : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (customer ? " (customer)" : " (supplier)"));
            const QString table = customer ? QStringLiteral("sales") : QStringLiteral("purchases");
            // The outbox count serves as a unique invoice suffix: every settlement queues three
            // more rows, so it differs from one supplier bill to the next.
            const QString id = customer
                                   ? *creditSale().id
                                   : *creditBill(QStringLiteral("GT-") + QString::number(outboxCount())).id;
            if (customer)
                repository.recordCustomerDuePayment(id, c.amount, QStringLiteral("cash"));
            else
                repository.recordSupplierDuePayment(id, c.amount, QStringLiteral("cash"));
            const RowMap row = bill(table, id);
            EXPECT_DOUBLE_EQ(row["paid_amount"].toDouble(), c.applied);
            // The remainder comes from a floating-point subtraction, so it is compared within a
            // small margin.
            EXPECT_NEAR(row["due_amount"].toDouble(), c.due, 1e-9);
            EXPECT_EQ(row["payment_status"].text(), QString::fromLatin1(c.status));
            EXPECT_EQ(row["total_amount"].toDouble(), 100);
            const QList<RowMap> lines = settlementLines(id);
            ASSERT_EQ(lines.size(), 2);
            // One of debit and credit is zero on each line, so their sum is the applied amount
            // whichever side the line is on. For 100.01 the ledger must show 100, not the amount
            // handed in.
            for (const RowMap& line : lines) {
                EXPECT_DOUBLE_EQ(line["balance"].toDouble(), c.applied);
                EXPECT_DOUBLE_EQ(line["debit"].toDouble() + line["credit"].toDouble(), c.applied);
            }
        }
    }
}

TEST_F(DuesRepositoryTest, CustomerSettlementWritesTheBillAndTwoLinesEachWithItsOutboxRowInOrder) {
    // The setting holds code and symbol in one string; the ledger lines must carry them apart, as
    // USD and $.
    preferences.setString(QStringLiteral("settings_currency"), QStringLiteral("USD ($)"));
    const Sale sale = creditSale();
    // Taken after the sale, so that the rows the sale itself queued can be skipped below.
    const qint64 before = outboxCount();
    // Moves the time on, so the updated_at values checked below can come only from the settlement
    // and not from the sale.
    clock.advanceSeconds(60);
    const qint64 now = clock.nowMs();

    // The padded note must arrive in the description without its outer spaces.
    repository.recordCustomerDuePayment(*sale.id, 30, QStringLiteral("upi"),
                                        QStringLiteral("  paid at door "));

    // SQLite accepts OFFSET only after a LIMIT, and a limit of -1 means no limit. The query thus
    // returns everything queued after the first `before` rows, oldest first.
    const QList<RowMap> queued = db->query(
        QStringLiteral(
            "SELECT table_name, row_id, operation, payload FROM sync_outbox ORDER BY rowid LIMIT -1 "
            "OFFSET ?"),
        {before});
    ASSERT_EQ(queued.size(), 3);
    const QList<RowMap> lines = settlementLines(*sale.id);
    ASSERT_EQ(lines.size(), 2);

    // The update payload carries the id and the changed columns, not the whole bill. 30 paid on
    // 100 leaves 70, hence partial.
    const RowMap update{{"id", *sale.id},
                        {"paid_amount", 30.0},
                        {"due_amount", 70.0},
                        {"payment_status", "partial"},
                        {"updated_at", now}};
    EXPECT_EQ(queued[0]["table_name"].text(), "sales");
    EXPECT_EQ(queued[0]["operation"].text(), "UPDATE");
    EXPECT_EQ(queued[0]["row_id"].text(), *sale.id);
    EXPECT_EQ(queued[0]["payload"].text(), update.toJsonText());

    // Builds a complete ledger row, null columns included, because an INSERT payload is compared
    // as text with the full row. The amount goes to one side as a double and the other side gets
    // an integer 0.
    const auto line = [&](const QString& id, const char* account, const QString& description, bool debit) {
        return RowMap{{"id", id},
                      {"inventory", SqlValue()},
                      {"date", "2026-03-15"},
                      {"reference", sale.invoiceNumber},
                      {"account", account},
                      {"description", description},
                      {"debit", debit ? SqlValue(30.0) : SqlValue(0)},
                      {"credit", debit ? SqlValue(0) : SqlValue(30.0)},
                      {"balance", 30.0},
                      {"currency_code", "USD"},
                      {"currency_symbol", "$"},
                      {"reference_type", "customer_payment"},
                      {"reference_id", *sale.id},
                      {"created_at", now},
                      {"updated_at", now},
                      {"deleted_at", SqlValue()}};
    };
    // The ids are generated during the settlement, so they are read back from the stored lines.
    // The debit of the receiving account comes first and carries the note; the credit that clears
    // the customer has a fixed text.
    const RowMap expected[] = {
        line(lines[0]["id"].text(), "Bank Account",
             QStringLiteral("Customer Due Settlement (") + sale.invoiceNumber +
                 QStringLiteral("): paid at door"),
             true),
        line(lines[1]["id"].text(), "Customer Accounts",
             QStringLiteral("Customer Due Cleared for Invoice ") + sale.invoiceNumber, false),
    };
    // The queue is read one place further on, because its first entry is the bill update. Ledger
    // lines and queue entries must otherwise run in step.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(queued[i + 1]["table_name"].text(), "ledger_entries");
        EXPECT_EQ(queued[i + 1]["operation"].text(), "INSERT");
        EXPECT_EQ(queued[i + 1]["row_id"].text(), expected[i]["id"].text());
        EXPECT_EQ(queued[i + 1]["payload"].text(), expected[i].toJsonText());
        EXPECT_EQ(lines[i]["account"], expected[i]["account"]);
        EXPECT_EQ(lines[i]["description"], expected[i]["description"]);
        EXPECT_DOUBLE_EQ(lines[i]["debit"].toDouble(), expected[i]["debit"].toDouble());
        EXPECT_DOUBLE_EQ(lines[i]["credit"].toDouble(), expected[i]["credit"].toDouble());
    }
    // The bill keeps its total and method.
    const RowMap row = bill("sales", *sale.id);
    EXPECT_EQ(row["payment_method"].text(), "credit");
    EXPECT_EQ(row["updated_at"].toInteger(), now);
}

TEST_F(DuesRepositoryTest, EachPaymentModePostsToItsAccountOnBothSides) {
    struct Case {
        const char* method;
        const char* cashAccount;
        std::optional<QString> note;
    };
    // Card money goes to the cash account like cash, while upi and bank go to the bank account.
    // The note of blanks must behave as if no note was given.
    const Case cases[] = {
        {"cash", "Cash Account", std::nullopt},
        {"card", "Cash Account", QStringLiteral("   ")},
        {"upi", "Bank Account", std::nullopt},
        {"bank", "Bank Account", QStringLiteral("cheque 114")},
    };
    // Gives the supplier bills the numbers GT-1 to GT-4, one per mode.
    int bills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const Sale sale = creditSale();
        repository.recordCustomerDuePayment(*sale.id, 10, QString::fromLatin1(c.method), c.note);
        const Purchase purchase = creditBill(QStringLiteral("GT-%1").arg(++bills));
        repository.recordSupplierDuePayment(*purchase.id, 10, QString::fromLatin1(c.method), c.note);
        // Newest first, so the three rows of the supplier settlement come back reversed: index 2
        // is the bill update, written first, and 1 and 0 are the ledger lines.
        const QList<RowMap> queued = db->query(QStringLiteral(
            "SELECT table_name, operation, row_id FROM sync_outbox ORDER BY rowid DESC LIMIT 3"));
        ASSERT_EQ(queued.size(), 3);
        EXPECT_EQ(queued[2]["table_name"].text(), "purchases");
        EXPECT_EQ(queued[2]["operation"].text(), "UPDATE");
        EXPECT_EQ(queued[2]["row_id"].text(), *purchase.id);
        EXPECT_EQ(queued[1]["table_name"].text(), "ledger_entries");
        EXPECT_EQ(queued[0]["table_name"].text(), "ledger_entries");

        const QString inv = sale.invoiceNumber;
        const QString pur = purchase.invoiceNumber;
        // True for the last case alone, since the blank note is empty once trimmed. It selects
        // which wording the first line of each pair must have.
        const bool noted = c.note && !c.note->trimmed().isEmpty();
        const QList<RowMap> customer = settlementLines(*sale.id);
        const QList<RowMap> supplier = settlementLines(*purchase.id);
        ASSERT_EQ(customer.size(), 2);
        ASSERT_EQ(supplier.size(), 2);
        struct Line {
            RowMap row;
            QString account;
            QString description;
            bool debit;
            const char* type;
        };
        // The two sides mirror each other. Collecting debits the cash or bank account and credits
        // the customer; paying debits Accounts Payable and credits the cash or bank account. Each
        // pair is listed in the order it was written.
        const Line expected[] = {
            {customer[0], c.cashAccount,
             noted ? "Customer Due Settlement (" + inv + "): cheque 114"
                   : "Customer Due Collection for Invoice " + inv,
             true, "customer_payment"},
            {customer[1], "Customer Accounts", "Customer Due Cleared for Invoice " + inv, false,
             "customer_payment"},
            {supplier[0], "Accounts Payable",
             noted ? "Supplier Due Settlement (" + pur + "): cheque 114"
                   : "Supplier Due Payment for Invoice " + pur,
             true, "supplier_payment"},
            {supplier[1], c.cashAccount, "Outward Payment for Supplier Bill " + pur, false,
             "supplier_payment"},
        };
        for (const Line& l : expected) {
            EXPECT_EQ(l.row["account"].text(), l.account);
            EXPECT_EQ(l.row["description"].text(), l.description);
            // The debit flag picks the column that must hold 10, and the opposite column must then
            // be 0.
            EXPECT_DOUBLE_EQ(l.row[l.debit ? "debit" : "credit"].toDouble(), 10);
            EXPECT_DOUBLE_EQ(l.row[l.debit ? "credit" : "debit"].toDouble(), 0);
            EXPECT_EQ(l.row["reference_type"].text(), QString::fromLatin1(l.type));
        }
        EXPECT_EQ(customer[0]["reference"].text(), inv);
        EXPECT_EQ(supplier[0]["reference"].text(), pur);
    }
}

TEST_F(DuesRepositoryTest, RefusalsCarryTheirSentenceAndWriteNothing) {
    const Sale sale = creditSale();
    const Purchase purchase = creditBill(QStringLiteral("GT-1"));
    const Sale gone = creditSale();
    // The row still exists, so this case shows that a soft-deleted sale is treated like one that
    // cannot be found.
    db->execute(QStringLiteral("UPDATE sales SET deleted_at = 1 WHERE id = ?"), {*gone.id});
    // Every ordered comparison with NaN is false, so a check for amounts of zero or less would let
    // it pass; it has to be refused explicitly or by a check that demands more than 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case {
        const char* label;
        bool customer;
        QString id;
        double amount;
        DuesError::Kind kind;
        QString text;
    };
    // The wording differs by side, Settlement amount for customers and Payment amount for
    // suppliers, and whole amounts are printed with one decimal, as in 150.0. 100.0101 lies just
    // beyond the 0.01 tolerance that lets 100.01 through.
    const QList<Case> cases{
        {"over-payment", true, *sale.id, 150, DuesError::Kind::invalidArgument,
         "Invalid argument(s): Settlement amount (150.0) exceeds remaining due (100.0)"},
        {"just above the tolerance", true, *sale.id, 100.0101, DuesError::Kind::invalidArgument,
         "Invalid argument(s): Settlement amount (100.0101) exceeds remaining due (100.0)"},
        {"supplier over-payment", false, *purchase.id, 150.5, DuesError::Kind::invalidArgument,
         "Invalid argument(s): Payment amount (150.5) exceeds remaining due (100.0)"},
        {"zero", true, *sale.id, 0, DuesError::Kind::invalidArgument,
         "Invalid argument(s): Settlement amount must be greater than 0"},
        {"not a number", true, *sale.id, nan, DuesError::Kind::invalidArgument,
         "Invalid argument(s): Settlement amount must be greater than 0"},
        {"negative supplier payment", false, *purchase.id, -5, DuesError::Kind::invalidArgument,
         "Invalid argument(s): Payment amount must be greater than 0"},
        {"soft-deleted sale", true, *gone.id, 10, DuesError::Kind::badState,
         "Bad state: Sale record not found for id: " + *gone.id},
        {"unknown purchase", false, "NOPE", 10, DuesError::Kind::badState,
         "Bad state: Purchase record not found for id: NOPE"},
    };
    // Taken after the bills are made and one is marked deleted, so the setup's own writes are part
    // of the expected state.
    const QString before = CatalogueFixture::contents(kSettlementTables);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            if (c.customer)
                repository.recordCustomerDuePayment(c.id, c.amount, QStringLiteral("cash"));
            else
                repository.recordSupplierDuePayment(c.id, c.amount, QStringLiteral("cash"));
            // Reached only if the call returns normally, which would mean the settlement was
            // accepted.
            ADD_FAILURE() << "accepted";
        } catch (const DuesError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(QString::fromUtf8(e.what()), c.text);
        }
        // Compared after every case with the same snapshot, so a stray write is reported under the
        // label of the case that made it.
        EXPECT_EQ(CatalogueFixture::contents(kSettlementTables), before);
    }
}

TEST_F(DuesRepositoryTest, AFailedLedgerWriteRollsBackTheBillUpdate) {
    const Sale sale = creditSale();
    // Taken before the failing call and compared afterwards, so the bill, the ledger and the
    // outbox must all return to this state.
    const QString before = CatalogueFixture::contents(kSettlementTables);
    // Refuses the credit line, which comes after the bill update and the debit line, so there are
    // earlier writes to undo. ABORT cancels just the failing statement and leaves the transaction
    // open; the earlier writes disappear only if the repository rolls back. The trigger is created
    // after the sale, so it cannot block ledger lines of the sale itself.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ledger_entries "
                               "WHEN NEW.account = 'Customer Accounts' "
                               "BEGIN SELECT RAISE(ABORT, 'ledger unavailable'); END"));
    // Any exception will do, because the point here is the state left behind and not the type of a
    // database error.
    EXPECT_ANY_THROW(repository.recordCustomerDuePayment(*sale.id, 10, QStringLiteral("cash")));
    EXPECT_EQ(CatalogueFixture::contents(kSettlementTables), before);
}

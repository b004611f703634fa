/*
 * Checks how DocumentSeries builds document numbers from a prefix for the kind, a three-character
 * code kept in the business file, and a serial. A scripted random source makes the drawn codes
 * predictable, and rows inserted straight into the tables stand for documents already there. The
 * first number asked for draws and stores the code; later ones reuse it and take their serial from
 * the saved documents. Asking for a number therefore does not use it up until a document carrying
 * it is saved.
 */
#include "core/database/app_database.h"
#include "core/database/derived_tables.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/platform.h"
#include "core/platform/random_source.h"
#include "features/gst/data/document_series.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "support/platform_fixture.h"

#include <QList>
#include <QRandomGenerator>

namespace {
const QString kAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");

// Draws the characters of the given codes, one after another.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(const QString& characters) : _characters(characters) {}
    // Bytes are not scripted; just the draws through nextInt are predictable.
    QByteArray secureBytes(int count) override {
        QByteArray bytes(count, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
        return bytes;
    }
    // Starts again at the first character when the script runs out, so "CCC" answers 2 for every
    // draw. The script may hold only characters of kAlphabet, as indexOf gives -1 for others.
    quint32 nextInt(quint32 bound) override {
        EXPECT_EQ(bound, 32u);
        return static_cast<quint32>(kAlphabet.indexOf(_characters.at(_next++ % _characters.size())));
    }

private:
    QString _characters;
    int _next = 0;
};

class DocumentSeriesTest : public PlatformFixture {
protected:
    // The scripted source is a local of the test body and is gone by now, so the platform must let
    // go of it before the base fixture cleans up.
    void TearDown() override {
        Platform::setRandom(nullptr);
        PlatformFixture::TearDown();
    }

    // Each number is taken in a transaction of its own that commits, so a code drawn on the way
    // stays stored.
    static QString next(DocumentSeries::Kind kind) {
        auto db = AppDatabase::instance().database();
        return withTransaction(*db,
                               [kind](SqlConnection& tx) { return DocumentSeries::nextNumber(tx, kind); });
    }
};
} // namespace

// A code already used in the business's documents belongs to another till: the file draws again, keeps
// the first free code for good, and never sends it to the cloud.
TEST_F(DocumentSeriesTest, TheFileKeepsTheFirstCodeNoDocumentOfTheBusinessUses) {
    // Five codes in order: AAA and BBB are found taken, CCC is kept, DDD is lost in the rollback,
    // and EEE goes to the other business.
    ScriptedRandom random(QStringLiteral("AAABBBCCCDDDEEE"));
    Platform::setRandom(&random);
    auto db = AppDatabase::instance().database();
    db->execute(QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, "
                               "tax_amount) VALUES ('S1', 'INV-AAA-0000004', '2026-01-01', 0, 0, 0)"));
    // Takes BBB through gst_documents, where AAA was taken through sales, so both tables have to
    // be searched.
    db->execute(
        QStringLiteral("INSERT INTO gst_documents (id, document_type, document_number, document_date, "
                       "financial_year, series, status, source_table, source_id) VALUES ('D1', "
                       "'CREDIT_NOTE', 'CN-BBB-0000001', '2026-01-01', '2025-26', 'CN-BBB', 'ACTIVE', "
                       "'sales_returns', 'R1')"));
    // Opening the file does not draw a code; the first number does.
    EXPECT_FALSE(DocumentSeries::storedCode());

    const QString first = next(DocumentSeries::Kind::saleInvoice);
    EXPECT_EQ(first, QStringLiteral("INV-CCC-0000001"));
    EXPECT_EQ(DocumentSeries::storedCode(), QStringLiteral("CCC"));
    // Saved because the next serial is read from the documents: without this row the second
    // invoice would be 0000001 again.
    db->execute(QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, "
                               "tax_amount) VALUES ('S2', ?, '2026-01-01', 0, 0, 0)"),
                {first});
    // The kinds share the code, but each counts its own serials.
    EXPECT_EQ(next(DocumentSeries::Kind::creditNote), QStringLiteral("CN-CCC-0000001"));
    EXPECT_EQ(next(DocumentSeries::Kind::purchaseBill), QStringLiteral("PUR-CCC-0000001"));
    EXPECT_EQ(next(DocumentSeries::Kind::saleInvoice), QStringLiteral("INV-CCC-0000002"));
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);

    // A number asked for in a write that rolls back leaves no code behind either.
    AppDatabase::instance().switchBusiness(QStringLiteral("other"));
    {
        auto other = AppDatabase::instance().database();
        // Never committed, so it rolls back at the closing brace and takes the code drawn inside
        // it along.
        SqlTransaction abandoned(*other);
        DocumentSeries::nextNumber(*other, DocumentSeries::Kind::saleInvoice);
    }
    EXPECT_FALSE(DocumentSeries::storedCode());
    // Each business file of the device has its own code.
    EXPECT_EQ(next(DocumentSeries::Kind::saleInvoice), QStringLiteral("INV-EEE-0000001"));
}

TEST_F(DocumentSeriesTest, NumbersStayWithinSixteenLettersDigitsAndHyphens) {
    // No script is set here, so the checks rest on the form of the numbers and not on a particular
    // code.
    for (const DocumentSeries::Kind kind :
         {DocumentSeries::Kind::saleInvoice, DocumentSeries::Kind::creditNote,
          DocumentSeries::Kind::purchaseBill}) {
        const QString number = next(kind);
        EXPECT_LE(number.size(), 16) << number.toStdString();
        for (const QChar c : number)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') << number.toStdString();
    }
    // Even the ten-millionth invoice fits.
    auto db = AppDatabase::instance().database();
    // The serial after 9999999 has eight digits: "INV-", three characters, a hyphen and 10000000
    // make exactly 16.
    const QString last = QStringLiteral("INV-%1-9999999").arg(*DocumentSeries::storedCode());
    db->execute(QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, "
                               "tax_amount) VALUES ('S9', ?, '2026-01-01', 0, 0, 0)"),
                {last});
    EXPECT_EQ(next(DocumentSeries::Kind::saleInvoice).size(), 16);
}

// The next serial follows the highest serial of the series, whatever form the numbers already in the
// file take (typed, pulled or written by an older version), and a year of numbers is not walked for it.
TEST_F(DocumentSeriesTest, TheNextSerialFollowsTheSeriesHighestSerialInOneIndexStep) {
    ScriptedRandom random(QStringLiteral("CCC"));
    Platform::setRandom(&random);
    struct Case {
        QStringList numbers;
        const char* next;
    };
    // Serials compare as numbers, not as text: "00000000020x" sorts below "0000009" as text, but
    // its serial 20 is higher, so 21 follows. A series without a serial starts at 1.
    const Case cases[] = {
        {{"INV-CCC-0000009", "INV-CCC-0000010"}, "INV-CCC-0000011"},
        {{"INV-CCC-0000009", "INV-CCC-12"}, "INV-CCC-0000013"},           // shorter but higher
        {{"INV-CCC-0000009", "INV-CCC-00000000020x"}, "INV-CCC-0000021"}, // zeros and a tail
        {{"INV-CCC-0000009", "INV-CCC-31-7"}, "INV-CCC-0000032"},         // digits up to the first other
        {{"INV-CCC-0000009", "INV-CCC- 99", "INV-CCC-+50"}, "INV-CCC-0000010"}, // no digit after the series
        {{"INV-CCC-0000009", "inv-CCC-0000500", "INV-CCCX-0000600"}, "INV-CCC-0000010"}, // other series
        {{"INV-CCD-0000700", "INV-CC-0000800", "INV-0000900"}, "INV-CCC-0000001"},
    };
    // Has to come before the cases: once their rows are in sales, a fresh draw would find CCC
    // already used.
    EXPECT_EQ(next(DocumentSeries::Kind::saleInvoice), QStringLiteral("INV-CCC-0000001")); // code stored
    auto db = AppDatabase::instance().database();
    // Runs on across the cases, giving every inserted sale a different id.
    int id = 0;
    for (const Case& c : cases) {
        db->execute(QStringLiteral("DELETE FROM sales"));
        for (const QString& number : c.numbers)
            db->execute(QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, total_amount, "
                                       "base_amount, tax_amount) VALUES (?, ?, '2026-01-01', 0, 0, 0)"),
                        {QStringLiteral("S%1").arg(++id), number});
        // The number returned is not saved, so it cannot affect the next case.
        EXPECT_EQ(next(DocumentSeries::Kind::saleInvoice), QLatin1String(c.next))
            << c.numbers.join(' ').toStdString();
    }
    EXPECT_EQ(next(DocumentSeries::Kind::purchaseBill), QStringLiteral("PUR-CCC-0000001"));
    EXPECT_EQ(next(DocumentSeries::Kind::creditNote), QStringLiteral("CN-CCC-0000001"));

    // SQLite uses an index on an expression only when the query holds the same expression, so the
    // query is built from the DerivedTables functions instead of being written out.
    QStringList plan;
    db->forEachRow(QStringLiteral("EXPLAIN QUERY PLAN SELECT MAX(%1) FROM sales WHERE %2 = 'INV-CCC-'")
                       .arg(DerivedTables::numberSerialSql(QStringLiteral("invoice_number")),
                            DerivedTables::numberSeriesSql(QStringLiteral("invoice_number"))),
                   {}, [&](const RowMap& row) { plan.append(row.value(QStringLiteral("detail")).toText()); });
    EXPECT_TRUE(plan.join(' ').contains(QLatin1String("derived_sales_invoice_serial")))
        << plan.join(' ').toStdString();
}

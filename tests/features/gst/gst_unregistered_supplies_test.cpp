#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/gst/data/gst_report_repository.h"
#include "support/catalogue_fixture.h"
#include "support/gst_reconciliation.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QDateTime>
#include <QSet>

// Supplies to unregistered buyers as the return takes them: small invoices grouped by place of supply
// and rate net of their credit notes; large inter-state invoices invoice by invoice, their notes listed
// with the registered buyers' notes. The limit is above ₹2,50,000 before 1 August 2024 and above
// ₹1,00,000 from that day. Prices here are before tax, at 18 %.
namespace {
class GstUnregisteredSuppliesTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        PurchaseFixture::registration(QStringLiteral("10"));
        soap = CatalogueFixture::product(QStringLiteral("SOAP"), 100, 95, 18);
        // Taxable 1,00,000 and IGST 18,000: an invoice of 1,18,000.
        press = CatalogueFixture::product(QStringLiteral("PRESS"), 10, 100000, 18);
        // Taxable 84,745.76 and IGST 15,254.24: an invoice of exactly 1,00,000.
        lathe = CatalogueFixture::product(QStringLiteral("LATHE"), 10, 84745.76, 18);
        // Taxable 2,50,000 and IGST 45,000: an invoice of 2,95,000.
        kiln = CatalogueFixture::product(QStringLiteral("KILN"), 10, 250000, 18);
        const Customer traveller =
            PurchaseFixture::customer(QStringLiteral("Ravi Kumar"), QStringLiteral("29"));
        const Customer local = PurchaseFixture::customer(QStringLiteral("Asha Stores"), QStringLiteral("10"),
                                                         QStringLiteral("10AAAPL1234C1ZT"));
        const auto away = [&](const Product& product, int quantity) {
            return SaleFixture::creditSale({{product, product.batches.first(), quantity}}, *traveller.id);
        };

        clock.setNow(QDateTime(QDate(2024, 7, 31), QTime(10, 0)));
        smallNettedThisMonth = away(soap, 2);
        smallNettedNextMonth = away(soap, 2);
        belowOldLimit = away(press, 1);
        aboveOldLimit = away(kiln, 1);
        registered = SaleFixture::creditSale({{soap, soap.batches.first(), 1}}, *local.id);
        ReturnFixture::returnLine(smallNettedThisMonth, 0, 1);

        clock.setNow(QDateTime(QDate(2024, 8, 1), QTime(10, 0)));
        aboveNewLimit = away(press, 1);
        atNewLimit = away(lathe, 1);
        alsoAboveNewLimit = away(kiln, 1);
        intraState =
            SaleFixture::cashSale({{press, press.batches.first(), 1}, {kiln, kiln.batches.first(), 1}});

        clock.setNow(QDateTime(QDate(2024, 8, 20), QTime(10, 0)));
        ReturnFixture::returnLine(smallNettedNextMonth, 0, 1);
        ReturnFixture::returnWhole(aboveOldLimit);
        ReturnFixture::returnWhole(aboveNewLimit);
        ReturnFixture::returnWhole(registered);
    }

    Product soap, press, lathe, kiln;
    Sale smallNettedThisMonth, smallNettedNextMonth, belowOldLimit, aboveOldLimit, registered;
    Sale aboveNewLimit, atNewLimit, alsoAboveNewLimit, intraState;
    GstReportRepository repository;

    // The views of the period that disagree, one a line.
    std::string mismatches(const QString& start, const QString& end) {
        return GstReconciliation::mismatches(repository, start, end).join(QLatin1Char('\n')).toStdString();
    }
};

const QString kJulyStart = QStringLiteral("2024-07-01");
const QString kJulyEnd = QStringLiteral("2024-07-31");
const QString kAugustStart = QStringLiteral("2024-08-01");
const QString kAugustEnd = QStringLiteral("2024-08-31");
} // namespace

TEST_F(GstUnregisteredSuppliesTest, SmallInvoicesAreGroupedNetOfTheirNotesAndLargeOnesListedApart) {
    ASSERT_EQ(aboveOldLimit.totalAmount, 295000);
    ASSERT_EQ(belowOldLimit.totalAmount, 118000);
    ASSERT_EQ(atNewLimit.totalAmount, 100000);
    const std::optional<QString> away = smallNettedThisMonth.placeOfSupplyStateName;
    const std::optional<QString> home = intraState.placeOfSupplyStateName;
    ASSERT_NE(away, home);

    struct B2c {
        std::optional<QString> place;
        const char* supplyType;
        double taxable, cgst, sgst, igst;
        qint64 invoices;
    };
    struct Large {
        QString invoice;
        double value, taxable, igst;
    };
    struct Month {
        QString start, end;
        QList<B2c> b2c;
        QList<Large> large;
        // The credit-note table: registered buyers' notes, then those on large invoices.
        QList<QString> registeredNotesOn;
        QSet<QString> largeNotesOn;
    };
    const QList<Month> months{
        // 2 x 190 and the old limit's 1,00,000 less one unit of soap credited in the month; the 2,95,000
        // invoice is above the old limit.
        {kJulyStart,
         kJulyEnd,
         {{away, "INTER_STATE", 100285, 0, 0, 18051.30, 3}},
         {{aboveOldLimit.invoiceNumber, 295000, 250000, 45000}},
         {},
         {}},
        // 1,00,000 exactly stays small and nets the note on July's soap; 1,18,000 is above the new
        // limit; an intra-state invoice of 4,13,000 is never large.
        {kAugustStart,
         kAugustEnd,
         {{away, "INTER_STATE", 84650.76, 0, 0, 15237.14, 1},
          {home, "INTRA_STATE", 350000, 31500, 31500, 0, 1}},
         {{alsoAboveNewLimit.invoiceNumber, 295000, 250000, 45000},
          {aboveNewLimit.invoiceNumber, 118000, 100000, 18000}},
         {registered.invoiceNumber},
         {aboveOldLimit.invoiceNumber, aboveNewLimit.invoiceNumber}},
    };
    for (const Month& m : months) {
        SCOPED_TRACE(m.start.toStdString());
        const QList<B2cSalesReportRow> b2c = repository.getB2cSalesReport(m.start, m.end);
        ASSERT_EQ(b2c.size(), m.b2c.size());
        for (int i = 0; i < b2c.size(); ++i) {
            const B2c& want = m.b2c.at(i);
            EXPECT_EQ(b2c[i].placeOfSupplyStateName, want.place);
            EXPECT_EQ(b2c[i].supplyType, QString::fromLatin1(want.supplyType));
            EXPECT_DOUBLE_EQ(b2c[i].gstRate, 18);
            EXPECT_DOUBLE_EQ(b2c[i].taxableValue, want.taxable);
            EXPECT_DOUBLE_EQ(b2c[i].cgstAmount, want.cgst);
            EXPECT_DOUBLE_EQ(b2c[i].sgstAmount, want.sgst);
            EXPECT_DOUBLE_EQ(b2c[i].igstAmount, want.igst);
            EXPECT_EQ(b2c[i].invoiceCount, want.invoices);
        }
        const QList<B2cLargeReportRow> large = repository.getB2cLargeReport(m.start, m.end);
        ASSERT_EQ(large.size(), m.large.size());
        for (int i = 0; i < large.size(); ++i) {
            EXPECT_EQ(large[i].invoiceNumber, m.large[i].invoice);
            EXPECT_EQ(large[i].placeOfSupplyStateName, away);
            EXPECT_DOUBLE_EQ(large[i].invoiceValue, m.large[i].value);
            EXPECT_DOUBLE_EQ(large[i].gstRate, 18);
            EXPECT_DOUBLE_EQ(large[i].taxableValue, m.large[i].taxable);
            EXPECT_DOUBLE_EQ(large[i].igstAmount, m.large[i].igst);
        }
        QList<QString> registeredNotes;
        QSet<QString> largeNotes;
        for (const CreditNoteReportRow& note : repository.getCreditNoteReport(m.start, m.end)) {
            if (note.registered()) {
                EXPECT_TRUE(largeNotes.isEmpty()) << "registered buyers' notes come first";
                registeredNotes << note.originalInvoiceNumber;
            } else {
                largeNotes << note.originalInvoiceNumber;
            }
        }
        EXPECT_EQ(registeredNotes, m.registeredNotesOn);
        EXPECT_EQ(largeNotes, m.largeNotesOn);

        // summary = 3.1(a) = B2B + B2C large + B2C - credit notes, and the other groups, to the paisa.
        EXPECT_EQ(mismatches(m.start, m.end), std::string());
    }
    EXPECT_EQ(mismatches(kJulyStart, kAugustEnd), std::string());
    EXPECT_EQ(mismatches(QString(), QString()), std::string());
}

// A large invoice whose value is lowered below the limit afterwards goes back to the B2C groups.
TEST_F(GstUnregisteredSuppliesTest, AnInvoiceChangedAcrossTheLimitMovesBetweenTheTables) {
    auto db = AppDatabase::instance().database();
    db->execute(QStringLiteral("UPDATE sales SET total_amount = 250000 WHERE id = ?"), {*aboveOldLimit.id});
    EXPECT_TRUE(repository.getB2cLargeReport(kJulyStart, kJulyEnd).isEmpty());
    const QList<B2cSalesReportRow> b2c = repository.getB2cSalesReport(kJulyStart, kJulyEnd);
    ASSERT_EQ(b2c.size(), 1);
    EXPECT_DOUBLE_EQ(b2c[0].taxableValue, 350285);
    EXPECT_EQ(b2c[0].invoiceCount, 4);
    // Its August note nets in August's group of that place and rate.
    const QList<B2cSalesReportRow> august = repository.getB2cSalesReport(kAugustStart, kAugustEnd);
    ASSERT_EQ(august.size(), 2);
    EXPECT_DOUBLE_EQ(august[0].taxableValue, 84650.76 - 250000);
    EXPECT_EQ(mismatches(kAugustStart, kAugustEnd), std::string());
}

// A header whose lines have not come in (a pull can stop between them) is counted and left out of every
// view alike, as is a part of a document's lines: no view shows tax without its value.
TEST_F(GstUnregisteredSuppliesTest, ADocumentWithoutItsLinesIsCountedAndLeftOutOfEveryView) {
    auto db = AppDatabase::instance().database();
    EXPECT_FALSE(repository.getLinesAwaited(kJulyStart, kAugustEnd).any());
    db->execute(QStringLiteral("DELETE FROM sale_items WHERE sale_id = ?"), {*registered.id});
    db->execute(QStringLiteral("DELETE FROM sale_items WHERE sale_id = ?"), {*belowOldLimit.id});
    EXPECT_EQ(repository.getLinesAwaited(kJulyStart, kJulyEnd).sales, 2);
    EXPECT_FALSE(repository.getLinesAwaited(kAugustStart, kAugustEnd).any());
    EXPECT_TRUE(repository.getB2bSalesReport(kJulyStart, kJulyEnd).isEmpty());
    const QList<B2cSalesReportRow> b2c = repository.getB2cSalesReport(kJulyStart, kJulyEnd);
    ASSERT_EQ(b2c.size(), 1);
    EXPECT_DOUBLE_EQ(b2c[0].taxableValue, 285);
    EXPECT_DOUBLE_EQ(b2c[0].igstAmount, 51.30);
    const GstTaxLiabilitySummary july = repository.getTaxLiabilitySummary(kJulyStart, kJulyEnd);
    EXPECT_DOUBLE_EQ(july.outputCgst, 0);
    EXPECT_DOUBLE_EQ(july.outputSgst, 0);
    EXPECT_DOUBLE_EQ(july.outputIgst, 45051.30);
    EXPECT_DOUBLE_EQ(july.outwardTaxableValue, 250285);
    for (const auto& [start, end] : {std::pair(kJulyStart, kJulyEnd), std::pair(kAugustStart, kAugustEnd)})
        EXPECT_EQ(mismatches(start, end), std::string()) << start.toStdString();

    // Of a sale whose lines came in part, every view takes the part.
    const QList<SaleItem> lines = ReturnFixture::itemsOf(intraState);
    ASSERT_EQ(lines.size(), 2);
    db->execute(QStringLiteral("DELETE FROM sale_items WHERE id = ?"), {*lines.last().id});
    EXPECT_EQ(mismatches(kAugustStart, kAugustEnd), std::string());

    // A note's header alone is counted too.
    db->execute(QStringLiteral("DELETE FROM sales_return_items WHERE sales_return_id IN (SELECT id FROM "
                               "sales_returns WHERE sale_id = ?)"),
                {*aboveOldLimit.id});
    EXPECT_EQ(repository.getLinesAwaited(kAugustStart, kAugustEnd).creditNotes, 1);
    EXPECT_EQ(mismatches(kAugustStart, kAugustEnd), std::string());
}

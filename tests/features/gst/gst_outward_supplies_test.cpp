#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/services/gst_calculation_service.h"
#include "features/gst/data/gst_report_repository.h"
#include "features/unit/data/unit_repository.h"
#include "support/catalogue_fixture.h"
#include "support/gst_report_reference.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QDateTime>

#include <algorithm>

namespace {
const QString kAprilStart = QStringLiteral("2026-04-01");
const QString kAprilEnd = QStringLiteral("2026-04-30");
const QString kMayStart = QStringLiteral("2026-05-01");
const QString kMayEnd = QStringLiteral("2026-05-31");

// Bills worked by hand. A shop registered in state 10 sells in April:
//  1. to a walk-in: milk 60.00 (nil-rated), rice 460 @ 5 %, ghee 620 @ 12 %, 2 × 95 paste @ 18 % and
//     2 × 90 drink @ 28 % + 12 % cess, 100.00 off: the milk keeps 56.03 (3.97 off), the rest 1353.97;
//  2. to a registered buyer in its state: a 1000.00 zero-rated shirt and 2 × 95 paste, 11.90 off:
//     990.00 zero-rated and 188.10 taxable;
//  3. to a registered buyer in state 27: 3 × 40 curd (exempt), fuel 100.00 (non-GST) and 2 × 20 water
//     taxable at 0 %, which is nil-rated;
//  4. to an unregistered buyer in state 29: 2 × 60 milk and a curd;
//  5. to the registered buyer in its state: milk and 2 × 100 fuel.
// In May it sells milk, fuel and rice to a walk-in, and takes back a milk and a fuel of bill 5, a curd
// of bill 4 and a paste of bill 2 (94.05, half of the paste's 188.10).
class GstOutwardSuppliesTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        PurchaseFixture::registration(QStringLiteral("10"));
        milk = product("MILK", 60, 0, 0, TaxCategory::nilRated, "Litre");
        rice = product("RICE", 460, 5, 0, TaxCategory::taxable, "Kilo");
        ghee = product("GHEE", 620, 12, 0, TaxCategory::taxable, "Jar");
        paste = product("PASTE", 95, 18, 0, TaxCategory::taxable, "pcs");
        drink = product("DRINK", 90, 28, 12, TaxCategory::taxable, "Bottle");
        shirt = product("SHIRT", 1000, 0, 0, TaxCategory::zeroRated, "Piece");
        curd = product("CURD", 40, 5, 0, TaxCategory::exempt, "Pack");
        fuel = product("FUEL", 100, 0, 0, TaxCategory::nonGst, "Litre");
        water = product("WATER", 20, 0, 0, TaxCategory::taxable, "Bottle");
        // "Kilo" is not in the return's list: its unit's short name is.
        AppDatabase::instance().database()->execute(
            QStringLiteral("INSERT INTO units (id, name, abbreviation) VALUES ('U1', 'Kilo', 'kg')"));
        const Customer local = PurchaseFixture::customer(QStringLiteral("Asha Stores"), QStringLiteral("10"),
                                                         QStringLiteral("10AAAPL1234C1ZT"));
        const Customer away = PurchaseFixture::customer(QStringLiteral("Mehta Traders"), QStringLiteral("27"),
                                                        QStringLiteral("27AAAPM1234C1ZD"));
        const Customer traveller =
            PurchaseFixture::customer(QStringLiteral("Ravi Kumar"), QStringLiteral("29"));

        clock.setNow(QDateTime(QDate(2026, 4, 7), QTime(10, 0)));
        sale({{milk, 1}, {rice, 1}, {ghee, 1}, {paste, 2}, {drink, 2}}, std::nullopt, 100);
        const Sale second = sale({{shirt, 1}, {paste, 2}}, *local.id, 11.90);
        sale({{curd, 3}, {fuel, 1}, {water, 2}}, *away.id, 0);
        const Sale fourth = sale({{milk, 2}, {curd, 1}}, *traveller.id, 0);
        const Sale fifth = sale({{milk, 1}, {fuel, 2}}, *local.id, 0);

        clock.setNow(QDateTime(QDate(2026, 5, 4), QTime(12, 0)));
        sale({{milk, 1}, {fuel, 1}, {rice, 1}}, std::nullopt, 0);
        ReturnFixture::make(fifth, {ReturnFixture::line(ReturnFixture::itemsOf(fifth).at(0), 1),
                                    ReturnFixture::line(ReturnFixture::itemsOf(fifth).at(1), 1)});
        ReturnFixture::returnLine(fourth, 1, 1);
        ReturnFixture::returnLine(second, 1, 1);
    }

    Product product(const char* sku, double price, double rate, double cess, TaxCategory category,
                    const char* unit) {
        NewProduct draft = CatalogueFixture::draft(QString::fromLatin1(sku));
        draft.sellingPrice = price;
        draft.gstRate = rate;
        draft.cessRate = cess;
        draft.taxCategory = category;
        draft.unit = QString::fromLatin1(unit);
        draft.hsnCode = QStringLiteral("HS") + QString::fromLatin1(sku);
        draft.openingStock = 100;
        return CatalogueFixture::create(draft);
    }

    Sale sale(const QList<QPair<Product, int>>& lines, const std::optional<QString>& customerId,
              double discount) {
        SaleFixture::Bill bill;
        for (const auto& [p, quantity] : lines)
            bill.lines.append({p, p.batches.first(), quantity});
        bill.customerId = customerId;
        bill.paymentMethod = customerId ? QStringLiteral("credit") : QStringLiteral("cash");
        bill.discount = discount;
        return SaleFixture::make(bill);
    }

    GstReportRepository repository;
    Product milk, rice, ghee, paste, drink, shirt, curd, fuel, water;
};
} // namespace

TEST_F(GstOutwardSuppliesTest, EachKindOfSupplyHasItsOwnRowAndCellNetOfItsCreditNotes) {
    struct Cell {
        double nilRated, exempted, nonGst;
    };
    struct Case {
        const char* period;
        QString start, end;
        double taxable, zeroRated, nilRatedExempt, nonGst;
        // Inter-state then intra-state to registered persons, the same to unregistered ones.
        QList<Cell> table8;
    };
    const Case cases[] = {
        {"April",
         kAprilStart,
         kAprilEnd,
         1542.07,
         990,
         436.03,
         300,
         {{40, 120, 100}, {60, 0, 200}, {120, 40, 0}, {56.03, 0, 0}}},
        // The credit notes of April's supplies come off May's rows, below 0 where May sold less.
        {"May",
         kMayStart,
         kMayEnd,
         365.95,
         0,
         -40,
         0,
         {{0, 0, 0}, {-60, 0, -100}, {0, -40, 0}, {60, 0, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        const GstTaxLiabilitySummary s = repository.getTaxLiabilitySummary(c.start, c.end);
        EXPECT_DOUBLE_EQ(s.outwardTaxableValue, c.taxable);
        EXPECT_DOUBLE_EQ(s.zeroRatedValue, c.zeroRated);
        EXPECT_DOUBLE_EQ(s.nilRatedExemptValue, c.nilRatedExempt);
        EXPECT_DOUBLE_EQ(s.nonGstValue, c.nonGst);
        EXPECT_DOUBLE_EQ(repository.getGstSummaryData(c.start, c.end).outwardTaxableValue, c.taxable);

        const QList<NilRatedSupplyRow> rows = repository.getNilRatedSupplies(c.start, c.end);
        ASSERT_EQ(rows.size(), 4);
        const QStringList descriptions{
            "Inter-State supplies to registered persons", "Intra-State supplies to registered persons",
            "Inter-State supplies to unregistered persons", "Intra-State supplies to unregistered persons"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows.at(i).description(), descriptions.at(i));
            EXPECT_DOUBLE_EQ(rows.at(i).nilRated, c.table8.at(i).nilRated);
            EXPECT_DOUBLE_EQ(rows.at(i).exempted, c.table8.at(i).exempted);
            EXPECT_DOUBLE_EQ(rows.at(i).nonGst, c.table8.at(i).nonGst);
        }
        // The straight reading of the lines agrees.
        auto& db = *AppDatabase::instance().database();
        const QList<NilRatedSupplyRow> reference = GstReportReference::nilRated(db, c.start, c.end);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(rows.at(i).nilRated, reference.at(i).nilRated);
            EXPECT_DOUBLE_EQ(rows.at(i).exempted, reference.at(i).exempted);
            EXPECT_DOUBLE_EQ(rows.at(i).nonGst, reference.at(i).nonGst);
        }
        const GstTaxLiabilitySummary straight = GstReportReference::taxLiability(db, c.start, c.end);
        EXPECT_DOUBLE_EQ(straight.outwardTaxableValue, c.taxable);
        EXPECT_DOUBLE_EQ(straight.nilRatedExemptValue, c.nilRatedExempt);
    }
}

// B2B, B2C and the credit notes list the taxable supplies only; the HSN table lists every supply
// with the return's unit quantity code.
TEST_F(GstOutwardSuppliesTest, TheTaxableTablesListTaxableSuppliesAndTheHsnTableEverySupply) {
    // Bills 3 and 5 hold no taxable supply; bill 2's taxable part is its paste.
    const QList<B2bSalesReportRow> b2b = repository.getB2bSalesReport(kAprilStart, kAprilEnd);
    ASSERT_EQ(b2b.size(), 1);
    EXPECT_DOUBLE_EQ(b2b.first().gstRate, 18);
    EXPECT_DOUBLE_EQ(b2b.first().taxableAmount, 188.10);
    // The invoice's value is still the whole invoice.
    EXPECT_GT(b2b.first().invoiceValue, 1000);

    QList<double> b2cRates;
    double b2cTaxable = 0;
    for (const B2cSalesReportRow& r : repository.getB2cSalesReport(kAprilStart, kAprilEnd)) {
        b2cRates << r.gstRate;
        b2cTaxable += r.taxableValue;
    }
    EXPECT_EQ(b2cRates, (QList<double>{5, 12, 18, 28}));
    EXPECT_DOUBLE_EQ(GstCalculationService::round2(b2cTaxable), 1353.97);

    const QList<CreditNoteReportRow> notes = repository.getCreditNoteReport(kMayStart, kMayEnd);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_DOUBLE_EQ(notes.first().taxableValue, 94.05);

    struct Group {
        const char* hsn;
        const char* uqc;
        double quantity;
        double taxable;
    };
    const Group groups[] = {
        {"HSCURD", "PAC", 4, 160},    {"HSDRINK", "BTL", 2, 168.08}, {"HSFUEL", "LTR", 3, 300},
        {"HSGHEE", "OTH", 1, 578.93}, {"HSMILK", "LTR", 4, 236.03},  {"HSPASTE", "PCS", 4, 365.52},
        {"HSRICE", "KGS", 1, 429.54}, {"HSSHIRT", "PCS", 1, 990},    {"HSWATER", "BTL", 2, 40},
    };
    const QList<HsnSummaryReportRow> hsn = repository.getHsnSummaryReport(kAprilStart, kAprilEnd);
    ASSERT_EQ(hsn.size(), std::size(groups));
    for (qsizetype i = 0; i < hsn.size(); ++i) {
        SCOPED_TRACE(groups[i].hsn);
        EXPECT_EQ(hsn.at(i).hsnCode, QString::fromLatin1(groups[i].hsn));
        EXPECT_EQ(hsn.at(i).uqc, QString::fromLatin1(groups[i].uqc));
        EXPECT_DOUBLE_EQ(hsn.at(i).totalQuantity, groups[i].quantity);
        EXPECT_DOUBLE_EQ(hsn.at(i).taxableValue, groups[i].taxable);
    }
}

// A unit taken off the list after its products were billed still names their code: by the unit's
// name when the list knows it, else by its short name, deactivated or not; a live unit of the same
// name comes first.
TEST_F(GstOutwardSuppliesTest, TheHsnCodeOfAProductFollowsItsUnitAfterTheUnitIsDeactivated) {
    struct Case {
        const char* sku;
        const char* unit;
        const char* abbreviation;
        bool deactivated;
        const char* uqc;
    };
    const Case cases[] = {
        {"CHIPS", "Packet", "pkt", true, "PAC"},  {"PEPPER", "Pouch", "pkt", true, "PAC"},
        {"SALT", "Sachet", "pkts", false, "PAC"}, {"CLOVE", "Tub", "jar", true, "TUB"},
        {"MACE", "Heap", "hp", true, "OTH"},
    };
    UnitRepository units;
    clock.setNow(QDateTime(QDate(2026, 4, 20), QTime(11, 0)));
    for (const Case& c : cases) {
        const Unit unit = units.create(QString::fromLatin1(c.unit), QString::fromLatin1(c.abbreviation));
        sale({{product(c.sku, 50, 5, 0, TaxCategory::taxable, c.unit), 1}}, std::nullopt, 0);
        if (c.deactivated)
            units.deactivate(*unit.id);
    }
    // A unit deactivated and made again under the same name: the live one's short name counts.
    units.deactivate(*units.create(QStringLiteral("Bundle of Ten"), QStringLiteral("box")).id);
    units.create(QStringLiteral("Bundle of Ten"), QStringLiteral("bdl"));
    sale({{product("STICKS", 30, 5, 0, TaxCategory::taxable, "Bundle of Ten"), 1}}, std::nullopt, 0);

    QHash<QString, QString> codeOf;
    for (const HsnSummaryReportRow& row : repository.getHsnSummaryReport(kAprilStart, kAprilEnd))
        codeOf.insert(row.hsnCode, row.uqc);
    for (const Case& c : cases)
        EXPECT_EQ(codeOf.value(QStringLiteral("HS") + QString::fromLatin1(c.sku)), QString::fromLatin1(c.uqc))
            << c.sku;
    EXPECT_EQ(codeOf.value(QStringLiteral("HSSTICKS")), QStringLiteral("BDL"));
}

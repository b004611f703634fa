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

// Whatever view a filer copies the period's outward supplies from, the figures are the same to the
// paisa: the GST summary, GSTR-3B 3.1(a) and GSTR-1's B2B and B2C less its credit notes for the
// taxable supplies; all of 3.1 and GSTR-1's rate-wise and HSN summaries for every supply; 3.1(c) and
// (e) and GSTR-1's table of nil-rated, exempt and non-GST supplies for those.
namespace {
// A shop registered in state 10 selling at every rate (28 % with cess, and taxable at 0 %) and
// nil-rated, exempt, non-GST and zero-rated goods to walk-ins, to an unregistered buyer in another
// state (once above the large-invoice limit) and to registered buyers in its own state and another,
// with bill discounts whose shares round, and credit notes on discounted lines of each kind in the
// month of the sale and in the month after.
class GstReturnReconciliationTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        PurchaseFixture::registration(QStringLiteral("10"));
        const struct {
            const char* sku;
            double price;
            double rate;
            double cess;
            TaxCategoryMember category;
        } catalogue[] = {
            {"MILK", 26.35, 0, 0, TaxCategory::taxable},  {"GOLD", 613.47, 3, 0, TaxCategory::taxable},
            {"RICE", 104.99, 5, 0, TaxCategory::taxable}, {"GHEE", 533.33, 12, 0, TaxCategory::taxable},
            {"SOAP", 38.17, 18, 0, TaxCategory::taxable}, {"COLA", 41.67, 28, 12, TaxCategory::taxable},
            {"EGGS", 6.35, 0, 0, TaxCategory::nilRated},  {"CURD", 33.33, 5, 0, TaxCategory::exempt},
            {"FUEL", 101.94, 0, 0, TaxCategory::nonGst},  {"SILK", 777.77, 5, 0, TaxCategory::zeroRated}};
        for (const auto& p : catalogue) {
            NewProduct draft = CatalogueFixture::draft(QString::fromLatin1(p.sku));
            draft.sellingPrice = p.price;
            draft.gstRate = p.rate;
            draft.cessRate = p.cess;
            draft.taxCategory = p.category;
            draft.hsnCode = QStringLiteral("HS") + QString::fromLatin1(p.sku);
            draft.openingStock = 200;
            products << CatalogueFixture::create(draft);
        }
        const Customer local = PurchaseFixture::customer(QStringLiteral("Asha Stores"), QStringLiteral("10"),
                                                         QStringLiteral("10AAAPL1234C1ZT"));
        const Customer away = PurchaseFixture::customer(QStringLiteral("Mehta Traders"), QStringLiteral("27"),
                                                        QStringLiteral("27AAAPM1234C1ZD"));
        const Customer traveller =
            PurchaseFixture::customer(QStringLiteral("Ravi Kumar"), QStringLiteral("29"));

        clock.setNow(QDateTime(QDate(2026, 4, 7), QTime(10, 0)));
        const Sale walkIn = sale({{0, 3}, {2, 2}, {4, 5}, {5, 4}, {6, 12}, {8, 1}}, std::nullopt, 14);
        const Sale toLocal = sale({{1, 1}, {2, 7}, {3, 2}, {4, 3}, {7, 3}, {9, 1}}, *local.id, 33.33);
        ReturnFixture::returnLine(walkIn, 3, 1);
        ReturnFixture::returnLine(walkIn, 4, 5);
        clock.setNow(QDateTime(QDate(2026, 4, 21), QTime(16, 30)));
        const Sale toAway = sale({{2, 3}, {3, 1}, {4, 9}, {5, 6}, {6, 30}, {8, 2}, {9, 2}}, *away.id, 101.01);
        const Sale toTraveller = sale({{0, 1}, {3, 2}, {5, 1}, {7, 4}, {6, 6}}, *traveller.id, 0.07);
        ReturnFixture::returnLine(toAway, 2, 4);
        // Above ₹1,00,000 to an unregistered buyer in another state: listed invoice by invoice.
        const Sale large = sale({{3, 180}, {6, 5}}, *traveller.id, 0);
        ReturnFixture::returnLine(large, 0, 10);

        clock.setNow(QDateTime(QDate(2026, 5, 2), QTime(9, 15)));
        sale({{1, 4}, {3, 3}, {5, 3}, {6, 24}, {7, 5}, {8, 2}}, *away.id, 0);
        sale({{2, 1}, {4, 6}, {6, 18}, {7, 2}, {8, 1}, {9, 1}}, std::nullopt, 5.55);
        ReturnFixture::returnLine(toLocal, 3, 2);
        ReturnFixture::returnLine(toLocal, 4, 1);
        ReturnFixture::returnLine(toAway, 5, 1);
        ReturnFixture::returnWhole(toTraveller);
    }

    Sale sale(const QList<QPair<int, int>>& lines, const std::optional<QString>& customerId,
              double discount) {
        SaleFixture::Bill bill;
        for (const auto& [product, quantity] : lines)
            bill.lines.append({products.at(product), products.at(product).batches.first(), quantity});
        bill.customerId = customerId;
        bill.paymentMethod = customerId ? QStringLiteral("credit") : QStringLiteral("cash");
        bill.discount = discount;
        return SaleFixture::make(bill);
    }

    QList<Product> products;
    GstReportRepository repository;
};
} // namespace

TEST_F(GstReturnReconciliationTest, EveryViewGivesThePeriodsOutwardSuppliesToThePaisa) {
    // The fixture reaches every head and both kinds of credit note.
    const GstTaxLiabilitySummary year = repository.getTaxLiabilitySummary(QString(), QString());
    EXPECT_GT(year.outputCgst, 0);
    EXPECT_GT(year.outputIgst, 0);
    EXPECT_GT(year.outputCess, 0);
    const QList<CreditNoteReportRow> notes = repository.getCreditNoteReport(QString(), QString());
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const auto& n) { return n.registered(); }));
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const auto& n) { return !n.registered(); }));
    EXPECT_EQ(repository.getB2cLargeReport(QString(), QString()).size(), 1);
    EXPECT_GT(AppDatabase::instance()
                  .database()
                  ->queryValue(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE discount_amount > 0"))
                  .toInteger(),
              10);

    const QList<QPair<QString, QString>> periods{
        {QString(), QString()},
        {QStringLiteral("2026-04-01"), QStringLiteral("2026-04-30")},
        {QStringLiteral("2026-05-01"), QStringLiteral("2026-05-31")},
        {QStringLiteral("2026-04-21"), QStringLiteral("2026-04-21")}};
    for (const auto& [start, end] : periods) {
        SCOPED_TRACE((start + QStringLiteral(" to ") + end).toStdString());
        const QList<QList<GstReconciliation::Heads>> groups =
            GstReconciliation::groups(repository, start, end);
        ASSERT_EQ(groups.size(), 3);
        for (const QList<GstReconciliation::Heads>& views : groups) {
            EXPECT_GT(views.first().taxable, 0) << views.first().describe().toStdString();
            for (const GstReconciliation::Heads& view : views.mid(1))
                EXPECT_TRUE(view.sameFiguresAs(views.first())) << view.describe().toStdString() << "\n"
                                                               << views.first().describe().toStdString();
        }
        // The taxable supplies are part of every supply and leave the rest over.
        EXPECT_LT(groups.at(0).first().taxable, groups.at(1).first().taxable);
    }
}

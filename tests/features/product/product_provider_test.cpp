/*
 * Runs a ProductProvider against the fixture's database and checks its list, error text and
 * loading flag through loads, writes and a change of business. Constructing the provider starts
 * its first load, and loads finish later, so each test calls waitForDatabaseReads() before it
 * looks at products(). Writes report success or failure in their return value, while the list
 * follows only after another wait. Filter changes are checked without a wait because they work on
 * the list already held.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/product/data/new_batch.h"
#include "features/product/data/product_edit.h"
#include "features/product/presentation/providers/product_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"

#include <QSignalSpy>

namespace {
class ProductProviderTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
    }
    // Keeps the provider's order, so comparing the result checks sorting as well as membership.
    static QStringList skus(const ProductProvider& provider) {
        QStringList list;
        for (const Product& p : provider.products())
            list << p.sku;
        return list;
    }
    std::shared_ptr<SqlConnection> db;
};
} // namespace

TEST_F(ProductProviderTest, LoadsAtOnceAndNarrowsOnEveryFilterChange) {
    NewProduct rice = CatalogueFixture::draft(QStringLiteral("RICE"));
    rice.category = QStringLiteral("Grains");
    CatalogueFixture::create(rice);
    // Gives SOAP a later timestamp than RICE. The expected newest-first order would otherwise rest
    // on a tie.
    clock.advanceMs(1);
    CatalogueFixture::product(QStringLiteral("SOAP"));

    ProductProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(skus(provider), (QStringList{"SOAP", "RICE"}));
    EXPECT_FALSE(provider.isLoading());
    EXPECT_FALSE(provider.error().has_value());

    QSignalSpy spy(&provider, &ProductProvider::changed);
    // The blanks are ignored for matching and "so" finds "SOAP" in any case, yet searchQuery()
    // returns the text exactly as it was set.
    provider.setSearchQuery(QStringLiteral(" so "));
    EXPECT_EQ(provider.searchQuery(), QStringLiteral(" so "));
    EXPECT_EQ(skus(provider), (QStringList{"SOAP"}));
    // Narrowed in memory: one notification, no loading state.
    EXPECT_EQ(spy.count(), 1);
    // The query is cleared first so that the category alone decides the next result.
    provider.setSearchQuery(QString());
    provider.setSelectedCategory(QStringLiteral("Grains"));
    EXPECT_EQ(skus(provider), (QStringList{"RICE"}));
    provider.setSelectedCategory(std::nullopt);
    EXPECT_EQ(skus(provider), (QStringList{"SOAP", "RICE"}));
}

TEST_F(ProductProviderTest, WritesReloadOnSuccessAndKeepTheListWithThePrefixedTextOnFailure) {
    ProductProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    const std::optional<Product> created =
        provider.addProduct(CatalogueFixture::draft(QStringLiteral("SKU-1")));
    ASSERT_TRUE(created) << "the created product comes back, for a form that goes on with it";
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.products().size(), 1);
    const Product product = provider.products().first();
    EXPECT_EQ(created->id, product.id);
    ASSERT_EQ(created->batches.size(), 1);
    EXPECT_EQ(created->batches.first().id, product.batches.first().id);

    NewBatch batch;
    batch.productId = *product.id;
    batch.batchNumber = QStringLiteral("LOT-2");
    batch.openingStock = 4;
    EXPECT_TRUE(provider.addBatch(batch));
    ASSERT_TRUE(waitForDatabaseReads());
    // The draft opens with 10 in its first batch and LOT-2 adds 4, giving 14.
    EXPECT_EQ(provider.products().first().totalStock(), 14.0);

    ProductEdit edit;
    edit.productId = *product.id;
    edit.name = QStringLiteral("Renamed");
    edit.sku = QStringLiteral("SKU-1");
    edit.sellingPrice = 120;
    EXPECT_TRUE(provider.updateProduct(edit));
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.products().first().name, QStringLiteral("Renamed"));
    EXPECT_EQ(provider.products().first().primaryBatch()->sellingPrice, 120.0);
    // The edit changes the price on the primary batch but no stock, so the total is still 10 + 4.
    EXPECT_EQ(provider.products().first().totalStock(), 14.0);

    struct Case {
        const char* name;
        std::function<bool()> write;
        QString error;
    };
    // The lambdas below capture by reference, so the second failure case sends this changed id.
    batch.productId = QStringLiteral("MISSING");
    const Case failures[] = {
        {"taken SKU",
         [&] { return provider.addProduct(CatalogueFixture::draft(QStringLiteral("SKU-1"))).has_value(); },
         QStringLiteral(
             "Failed to create product: SKU \"SKU-1\" is already used by another product (deactivated "
             "products included)")},
        {"batch of a missing product", [&] { return provider.addBatch(batch); },
         QStringLiteral("Failed to add batch: The product of this batch does not exist")},
    };
    // No wait is needed here: a refused write sets its error before it returns and leaves the held
    // list as it was.
    for (const Case& c : failures) {
        EXPECT_FALSE(c.write()) << c.name;
        EXPECT_EQ(provider.error(), c.error) << c.name;
        EXPECT_EQ(provider.products().size(), 1) << c.name;
        EXPECT_FALSE(provider.isLoading()) << c.name;
    }

    // The error text stays until the next load, which clears it.
    EXPECT_TRUE(provider.deactivateProduct(*product.id));
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_FALSE(provider.error().has_value());
    EXPECT_TRUE(provider.products().isEmpty());
}

TEST_F(ProductProviderTest, FailedLoadKeepsThePreviousList) {
    CatalogueFixture::product(QStringLiteral("SKU-1"));
    ProductProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.products().size(), 1);
    // Only the batch table disappears. The products could still be read, but the load has to fail
    // as a whole rather than show products without their batches.
    db->execute(QStringLiteral("ALTER TABLE product_batches RENAME TO product_batches_gone"));
    provider.loadProducts();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.products().size(), 1);
    ASSERT_TRUE(provider.error().has_value());
    EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Failed to load products: ")))
        << provider.error()->toStdString();
    EXPECT_FALSE(provider.isLoading());
}

TEST_F(ProductProviderTest, JoinsTheReloadAfterAPullAndDropsItsListWhenTheBusinessChanges) {
    ProductProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_TRUE(provider.products().isEmpty());
    CatalogueFixture::product(QStringLiteral("PULLED"));
    // The product was written behind the provider's back, so only the hub's reload can bring it
    // into the list.
    BusinessDataHub::instance().reloadAll();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(skus(provider), (QStringList{"PULLED"}));

    // Another business's file holds nothing: the old list must not survive the switch.
    AppDatabase::instance().switchBusiness(QStringLiteral("other-business"));
    // The switch comes before the announcement, so the reload it triggers reads the new business's
    // database.
    BusinessDataHub::instance().announceBusinessChanged();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_TRUE(provider.products().isEmpty());
    // No error means the empty list comes from a load that worked, not from one that failed.
    EXPECT_FALSE(provider.error().has_value());
}

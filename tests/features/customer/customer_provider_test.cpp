/*
 * Checks the customer provider against a real database: each successful write reloads its list,
 * the search text and the deactivated filter carry over from load to load, and failures become
 * readable error texts while the last good list stays. Raw SQL on the shared connection plays the
 * part of a sync pull and of a failing database.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/party/data/party_fields.h"
#include "support/platform_fixture.h"

namespace {
class CustomerProviderTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
    }

    // The phone is the same for each customer and holds no letters, so a search by name cannot
    // match through it.
    static PartyFields fields(const QString& name) {
        PartyFields f;
        f.name = name;
        f.phone = QStringLiteral("9800000000");
        return f;
    }

    static QStringList names(const CustomerProvider& provider) {
        QStringList list;
        for (const Customer& c : provider.customers())
            list.append(c.name);
        return list;
    }

    std::shared_ptr<SqlConnection> db;
};
} // namespace

TEST_F(CustomerProviderTest, WritesReloadAndFiltersStayForTheNextLoads) {
    CustomerProvider provider;
    EXPECT_TRUE(provider.customers().isEmpty());
    ASSERT_TRUE(provider.addCustomer(fields(QStringLiteral("Priya Sharma"))));
    ASSERT_TRUE(provider.addCustomer(fields(QStringLiteral("Amit Verma"))));
    EXPECT_EQ(names(provider), (QStringList{"Amit Verma", "Priya Sharma"}));
    // The list is sorted by name, so Amit comes first although he was added second.
    const QString amit = *provider.customers().first().id;

    // From here the search stays set: the update and the deactivation below each reload the list
    // through it.
    provider.setSearchQuery(QStringLiteral("verma"));
    EXPECT_EQ(names(provider), QStringList{"Amit Verma"});
    ASSERT_TRUE(provider.updateCustomer(amit, fields(QStringLiteral("Amit K. Verma"))));
    EXPECT_EQ(names(provider), QStringList{"Amit K. Verma"});
    // The deactivated row leaves the list at once and returns when deleted rows are included,
    // still matching "verma".
    ASSERT_TRUE(provider.deactivateCustomer(amit));
    EXPECT_TRUE(provider.customers().isEmpty());
    provider.toggleIncludeDeleted(true);
    EXPECT_EQ(names(provider), QStringList{"Amit K. Verma"});

    // A pulled customer shows after the reload that follows the pull, still under the same search.
    db->execute(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES ('C9', 'Neha Verma', '1')"));
    BusinessDataHub::instance().reloadAll();
    EXPECT_EQ(names(provider), (QStringList{"Amit K. Verma", "Neha Verma"}));
}

TEST_F(CustomerProviderTest, FailuresCarryTheCustomerTexts) {
    CustomerProvider provider;
    ASSERT_TRUE(provider.addCustomer(fields(QStringLiteral("Priya Sharma"))));
    const QString id = *provider.customers().first().id;
    // Add, update and deactivate each queue an outbox row, so this one trigger makes all three
    // fail, and its text becomes the end of each error.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox "
                               "BEGIN SELECT RAISE(ABORT, 'outbox unavailable'); END"));
    EXPECT_FALSE(provider.addCustomer(fields(QStringLiteral("Amit Verma"))));
    EXPECT_EQ(provider.error(), QStringLiteral("Failed to add customer: outbox unavailable"));
    EXPECT_FALSE(provider.updateCustomer(id, fields(QStringLiteral("Renamed"))));
    EXPECT_EQ(provider.error(), QStringLiteral("Failed to update customer: outbox unavailable"));
    EXPECT_FALSE(provider.deactivateCustomer(id));
    EXPECT_EQ(provider.error(), QStringLiteral("Failed to deactivate customer: outbox unavailable"));
    EXPECT_EQ(names(provider), QStringList{"Priya Sharma"});

    // Only the start of the error is compared, since the rest is the database's own wording.
    db->execute(QStringLiteral("ALTER TABLE customers RENAME TO customers_gone"));
    provider.loadCustomers();
    EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Failed to load customers: ")));
    EXPECT_EQ(names(provider), QStringList{"Priya Sharma"});
}

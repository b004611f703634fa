/*
 * Checks that SupplierProvider keeps its in-memory list in step with the suppliers table. The
 * tests write some rows straight through db, which the provider cannot notice until it reloads.
 * Whether such a name shows up in the list therefore tells if a reload took place after a write, a
 * failed write, an explicit load or a signal from BusinessDataHub.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/party/data/party_fields.h"
#include "features/supplier/presentation/providers/supplier_provider.h"
#include "support/platform_fixture.h"

#include <QSignalSpy>

namespace {
class SupplierProviderTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
    }

    static PartyFields fields(const QString& name) {
        PartyFields f;
        f.name = name;
        f.phone = QStringLiteral("9800000000");
        f.registrationType = GstRegistrationType::regular;
        return f;
    }

    // A row that arrives without the provider knowing, as a pull would bring it.
    void insertBehindTheProvider(const QString& id, const QString& name) {
        db->execute(QStringLiteral("INSERT INTO suppliers (id, name, phone) VALUES (?, ?, '1')"), {id, name});
    }

    static QStringList names(const SupplierProvider& provider) {
        QStringList list;
        for (const Supplier& s : provider.suppliers())
            list.append(s.name);
        return list;
    }

    std::shared_ptr<SqlConnection> db;
};
} // namespace

TEST_F(SupplierProviderTest, StartsLoadedAndEveryWriteReloadsTheList) {
    insertBehindTheProvider(QStringLiteral("S1"), QStringLiteral("Anand Stores"));
    // S1 is already stored, so the constructor itself must load: no loadSuppliers call comes
    // before the list is compared.
    SupplierProvider provider;
    EXPECT_EQ(names(provider), QStringList{"Anand Stores"});
    EXPECT_FALSE(provider.isLoading());
    EXPECT_FALSE(provider.error().has_value());
    EXPECT_EQ(provider.searchQuery(), QString());
    EXPECT_FALSE(provider.includeDeleted());

    QSignalSpy spy(&provider, &SupplierProvider::changed);
    EXPECT_TRUE(provider.addSupplier(fields(QStringLiteral("Bharat Agencies"))));
    EXPECT_EQ(names(provider), (QStringList{"Anand Stores", "Bharat Agencies"}));
    EXPECT_EQ(spy.count(), 2); // the reload's start and end

    EXPECT_TRUE(provider.updateSupplier(QStringLiteral("S1"), fields(QStringLiteral("Anand & Co"))));
    EXPECT_EQ(names(provider), (QStringList{"Anand & Co", "Bharat Agencies"}));
    EXPECT_TRUE(provider.deactivateSupplier(QStringLiteral("S1")));
    EXPECT_EQ(names(provider), QStringList{"Bharat Agencies"});

    provider.toggleIncludeDeleted(true);
    EXPECT_EQ(names(provider), (QStringList{"Anand & Co", "Bharat Agencies"}));
    // S1 is still deactivated, so it is found only because the includeDeleted flag stays on during
    // a search. The query is kept as typed, spaces included, while the match works on the trimmed
    // text.
    provider.setSearchQuery(QStringLiteral(" anand "));
    EXPECT_EQ(provider.searchQuery(), QStringLiteral(" anand "));
    EXPECT_EQ(names(provider), QStringList{"Anand & Co"});
}

TEST_F(SupplierProviderTest, FailuresBecomeTheErrorTextAndKeepTheList) {
    SupplierProvider provider;
    ASSERT_TRUE(provider.addSupplier(fields(QStringLiteral("Anand Stores"))));
    const QString id = *provider.suppliers().first().id;
    // Created after the first addSupplier, which has to queue its own row. From here each queued
    // change aborts, and the trigger's text becomes the tail of the provider's message.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox "
                               "BEGIN SELECT RAISE(ABORT, 'outbox unavailable'); END"));
    insertBehindTheProvider(QStringLiteral("S9"), QStringLiteral("Zeta Wholesale"));

    struct Case {
        const char* expected;
        std::function<bool()> write;
    };
    const QList<Case> cases{
        {"Failed to add supplier: outbox unavailable",
         [&] { return provider.addSupplier(fields(QStringLiteral("Bharat Agencies"))).has_value(); }},
        {"Failed to update supplier: outbox unavailable",
         [&] { return provider.updateSupplier(id, fields(QStringLiteral("Renamed"))); }},
        {"Failed to deactivate supplier: outbox unavailable",
         [&] { return provider.deactivateSupplier(id); }},
    };
    for (const Case& c : cases) {
        // A new spy for each case: a failed write signals once, where a successful one signals
        // twice around its reload.
        QSignalSpy spy(&provider, &SupplierProvider::changed);
        EXPECT_FALSE(c.write()) << c.expected;
        EXPECT_EQ(provider.error(), QString::fromLatin1(c.expected));
        EXPECT_EQ(spy.count(), 1);
        // Not reloaded: the row written behind its back is not shown yet.
        EXPECT_EQ(names(provider), QStringList{"Anand Stores"});
    }

    provider.loadSuppliers();
    EXPECT_FALSE(provider.error().has_value());
    EXPECT_EQ(names(provider), (QStringList{"Anand Stores", "Zeta Wholesale"}));

    // Makes the read itself fail. Only the prefix is compared, since the rest is the database's
    // own wording. The list of the last good load stays, and isLoading must be false again on this
    // path too.
    db->execute(QStringLiteral("ALTER TABLE suppliers RENAME TO suppliers_gone"));
    provider.loadSuppliers();
    EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Failed to load suppliers: ")));
    EXPECT_EQ(names(provider), (QStringList{"Anand Stores", "Zeta Wholesale"}));
    EXPECT_FALSE(provider.isLoading());
}

TEST_F(SupplierProviderTest, ReloadsAfterAPullAndEmptiesOnABusinessChange) {
    // Built before S1 exists, so the name can only come from the reload that reloadAll sets off.
    SupplierProvider provider;
    insertBehindTheProvider(QStringLiteral("S1"), QStringLiteral("Anand Stores"));
    BusinessDataHub::instance().reloadAll();
    EXPECT_EQ(names(provider), QStringList{"Anand Stores"});

    // The next business's file has no suppliers: nothing of the previous one may remain.
    QStringList seenDuringSwitch;
    // Qt runs direct connections in the order they were made, so this slot follows those made
    // while the provider was constructed: the list must be empty before the database is switched.
    // With provider as context, the connection ends with it and the singleton hub does not keep a
    // lambda that refers to dead locals.
    QObject::connect(&BusinessDataHub::instance(), &BusinessDataHub::businessChanged, &provider, [&] {
        seenDuringSwitch = names(provider);
        AppDatabase::instance().switchBusiness(QStringLiteral("other-business"));
    });
    BusinessDataHub::instance().announceBusinessChanged();
    EXPECT_TRUE(seenDuringSwitch.isEmpty());
    EXPECT_TRUE(provider.suppliers().isEmpty());
}

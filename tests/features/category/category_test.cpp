/*
 * Exercises the category store at two levels on the database that PlatformFixture prepares: the
 * repository, for the exact rows and outbox payloads it writes, and the provider, for the lists,
 * error texts and signals that a screen reads. What one level writes is checked through the other,
 * or by raw SQL on the shared connection. The fixture's clock moves only when a test advances it,
 * so timestamps are compared exactly. Failures are provoked inside the database itself, with a
 * trigger or a renamed table.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/providers/business_data_hub.h"
#include "features/category/data/category_repository.h"
#include "features/category/presentation/providers/category_provider.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"

#include <QSignalSpy>

namespace {
class CategoryTest : public PlatformFixture {
protected:
    void SetUp() override {
        // The base set-up has to run before the connection is taken; the tests then use that
        // connection for SQL that goes past the repository.
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
    }
    static QStringList names(const QList<Category>& list) {
        QStringList n;
        for (const Category& c : list)
            n << c.name;
        return n;
    }
    RowMap stored(const QString& id) {
        // value(0) yields an empty map when no row has this id, so a missing category fails the
        // comparison instead of reading past the end of the list.
        return db->query(QStringLiteral("SELECT * FROM categories WHERE id = ?"), {id}).value(0);
    }
    std::shared_ptr<SqlConnection> db;
    CategoryRepository repository;
};
} // namespace

TEST_F(CategoryTest, WritesRowsAndOutboxPayloadsInColumnOrder) {
    // The name is stored without its outer spaces, and a description of spaces only is stored as
    // null.
    const Category created = repository.create(QStringLiteral("  Dairy "), QStringLiteral("   "));
    const QString id = *created.id;
    // The clock has not moved since the create, so this is the very time that was written to the
    // row.
    const qint64 createdAt = clock.nowMs();
    RowMap row = stored(id);
    EXPECT_EQ(row, (RowMap{{"id", id},
                           {"inventory", nullptr},
                           {"name", "Dairy"},
                           {"description", nullptr},
                           {"created_at", createdAt},
                           {"updated_at", createdAt},
                           {"deleted_at", nullptr}}));

    // Steps of 10 ms give each write its own time: created at t, updated at t+10, deactivated at
    // t+20, restored at t+30.
    clock.advanceMs(10);
    repository.update(id, QStringLiteral(" Milk "), QStringLiteral(" fresh "));
    clock.advanceMs(10);
    const qint64 deactivatedAt = clock.nowMs();
    repository.deactivate(id);
    clock.advanceMs(10);
    const qint64 restoredAt = clock.nowMs();
    repository.restore(id);

    // Restoring leaves no trace of the deactivation but the time: deleted_at is null again and
    // updated_at is t+30, while created_at is still t.
    EXPECT_EQ(stored(id), (RowMap{{"id", id},
                                  {"inventory", nullptr},
                                  {"name", "Milk"},
                                  {"description", "fresh"},
                                  {"created_at", createdAt},
                                  {"updated_at", restoredAt},
                                  {"deleted_at", nullptr}}));
    const auto outbox = CatalogueFixture::outboxRows();
    // This must stop the test on a mismatch, because the loop below indexes four rows.
    ASSERT_EQ(outbox.size(), 4);
    // The insert sends the whole row as it was stored. Each later payload holds only the id, the
    // columns that write touched and updated_at; restoring sends an explicit null for deleted_at.
    // The comparison is on JSON text, so the order of the keys counts too.
    const QString payloads[] = {
        row.toJsonText(),
        RowMap{{"id", id}, {"name", "Milk"}, {"description", "fresh"}, {"updated_at", createdAt + 10}}
            .toJsonText(),
        RowMap{{"id", id}, {"deleted_at", deactivatedAt}, {"updated_at", deactivatedAt}}.toJsonText(),
        RowMap{{"id", id}, {"deleted_at", nullptr}, {"updated_at", restoredAt}}.toJsonText(),
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outbox[i].value("table_name").text(), QStringLiteral("categories"));
        EXPECT_EQ(outbox[i].value("row_id").text(), id);
        // Deactivating and restoring are queued as updates, since the row itself is never removed.
        EXPECT_EQ(outbox[i].value("operation").text(),
                  i == 0 ? QStringLiteral("INSERT") : QStringLiteral("UPDATE"));
        EXPECT_EQ(outbox[i].value("payload").text(), payloads[i]) << i;
    }
}

TEST_F(CategoryTest, ProviderListsSearchesRestoresAndRefusesTakenNames) {
    CategoryProvider provider;
    ASSERT_TRUE(provider.addCategory(QStringLiteral("grains"), std::nullopt));
    ASSERT_TRUE(provider.addCategory(QStringLiteral("Beverages"), QStringLiteral("Tea and coffee")));
    ASSERT_TRUE(provider.addCategory(QStringLiteral("Dairy"), std::nullopt));
    // The list comes back sorted by name, not in the order of adding, which the indexes used below
    // rely on.
    EXPECT_EQ(names(provider.categories()), (QStringList{"Beverages", "Dairy", "grains"}));

    // Index 1 is Dairy in the order just checked. The id is copied because the provider's list
    // changes with the next call.
    const QString dairy = *provider.categories()[1].id;
    EXPECT_TRUE(provider.deactivateCategory(dairy));
    EXPECT_EQ(names(provider.categories()), (QStringList{"Beverages", "grains"}));

    struct Case {
        bool includeDeleted;
        QString search;
        QStringList expected;
    };
    // Blank search text filters nothing. "air" lies inside "Dairy", which is deactivated by now,
    // so it is found only when deleted rows are included. In "i_s" the underscore stands for any
    // one character and matches the "ins" of "grains".
    const Case cases[] = {
        {true, QString(), {"Beverages", "Dairy", "grains"}},
        {false, QStringLiteral("  "), {"Beverages", "grains"}},
        {false, QStringLiteral("COFFEE"), {"Beverages"}}, // description, any case
        {false, QStringLiteral("air"), {}},
        {true, QStringLiteral("air"), {"Dairy"}},
        {false, QStringLiteral("i_s"), {"grains"}}, // "_" is a wildcard
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(repository.getAll(c.includeDeleted, c.search)), c.expected) << c.search.toStdString();

    // A deactivated category still holds its name: nothing is written and the user reads why.
    const QString before = CatalogueFixture::contents({"categories", "sync_outbox"});
    // The spaces are trimmed before the name is compared, so this collides with "Dairy", and the
    // message quotes the trimmed name.
    EXPECT_FALSE(provider.addCategory(QStringLiteral(" Dairy "), std::nullopt));
    EXPECT_EQ(provider.error(),
              QStringLiteral("Failed to add category: A category named \"Dairy\" already exists "
                             "(deactivated categories included)"));
    EXPECT_EQ(names(provider.categories()), (QStringList{"Beverages", "grains"}));
    // Renaming is refused in the same way: index 0 is Beverages, and "grains" belongs to another
    // category.
    EXPECT_FALSE(
        provider.updateCategory(*provider.categories()[0].id, QStringLiteral("grains"), std::nullopt));
    EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Failed to update category: A category named")));
    EXPECT_EQ(CatalogueFixture::contents({"categories", "sync_outbox"}), before);

    EXPECT_TRUE(provider.restoreCategory(dairy));
    // A write that succeeds clears the error left by the refused update.
    EXPECT_FALSE(provider.error().has_value());
    EXPECT_EQ(names(provider.categories()), (QStringList{"Beverages", "Dairy", "grains"}));
    provider.toggleIncludeDeleted(true);
    EXPECT_TRUE(provider.includeDeleted());
    provider.setSearchQuery(QStringLiteral("bev"));
    EXPECT_EQ(names(provider.categories()), (QStringList{"Beverages"}));
    // An add that the search does not match stays out of the list until the search changes.
    EXPECT_TRUE(provider.addCategory(QStringLiteral("Snacks"), std::nullopt));
    EXPECT_EQ(names(provider.categories()), (QStringList{"Beverages"}));
}

TEST_F(CategoryTest, FailedWriteRollsBackAndFailedLoadKeepsTheList) {
    CategoryProvider provider;
    ASSERT_TRUE(provider.addCategory(QStringLiteral("Dairy"), std::nullopt));
    const QString id = *provider.categories()[0].id;
    // The trigger aborts the outbox insert that goes with each category write. The unchanged
    // snapshot below then shows that the category row and its outbox row are kept or undone
    // together.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox BEGIN SELECT RAISE(ABORT, "
                               "'outbox refused'); END"));
    const QString before = CatalogueFixture::contents({"categories", "sync_outbox"});
    EXPECT_FALSE(provider.addCategory(QStringLiteral("Snacks"), std::nullopt));
    EXPECT_EQ(provider.error(), QStringLiteral("Failed to add category: outbox refused"));
    EXPECT_FALSE(provider.deactivateCategory(id));
    EXPECT_EQ(provider.error(), QStringLiteral("Failed to deactivate category: outbox refused"));
    EXPECT_EQ(CatalogueFixture::contents({"categories", "sync_outbox"}), before);

    // With the table renamed the load's query fails. The error is set, but the rows of the last
    // good load stay on show.
    db->execute(QStringLiteral("ALTER TABLE categories RENAME TO categories_gone"));
    provider.loadCategories();
    EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Failed to load categories: ")));
    EXPECT_EQ(names(provider.categories()), (QStringList{"Dairy"}));

    // A change of business drops the held rows, unlike the failed load above. The table is still
    // missing here, so no reload could fill the list again.
    BusinessDataHub::instance().announceBusinessChanged();
    EXPECT_TRUE(provider.categories().isEmpty());
}

TEST_F(CategoryTest, ChoicesListEveryLiveCategoryWhateverTheScreenShows) {
    CategoryProvider provider;
    QSignalSpy choicesChanged(&provider, &CategoryProvider::choicesChanged);
    ASSERT_TRUE(provider.addCategory(QStringLiteral("Grains"), std::nullopt));
    ASSERT_TRUE(provider.addCategory(QStringLiteral("Dairy"), std::nullopt));
    ASSERT_TRUE(provider.addCategory(QStringLiteral("Old stock"), std::nullopt));
    // Index 2 is "Old stock", because the list is sorted by name.
    EXPECT_TRUE(provider.deactivateCategory(*provider.categories()[2].id));
    // Three adds and one deactivation give one signal each.
    EXPECT_EQ(choicesChanged.count(), 4);

    // The categories screen narrows its own list; the choices of the product form stay whole.
    provider.toggleIncludeDeleted(true);
    // "rai" is in "Grains" but not in "Dairy", so the screen's list shrinks to one entry while the
    // choices keep both.
    provider.setSearchQuery(QStringLiteral("rai"));
    EXPECT_EQ(names(provider.categories()), (QStringList{"Grains"}));
    EXPECT_EQ(names(provider.choices()), (QStringList{"Dairy", "Grains"}));
    provider.setSearchQuery(QString());
    EXPECT_EQ(names(provider.categories()), (QStringList{"Dairy", "Grains", "Old stock"}));
    EXPECT_EQ(names(provider.choices()), (QStringList{"Dairy", "Grains"})) << "no deactivated choice";
    EXPECT_EQ(choicesChanged.count(), 4) << "searching changes no choice, so nobody is told";

    // "Old stock" can be picked at index 2 only because deactivated rows are still being shown.
    EXPECT_TRUE(provider.restoreCategory(*provider.categories()[2].id));
    EXPECT_EQ(names(provider.choices()), (QStringList{"Dairy", "Grains", "Old stock"}));
    EXPECT_EQ(choicesChanged.count(), 5);
}

/*
 * Runs the godown repository and provider against the fixture's database and clock. The repository
 * test follows one godown through create, update and deactivate, and compares the stored row and
 * the outbox payload of each write. The provider tests add godowns and then check the list's
 * order, its search, the refusal of taken names and codes, and the code suggested for a new one.
 * Time moves only when a test moves the clock, so timestamps can be compared exactly.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/godown/data/godown_fields.h"
#include "features/godown/data/godown_repository.h"
#include "features/godown/presentation/providers/godown_provider.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"

namespace {
class GodownTest : public PlatformFixture {
protected:
    // Keeps the list's order, so comparing the result checks the sorting as well as which godowns
    // are there.
    static QStringList names(const QList<Godown>& list) {
        QStringList n;
        for (const Godown& g : list)
            n << g.name;
        return n;
    }
    // The parameters are not in the order of GodownFields: active comes before location here,
    // while the struct takes location third and active last. The description is left unset.
    static GodownFields fields(const QString& name, std::optional<QString> code = {}, bool active = true,
                               std::optional<QString> location = {}) {
        return {name, code, location, std::nullopt, active};
    }
    GodownRepository repository;
};
} // namespace

TEST_F(GodownTest, RowsAndPayloadsInColumnOrder) {
    // Text is trimmed and blank text becomes null: " Main " is stored as "Main", while the code of
    // two spaces is stored as NULL.
    const Godown created = repository.create({QStringLiteral(" Main "), QStringLiteral("  "),
                                              QStringLiteral(" Pune "), QStringLiteral(" "), false});
    const QString id = *created.id;
    // Read after the create, yet equal to its timestamps because the clock has not moved since.
    const qint64 t0 = clock.nowMs();
    auto db = AppDatabase::instance().database();
    const RowMap row = db->query(QStringLiteral("SELECT * FROM godowns WHERE id = ?"), {id}).value(0);
    EXPECT_EQ(row, (RowMap{{"id", id},
                           {"name", "Main"},
                           {"code", nullptr},
                           {"location", "Pune"},
                           {"description", nullptr},
                           {"is_active", 0},
                           {"created_at", t0},
                           {"updated_at", t0},
                           {"deleted_at", nullptr}}));
    // Steps of 5 ms give each write its own time: t0, t0 + 5 and t0 + 10.
    clock.advanceMs(5);
    // The missing location clears the stored "Pune", so an update replaces the optional fields
    // instead of keeping those left out.
    repository.update(
        id, {QStringLiteral("Main"), QStringLiteral(" G1 "), std::nullopt, QStringLiteral(" big "), true});
    clock.advanceMs(5);
    repository.deactivate(id);

    const auto outbox = CatalogueFixture::outboxRows();
    ASSERT_EQ(outbox.size(), 3);
    // Payloads are compared as JSON text, so the form of the values counts too. The create sends
    // the whole row, nulls included; the update leaves out created_at and deleted_at; the
    // deactivation sends just the id and two times.
    EXPECT_EQ(outbox[0].value("payload").text(), row.toJsonText());
    EXPECT_EQ(outbox[1].value("payload").text(), (RowMap{{"id", id},
                                                         {"name", "Main"},
                                                         {"code", "G1"},
                                                         {"location", nullptr},
                                                         {"description", "big"},
                                                         {"is_active", 1},
                                                         {"updated_at", t0 + 5}}
                                                      .toJsonText()));
    EXPECT_EQ(outbox[2].value("payload").text(),
              (RowMap{{"id", id}, {"deleted_at", t0 + 10}, {"updated_at", t0 + 10}}.toJsonText()));
    // A deactivated godown keeps its is_active value.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT is_active FROM godowns")).integer(), 1);
}

TEST_F(GodownTest, ProviderOrdersActiveFirstAndRefusesTakenNamesAndCodes) {
    GodownProvider provider;
    // Inactive from the start, so it comes last although its name is first in the alphabet.
    ASSERT_TRUE(provider.addGodown(fields(QStringLiteral("Annex"), std::nullopt, false)));
    ASSERT_TRUE(provider.addGodown(
        fields(QStringLiteral("Warehouse"), QStringLiteral("W1"), true, QStringLiteral("Nashik"))));
    ASSERT_TRUE(provider.addGodown(fields(QStringLiteral("Backroom"), QStringLiteral(" "))));
    ASSERT_TRUE(provider.addGodown(fields(QStringLiteral("Cellar")))); // blank codes never clash
    EXPECT_EQ(names(provider.godowns()), (QStringList{"Backroom", "Cellar", "Warehouse", "Annex"}));

    // Index 2 is Warehouse in the order just checked. The id is taken now because deactivating
    // removes the row from the list.
    const QString warehouse = *provider.godowns()[2].id;
    EXPECT_TRUE(provider.deactivateGodown(warehouse));
    EXPECT_EQ(names(provider.godowns()), (QStringList{"Backroom", "Cellar", "Annex"}));
    provider.toggleIncludeDeleted(true);
    // Warehouse returns ahead of Annex: deactivating left it active, and the order goes by that
    // flag, not by deletion.
    EXPECT_EQ(names(provider.godowns()), (QStringList{"Backroom", "Cellar", "Warehouse", "Annex"}));
    // The search ignores case and looks beyond the name: "nash" finds the location Nashik, "w1"
    // the code W1.
    provider.setSearchQuery(QStringLiteral("nash"));
    EXPECT_EQ(names(provider.godowns()), (QStringList{"Warehouse"}));
    provider.setSearchQuery(QStringLiteral("w1"));
    EXPECT_EQ(names(provider.godowns()), (QStringList{"Warehouse"}));
    // Cleared so that the size check below sees all four godowns.
    provider.setSearchQuery(QString());

    // The deactivated godown's name and code stay taken.
    struct Case {
        GodownFields input;
        QString error;
    };
    const Case cases[] = {
        {fields(QStringLiteral(" Warehouse ")),
         QStringLiteral(
             "Failed to add godown: A godown named \"Warehouse\" already exists (deactivated godowns "
             "included)")},
        {fields(QStringLiteral("Depot"), QStringLiteral(" W1 ")),
         QStringLiteral(
             "Failed to add godown: A godown with the code \"W1\" already exists (deactivated godowns "
             "included)")},
    };
    // Covers the outbox as well, so a refused write may leave neither a changed godown nor a
    // queued change.
    const QString before = CatalogueFixture::contents({"godowns", "sync_outbox"});
    for (const Case& c : cases) {
        EXPECT_FALSE(provider.addGodown(c.input));
        EXPECT_EQ(provider.error(), c.error);
        EXPECT_EQ(provider.godowns().size(), 4);
    }
    // Index 0 is Backroom, so this renames it to a name that another godown holds.
    EXPECT_FALSE(provider.updateGodown(*provider.godowns()[0].id, fields(QStringLiteral("Cellar"))));
    EXPECT_TRUE(
        provider.error()->startsWith(QStringLiteral("Failed to update godown: A godown named \"Cellar\"")));
    EXPECT_EQ(CatalogueFixture::contents({"godowns", "sync_outbox"}), before);
}

TEST_F(GodownTest, SuggestedCodeIsOneNoGodownUsesDeactivatedOnesIncluded) {
    // The time ends in 0042, the digits the first suggestion carries.
    clock.setNowMs(1767225120042);
    GodownProvider provider;
    EXPECT_EQ(provider.suggestCode(), QStringLiteral("GDN-0042"));
    ASSERT_TRUE(provider.addGodown(fields(QStringLiteral("Main"), QStringLiteral("GDN-0042"))));
    ASSERT_TRUE(provider.addGodown(fields(QStringLiteral("Old"), QStringLiteral("GDN-0043"))));
    // Index 1 is Old, as Main sorts before it. With 0042 and 0043 both taken, the suggestion moves
    // on to 0044.
    ASSERT_TRUE(provider.deactivateGodown(*provider.godowns()[1].id));
    EXPECT_EQ(provider.suggestCode(), QStringLiteral("GDN-0044"));
    EXPECT_TRUE(provider.addGodown(fields(QStringLiteral("Cold room"), provider.suggestCode())));
}

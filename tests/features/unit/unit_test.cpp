/*
 * Exercises units at two levels. The first test drives the repository by hand, moving a test clock
 * between calls, and compares the stored row and the queued outbox payloads exactly. The others
 * drive the provider and compare its lists as short strings, so that sorting, searching and
 * deletion show up in one value. Where a test needs the raw row or a failing write, it goes to the
 * same database through AppDatabase.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/unit/data/unit_repository.h"
#include "features/unit/presentation/providers/unit_provider.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"

#include <QSignalSpy>

namespace {
class UnitTest : public PlatformFixture {
protected:
    // Flattens each unit to a string such as "Box/bx" in list order, so one comparison checks
    // content, order and length.
    static QStringList labels(const QList<Unit>& list) {
        QStringList n;
        for (const Unit& u : list)
            n << u.name + QLatin1Char('/') + u.abbreviation;
        return n;
    }
    UnitRepository repository;
};
} // namespace

TEST_F(UnitTest, RowsPayloadsAndNoUniqueness) {
    // The padding is part of the case: the name is stored trimmed, and the blank abbreviation
    // becomes an empty string, not null.
    const Unit created = repository.create(QStringLiteral(" Kilogram "), QStringLiteral("  "));
    const QString id = *created.id;
    // Reading the clock after create works because it stands still between advanceMs calls, so
    // both timestamps of the row equal t0.
    const qint64 t0 = clock.nowMs();
    auto db = AppDatabase::instance().database();
    const RowMap row = db->query(QStringLiteral("SELECT * FROM units WHERE id = ?"), {id}).value(0);
    EXPECT_EQ(row, (RowMap{{"id", id},
                           {"inventory", nullptr},
                           {"name", "Kilogram"},
                           {"abbreviation", ""},
                           {"created_at", t0},
                           {"updated_at", t0},
                           {"deleted_at", nullptr}}));
    // Steps of 5 ms give each write its own time: update at t0 + 5, deactivate at t0 + 10, restore
    // at t0 + 15.
    clock.advanceMs(5);
    repository.update(id, QStringLiteral(" Kilo "), QStringLiteral(" kg "));
    clock.advanceMs(5);
    repository.deactivate(id);
    clock.advanceMs(5);
    repository.restore(id);

    const auto outbox = CatalogueFixture::outboxRows();
    ASSERT_EQ(outbox.size(), 4);
    // Creating queues the whole row, null columns included, while the later changes queue just the
    // id and the columns they wrote.
    EXPECT_EQ(outbox[0].value("payload").text(), row.toJsonText());
    EXPECT_EQ(
        outbox[1].value("payload").text(),
        (RowMap{{"id", id}, {"name", "Kilo"}, {"abbreviation", "kg"}, {"updated_at", t0 + 5}}.toJsonText()));
    EXPECT_EQ(outbox[2].value("payload").text(),
              (RowMap{{"id", id}, {"deleted_at", t0 + 10}, {"updated_at", t0 + 10}}.toJsonText()));
    // Restoring sends deleted_at as an explicit null; leaving the key out would not match.
    EXPECT_EQ(outbox[3].value("payload").text(),
              (RowMap{{"id", id}, {"deleted_at", nullptr}, {"updated_at", t0 + 15}}.toJsonText()));
    for (const RowMap& r : outbox)
        EXPECT_EQ(r.value("table_name").text(), QStringLiteral("units"));

    // Two units may share a name and an abbreviation.
    EXPECT_NO_THROW(repository.create(QStringLiteral("Kilo"), QStringLiteral("kg")));
    // The two are the first unit, renamed and live again, and its new twin.
    EXPECT_EQ(repository.getAll(false, QString()).size(), 2);
}

TEST_F(UnitTest, ProviderListsSearchesDeactivatesAndRestores) {
    UnitProvider provider;
    // Added out of alphabetical order, so the expected Box, Litre, Piece proves the sorting.
    ASSERT_TRUE(provider.addUnit(QStringLiteral("Piece"), QStringLiteral("pcs")));
    ASSERT_TRUE(provider.addUnit(QStringLiteral("Litre"), QStringLiteral("l")));
    ASSERT_TRUE(provider.addUnit(QStringLiteral("Box"), QStringLiteral("bx")));
    EXPECT_EQ(labels(provider.units()), (QStringList{"Box/bx", "Litre/l", "Piece/pcs"}));
    // The id is kept because positions shift: once Litre is deactivated, index 1 holds Piece.
    const QString litre = *provider.units()[1].id;
    EXPECT_TRUE(provider.deactivateUnit(litre));
    EXPECT_EQ(labels(provider.units()), (QStringList{"Box/bx", "Piece/pcs"}));
    // Matches through the abbreviation "pcs", ignoring case and the surrounding spaces.
    provider.setSearchQuery(QStringLiteral(" PCS "));
    EXPECT_EQ(labels(provider.units()), (QStringList{"Piece/pcs"}));
    provider.setSearchQuery(QString());
    provider.toggleIncludeDeleted(true);
    EXPECT_EQ(labels(provider.units()), (QStringList{"Box/bx", "Litre/l", "Piece/pcs"}));
    EXPECT_TRUE(provider.units()[1].deletedAt.has_value());
    EXPECT_TRUE(provider.restoreUnit(litre));
    EXPECT_FALSE(provider.units()[1].deletedAt.has_value());
    EXPECT_TRUE(provider.updateUnit(litre, QStringLiteral("Litre"), QStringLiteral(" ltr ")));
    EXPECT_EQ(provider.units()[1].abbreviation, QStringLiteral("ltr"));

    // Makes any update of a units row abort with "locked", so the errors below join the provider's
    // own prefix to the database's text.
    AppDatabase::instance().database()->execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON units BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_FALSE(provider.restoreUnit(litre));
    EXPECT_EQ(provider.error(), QStringLiteral("Failed to restore unit: locked"));
    EXPECT_FALSE(provider.updateUnit(litre, QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_EQ(provider.error(), QStringLiteral("Failed to update unit: locked"));
    // Deleted units are still included, and the refused writes dropped nothing from the list.
    EXPECT_EQ(provider.units().size(), 3);
}

TEST_F(UnitTest, ChoicesListEveryLiveUnitWhateverTheScreenShows) {
    UnitProvider provider;
    ASSERT_TRUE(provider.addUnit(QStringLiteral("Piece"), QStringLiteral("pcs")));
    ASSERT_TRUE(provider.addUnit(QStringLiteral("Litre"), QStringLiteral("l")));
    provider.setSearchQuery(QStringLiteral("pcs"));
    EXPECT_EQ(labels(provider.units()), (QStringList{"Piece/pcs"}));
    EXPECT_EQ(labels(provider.choices()), (QStringList{"Litre/l", "Piece/pcs"}));
    // The spy starts after the two additions, so its count covers the update alone.
    QSignalSpy choicesChanged(&provider, &UnitProvider::choicesChanged);
    EXPECT_TRUE(provider.updateUnit(*provider.units()[0].id, QStringLiteral("Piece"), QStringLiteral("pc")));
    EXPECT_EQ(labels(provider.choices()), (QStringList{"Litre/l", "Piece/pc"})) << "a new abbreviation";
    EXPECT_EQ(choicesChanged.count(), 1);
}

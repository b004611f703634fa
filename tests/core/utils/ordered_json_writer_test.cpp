/*
 * Checks that the writer keeps keys in the order given and throws on infinite or NaN numbers,
 * first on its own and then beneath the sync outbox. The last test uses the database behind the
 * platform fixture and follows the exception from the outbox repository out through
 * withTransaction.
 */
#include "core/database/app_database.h"
#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/utils/ordered_json_writer.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "support/platform_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>
#include <stdexcept>

namespace {
class OrderedJsonWriterTest : public PlatformFixture {};
} // namespace

TEST_F(OrderedJsonWriterTest, KeepsTheKeyOrderAndWritesNumbersAsQtDoes) {
    // QJsonObject would sort these keys as alpha, mid, zeta, so the pairs go in as a list.
    EXPECT_EQ(
        OrderedJsonWriter::object({{"zeta", 1.5}, {"alpha", QJsonValue()}, {"mid", QJsonArray{1, "a"}}}),
        QStringLiteral(R"({"zeta":1.5,"alpha":null,"mid":[1,"a"]})"));
}

// JSON has no infinite or NaN numbers and Qt would write null in their place, which the cloud would
// keep and every device then fail to merge: the writer refuses them, nested ones too.
TEST_F(OrderedJsonWriterTest, RefusesNumbersThatAreNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The message names the key nearest to the number: in the last case "amount", inside an object
    // inside an array, and not "lines".
    const QList<QPair<OrderedJsonWriter::Pairs, const char*>> cases{
        {{{"id", "P1"}, {"selling_price", inf}},
         "\"selling_price\" is not a finite number and cannot be written."},
        {{{"quantity", -inf}}, "\"quantity\" is not a finite number and cannot be written."},
        {{{"rate", nan}}, "\"rate\" is not a finite number and cannot be written."},
        {{{"lines", QJsonArray{1, QJsonObject{{"amount", nan}}}}},
         "\"amount\" is not a finite number and cannot be written."},
    };
    for (const auto& [pairs, message] : cases) {
        try {
            OrderedJsonWriter::object(pairs);
            // Reached only when object() did not throw, so a number that was let through fails the
            // test.
            ADD_FAILURE() << "written: " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    EXPECT_THROW(OrderedJsonWriter::value(QJsonValue(nan)), std::invalid_argument);
}

// Such a number never reaches the outbox: the writer's transaction fails and nothing is kept.
TEST_F(OrderedJsonWriterTest, ANonFiniteNumberFailsTheWriteThatWouldQueueIt) {
    auto db = AppDatabase::instance().database();
    EXPECT_THROW(withTransaction(*db,
                                 [](SqlConnection& tx) {
                                     // The infinity sits in created_at; the other columns hold
                                     // ordinary values, so that the refusal comes from this
                                     // number.
                                     const RowMap unit{
                                         {"id", "U1"},
                                         {"name", "Piece"},
                                         {"abbreviation", "pc"},
                                         {"created_at", std::numeric_limits<double>::infinity()}};
                                     SyncOutboxRepository::instance().insertRecorded(tx, "units", unit);
                                 }),
                 std::invalid_argument);
    // The unit and its outbox entry must both be absent: a row without an entry would never be
    // sent on.
    EXPECT_EQ(db->queryValue("SELECT COUNT(*) FROM units").integer(), 0);
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
}

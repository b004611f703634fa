/*
 * Checks what the customer repository writes and finds: the cleaned values in the customers table,
 * the JSON queued in sync_outbox for each write, and the rows that a search returns. The payloads
 * are compared as text, so column order, nulls and timestamps all count. The timestamps are
 * literals and rest on the fixture's clock starting at a fixed time and moving only when a test
 * advances it.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/customer/data/customer_repository.h"
#include "features/party/data/party_fields.h"
#include "support/platform_fixture.h"

namespace {
class CustomerRepositoryTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
    }

    static PartyFields fields(const QString& name, const QString& phone = QStringLiteral("9800000000")) {
        PartyFields f;
        f.name = name;
        f.phone = phone;
        return f;
    }

    // An unknown id gives an empty map rather than an index out of range.
    RowMap stored(const QString& id) {
        return db->query(QStringLiteral("SELECT * FROM customers WHERE id = ?"), {id}).value(0);
    }

    QList<RowMap> outbox() {
        // Sorting by rowid gives the outbox rows in the order they were written, which the indexes
        // in the tests depend on.
        return db->query(
            QStringLiteral("SELECT table_name, row_id, operation, payload FROM sync_outbox ORDER BY rowid"));
    }

    QStringList names(const QList<Customer>& customers) {
        QStringList list;
        for (const Customer& c : customers)
            list.append(c.name);
        return list;
    }

    std::shared_ptr<SqlConnection> db;
    CustomerRepository repository;
};
} // namespace

// The customer row has no contact person and names its registration column differently; a contact
// person given by mistake is neither stored nor sent.
TEST_F(CustomerRepositoryTest, WritesTheCustomerColumnsInTheirOrderWithOneOutboxRowEach) {
    PartyFields f = fields(QStringLiteral(" Priya Sharma "), QStringLiteral("9876543210"));
    f.contactPerson = QStringLiteral("ignored");
    // Text fields are trimmed before they are stored, and the GSTIN below is also turned into
    // capitals, as the first payload shows.
    f.email = QStringLiteral(" priya@mail.in ");
    f.gstin = QStringLiteral(" 27aaapl1234c1ze");
    f.registrationType = GstRegistrationType::regular;
    // Only the code is given here; the stored row and the payload also carry the state name,
    // "Maharashtra".
    f.stateCode = QStringLiteral("27");
    const Customer created = repository.create(f);
    const QString id = *created.id;
    EXPECT_EQ(created.registrationType, GstRegistrationType::regular);
    EXPECT_EQ(stored(id)["gst_registration_type"].text(), QStringLiteral("REGULAR"));

    // Two steps of 2000 ms set the three writes apart: their times end in 600000, 602000 and
    // 604000.
    clock.advanceMs(2000);
    PartyFields edit = fields(QStringLiteral("Priya S."), QStringLiteral("9876543210"));
    // An email that is set but empty clears the column and is sent as null. Address, GSTIN and
    // state code are not set at all, so the update neither changes nor sends them.
    edit.email = QString();
    edit.pincode = QStringLiteral(" 400001 ");
    repository.update(id, edit);
    clock.advanceMs(2000);
    repository.deactivate(id);

    const QList<RowMap> queued = outbox();
    // One outbox row per write; the test must stop here otherwise, as the checks below index all
    // three.
    ASSERT_EQ(queued.size(), 3);
    for (const RowMap& row : queued) {
        EXPECT_EQ(row["table_name"].text(), QStringLiteral("customers"));
        EXPECT_EQ(row["row_id"].text(), id);
    }
    EXPECT_EQ(queued[0]["operation"].text(), QStringLiteral("INSERT"));
    // An insert sends each column of the row, nulls included, in the order of the table.
    EXPECT_EQ(
        queued[0]["payload"].text(),
        QStringLiteral(
            R"({"id":"%1","inventory":null,"name":"Priya Sharma","phone":"9876543210",)"
            R"("email":"priya@mail.in","address":null,"gstin":"27AAAPL1234C1ZE",)"
            R"("gst_registration_type":"REGULAR","state_code":"27","state_name":"Maharashtra",)"
            R"("pincode":null,"created_at":1767225600000,"updated_at":1767225600000,"deleted_at":null})")
            .arg(id));
    EXPECT_EQ(queued[1]["operation"].text(), QStringLiteral("UPDATE"));
    // The registration type is sent although the edit never set it: it has a default, so an update
    // that leaves it out turns REGULAR into UNREGISTERED.
    EXPECT_EQ(queued[1]["payload"].text(),
              QStringLiteral(
                  R"({"id":"%1","name":"Priya S.","phone":"9876543210","email":null,)"
                  R"("gst_registration_type":"UNREGISTERED","pincode":"400001","updated_at":1767225602000})")
                  .arg(id));
    EXPECT_EQ(queued[2]["payload"].text(),
              QStringLiteral(R"({"id":"%1","deleted_at":1767225604000,"updated_at":1767225604000})").arg(id));

    // The stored row agrees with the payloads: the GSTIN and the state name survive from the
    // create, while the email and the registration type follow the edit.
    const RowMap row = stored(id);
    EXPECT_TRUE(row["email"].isNull());
    EXPECT_EQ(row["gstin"].text(), QStringLiteral("27AAAPL1234C1ZE"));
    EXPECT_EQ(row["gst_registration_type"].text(), QStringLiteral("UNREGISTERED"));
    EXPECT_EQ(row["state_name"].text(), QStringLiteral("Maharashtra"));
    EXPECT_EQ(row["deleted_at"].integer(), 1767225604000);
}

TEST_F(CustomerRepositoryTest, SearchAndTheDeactivatedFilter) {
    PartyFields a = fields(QStringLiteral("Priya Sharma"), QStringLiteral("9876543210"));
    a.email = QStringLiteral("priya@mail.in");
    repository.create(a);
    PartyFields b = fields(QStringLiteral("Kiran Rao"), QStringLiteral("9123400000"));
    // The GSTIN is the only field of this customer that contains "abcde", so a hit on that text
    // proves the column is searched.
    b.gstin = QStringLiteral("29ABCDE1234F1ZW");
    const QString kiran = *repository.create(b).id;
    repository.create(fields(QStringLiteral("Amit Verma"), QStringLiteral("9000011111")));
    repository.deactivate(kiran);

    struct Case {
        bool includeDeleted;
        const char* search;
        QStringList expected;
    };
    // Each search reaches its row through another column: "abcde" through the GSTIN, "MAIL.IN "
    // through the email with case and the trailing space ignored, "11111" through the phone
    // 9000011111. Kiran is deactivated, so the same "abcde" finds nothing once deleted rows are
    // left out.
    const QList<Case> cases{
        {false, "", {"Amit Verma", "Priya Sharma"}},
        {true, " ", {"Amit Verma", "Kiran Rao", "Priya Sharma"}},
        {true, "abcde", {"Kiran Rao"}},
        {false, "abcde", {}},
        {false, "MAIL.IN ", {"Priya Sharma"}},
        {false, "11111", {"Amit Verma"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(repository.getAll(c.includeDeleted, QString::fromLatin1(c.search))), c.expected)
            << c.search << " deactivated included: " << c.includeDeleted;
}

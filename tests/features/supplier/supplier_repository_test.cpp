/*
 * Checks that SupplierRepository writes each change twice, as a row in suppliers and as a JSON
 * payload in sync_outbox, and that the two agree or are both absent. The tests go in through the
 * repository and read back with plain SQL, so they see the stored values and not the repository's
 * view of them. Timestamps come from the fixture's clock, which moves only when a test advances
 * it, so payloads can be compared as exact text. The last test runs the customer store through the
 * same GSTIN rules.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/store_refusal.h"
#include "core/services/gst_validation_service.h"
#include "features/customer/data/customer_repository.h"
#include "features/party/data/party_fields.h"
#include "features/supplier/data/supplier_repository.h"
#include "support/platform_fixture.h"

#include <functional>

namespace {
class SupplierRepositoryTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
    }

    // Sets only name, phone and registration type. The other fields stay unset, which an update
    // takes as "leave alone"; a test that wants a column cleared must assign a blank string
    // instead.
    static PartyFields fields(const QString& name, const QString& phone = QStringLiteral("9800000000")) {
        PartyFields f;
        f.name = name;
        f.phone = phone;
        f.registrationType = GstRegistrationType::regular;
        return f;
    }

    // Reads the raw row, deactivated or not. For an id that is not stored, value(0) gives an empty
    // map instead of failing.
    RowMap stored(const QString& id) {
        return db->query(QStringLiteral("SELECT * FROM suppliers WHERE id = ?"), {id}).value(0);
    }

    // table, row id, operation and payload of each outbox row, oldest first.
    QList<RowMap> outbox() {
        return db->query(
            QStringLiteral("SELECT table_name, row_id, operation, payload FROM sync_outbox ORDER BY rowid"));
    }

    QStringList names(const QList<Supplier>& suppliers) {
        QStringList list;
        for (const Supplier& s : suppliers)
            list.append(s.name);
        return list;
    }

    std::shared_ptr<SqlConnection> db;
    SupplierRepository repository;
};
} // namespace

TEST_F(SupplierRepositoryTest, CreateTrimsStoresBlanksAsNullAndQueuesTheWholeRow) {
    // Only the outer spaces go: " 98111 22333 " is stored as "98111 22333". A text of spaces and a
    // null QString both end up as NULL.
    PartyFields f = fields(QStringLiteral("  Gupta Traders "), QStringLiteral(" 98111 22333 "));
    f.contactPerson = QStringLiteral("   ");
    f.email = QString();
    f.address = QStringLiteral(" Main Road ");
    // Trimmed and upper-cased before it is stored. Its first two digits agree with state code 10,
    // without which create would refuse it.
    f.gstin = QStringLiteral("  10abcde1234f1zf ");
    f.stateCode = QStringLiteral("10");
    f.pincode = QStringLiteral(" ");
    const Supplier created = repository.create(f);
    ASSERT_TRUE(created.id.has_value());
    const QString id = *created.id;

    const RowMap row = stored(id);
    EXPECT_EQ(row["name"].text(), QStringLiteral("Gupta Traders"));
    EXPECT_EQ(row["phone"].text(), QStringLiteral("98111 22333"));
    EXPECT_TRUE(row["contact_person"].isNull());
    EXPECT_TRUE(row["email"].isNull());
    EXPECT_TRUE(row["pincode"].isNull());
    EXPECT_EQ(row["address"].text(), QStringLiteral("Main Road"));
    EXPECT_EQ(row["gstin"].text(), QStringLiteral("10ABCDE1234F1ZF"));
    EXPECT_EQ(row["state_name"].text(), QStringLiteral("Bihar"));
    EXPECT_EQ(created.name, QStringLiteral("Gupta Traders"));
    EXPECT_EQ(created.registrationType, GstRegistrationType::regular);

    const QList<RowMap> queued = outbox();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued[0]["table_name"].text(), QStringLiteral("suppliers"));
    EXPECT_EQ(queued[0]["row_id"].text(), id);
    EXPECT_EQ(queued[0]["operation"].text(), QStringLiteral("INSERT"));
    // An INSERT payload names the whole row, with nulls for what was not given, and shows the
    // normalised values, not the typed ones. Both timestamps are the same clock reading, and the
    // key order is part of the comparison.
    EXPECT_EQ(queued[0]["payload"].text(),
              QStringLiteral(
                  R"({"id":"%1","inventory":null,"name":"Gupta Traders","contact_person":null,)"
                  R"("phone":"98111 22333","email":null,"address":"Main Road","gstin":"10ABCDE1234F1ZF",)"
                  R"("registration_type":"REGULAR","state_code":"10","state_name":"Bihar","pincode":null,)"
                  R"("created_at":1767225600000,"updated_at":1767225600000,"deleted_at":null})")
                  .arg(id));
}

TEST_F(SupplierRepositoryTest, StateNameComesFromTheCodeUnlessGiven) {
    struct Case {
        const char* label;
        std::optional<QString> code;
        std::optional<QString> name;
        SqlValue storedCode;
        SqlValue storedName;
    };
    // The code is stored as typed even when the lookup has to read it differently: "9" stays "9"
    // yet finds Uttar Pradesh. An unknown code such as 99 is kept with a NULL name instead of
    // being refused.
    const QList<Case> cases{
        {"known code", QStringLiteral("27"), std::nullopt, "27", "Maharashtra"},
        {"one digit kept as typed", QStringLiteral("9"), std::nullopt, "9", "Uttar Pradesh"},
        {"unknown code", QStringLiteral("99"), std::nullopt, "99", SqlValue()},
        {"typed name wins", QStringLiteral("10"), QStringLiteral("Patna region"), "10", "Patna region"},
        {"no state", std::nullopt, std::nullopt, SqlValue(), SqlValue()},
    };
    for (const Case& c : cases) {
        PartyFields f = fields(QString::fromLatin1(c.label));
        f.stateCode = c.code;
        f.stateName = c.name;
        const RowMap row = stored(*repository.create(f).id);
        EXPECT_EQ(row["state_code"], c.storedCode) << c.label;
        EXPECT_EQ(row["state_name"], c.storedName) << c.label;
    }
}

TEST_F(SupplierRepositoryTest, UpdateWritesWhatIsGivenAndKeepsWhatIsLeftOut) {
    PartyFields original = fields(QStringLiteral("Gupta Traders"));
    original.contactPerson = QStringLiteral("Ravi");
    original.email = QStringLiteral("ravi@gupta.in");
    original.address = QStringLiteral("Main Road");
    original.gstin = QStringLiteral("10ABCDE1234F1ZF");
    original.stateCode = QStringLiteral("10");
    original.pincode = QStringLiteral("800001");
    const QString id = *repository.create(original).id;
    // Drops the INSERT entry so that the size check below counts the update alone. The clock then
    // moves 5000 ms, which separates updated_at (1767225605000) from the untouched created_at
    // (1767225600000).
    db->execute(QStringLiteral("DELETE FROM sync_outbox"));
    clock.advanceMs(5000);

    // Left out: contact person, GSTIN, state and pincode keep their values; blank e-mail and address
    // are cleared.
    PartyFields edit = fields(QStringLiteral(" Gupta & Sons "), QStringLiteral("9811100000"));
    edit.registrationType = GstRegistrationType::composition;
    edit.email = QStringLiteral(" ");
    edit.address = QString();
    repository.update(id, edit);

    RowMap row = stored(id);
    EXPECT_EQ(row["name"].text(), QStringLiteral("Gupta & Sons"));
    EXPECT_EQ(row["contact_person"].text(), QStringLiteral("Ravi"));
    EXPECT_TRUE(row["email"].isNull());
    EXPECT_TRUE(row["address"].isNull());
    EXPECT_EQ(row["gstin"].text(), QStringLiteral("10ABCDE1234F1ZF"));
    EXPECT_EQ(row["registration_type"].text(), QStringLiteral("COMPOSITION"));
    EXPECT_EQ(row["state_code"].text(), QStringLiteral("10"));
    EXPECT_EQ(row["state_name"].text(), QStringLiteral("Bihar"));
    EXPECT_EQ(row["pincode"].text(), QStringLiteral("800001"));
    EXPECT_EQ(row["created_at"].integer(), 1767225600000);
    EXPECT_EQ(row["updated_at"].integer(), 1767225605000);

    QList<RowMap> queued = outbox();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued[0]["operation"].text(), QStringLiteral("UPDATE"));
    EXPECT_EQ(queued[0]["row_id"].text(), id);
    // An UPDATE payload holds the id, the given columns and updated_at. Contact person, GSTIN,
    // state and pincode are absent, not null: a null here means "cleared", as for e-mail and
    // address.
    EXPECT_EQ(
        queued[0]["payload"].text(),
        QStringLiteral(R"({"id":"%1","name":"Gupta & Sons","phone":"9811100000","email":null,"address":null,)"
                       R"("registration_type":"COMPOSITION","updated_at":1767225605000})")
            .arg(id));

    // Given: blank GSTIN, contact person and pincode clear; a new state code brings its name.
    db->execute(QStringLiteral("DELETE FROM sync_outbox"));
    // Starts from new fields, so e-mail and address are now unset and missing from the payload.
    // Clearing the GSTIN in the same edit leaves no number beginning with 10 to disagree with
    // state 7. The clock has not moved, so updated_at repeats the earlier value.
    edit = fields(QStringLiteral("Gupta & Sons"));
    edit.contactPerson = QString();
    edit.gstin = QStringLiteral("  ");
    edit.stateCode = QStringLiteral("7");
    edit.pincode = QStringLiteral("");
    repository.update(id, edit);
    row = stored(id);
    EXPECT_TRUE(row["contact_person"].isNull());
    EXPECT_TRUE(row["gstin"].isNull());
    EXPECT_TRUE(row["pincode"].isNull());
    EXPECT_EQ(row["state_code"].text(), QStringLiteral("7"));
    EXPECT_EQ(row["state_name"].text(), QStringLiteral("Delhi"));
    queued = outbox();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(
        queued[0]["payload"].text(),
        QStringLiteral(R"({"id":"%1","name":"Gupta & Sons","contact_person":null,"phone":"9800000000",)"
                       R"("gstin":null,"registration_type":"REGULAR","state_code":"7","state_name":"Delhi",)"
                       R"("pincode":null,"updated_at":1767225605000})")
            .arg(id));
}

TEST_F(SupplierRepositoryTest, DeactivationHidesTheSupplierAndSurvivesAnEdit) {
    // Created out of alphabetical order, so the lists below show that getAll sorts by name and not
    // by insertion.
    const QString id = *repository.create(fields(QStringLiteral("Bharat Agencies"))).id;
    repository.create(fields(QStringLiteral("Anand Stores")));
    repository.create(fields(QStringLiteral("Chawla Foods")));
    db->execute(QStringLiteral("DELETE FROM sync_outbox"));
    clock.advanceMs(1000);

    repository.deactivate(id);
    const RowMap row = stored(id);
    EXPECT_EQ(row["deleted_at"].integer(), 1767225601000);
    EXPECT_EQ(row["updated_at"].integer(), 1767225601000);
    const QList<RowMap> queued = outbox();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued[0]["operation"].text(), QStringLiteral("UPDATE"));
    // Deactivation is queued as an UPDATE because the row stays, and it carries just the id and
    // the two timestamps.
    EXPECT_EQ(queued[0]["payload"].text(),
              QStringLiteral(R"({"id":"%1","deleted_at":1767225601000,"updated_at":1767225601000})").arg(id));

    EXPECT_EQ(names(repository.getAll(false, {})), (QStringList{"Anand Stores", "Chawla Foods"}));
    EXPECT_EQ(names(repository.getAll(true, {})),
              (QStringList{"Anand Stores", "Bharat Agencies", "Chawla Foods"}));

    // Editing a deactivated supplier must not bring it back: deleted_at keeps the time of the
    // deactivation.
    repository.update(id, fields(QStringLiteral("Bharat Agencies Ltd")));
    EXPECT_EQ(stored(id)["deleted_at"].integer(), 1767225601000);
}

TEST_F(SupplierRepositoryTest, SearchLooksIntoNameContactPhoneEmailAndGstin) {
    PartyFields a = fields(QStringLiteral("Anand Stores"), QStringLiteral("9811100001"));
    a.contactPerson = QStringLiteral("Meena Joshi");
    a.email = QStringLiteral("orders@anand.in");
    repository.create(a);
    PartyFields b = fields(QStringLiteral("bharat agencies"), QStringLiteral("9922200002"));
    b.gstin = QStringLiteral("27AAAPL1234C1ZE");
    repository.create(b);
    repository.create(fields(QStringLiteral("Zeta Wholesale"), QStringLiteral("9033300003")));

    struct Case {
        const char* search;
        QStringList expected;
    };
    // Each search hits a different column, ignoring case: "joshi" the contact person, "ANAND.IN"
    // the e-mail, "1234c" the GSTIN 27AAAPL1234C1ZE and "0003" the phone 9033300003. Blank text
    // means no filter. In "t_ w" the underscore stands for the "a" of "Zeta Wholesale".
    const QList<Case> cases{
        {"", {"Anand Stores", "Zeta Wholesale", "bharat agencies"}}, // character order: upper case first
        {"   ", {"Anand Stores", "Zeta Wholesale", "bharat agencies"}},
        {"  joshi ", {"Anand Stores"}},
        {"ANAND.IN", {"Anand Stores"}},
        {"1234c", {"bharat agencies"}},
        {"0003", {"Zeta Wholesale"}},
        {"BHARAT", {"bharat agencies"}},
        {"t_ w", {"Zeta Wholesale"}}, // the typed text is a LIKE pattern: "_" matches any one character
        {"nobody", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(repository.getAll(false, QString::fromLatin1(c.search))), c.expected) << c.search;
}

TEST_F(SupplierRepositoryTest, AFailedWriteLeavesNeitherTheRowNorItsOutboxRow) {
    const QString id = *repository.create(fields(QStringLiteral("Anand Stores"))).id;
    // Blocks only the outbox, and only after the first create has queued its row. The suppliers
    // table itself stays writable, so its changes can be missing only if both writes succeed or
    // fail together.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox "
                               "BEGIN SELECT RAISE(ABORT, 'outbox unavailable'); END"));
    EXPECT_THROW(repository.create(fields(QStringLiteral("Bharat Agencies"))), SqlError);
    EXPECT_THROW(repository.update(id, fields(QStringLiteral("Renamed"))), SqlError);
    EXPECT_THROW(repository.deactivate(id), SqlError);
    // Deactivated rows are included, so this shows that the create and the rename left nothing
    // behind; the next line does the same for the deactivation. The one outbox row is that of the
    // first create.
    EXPECT_EQ(names(repository.getAll(true, {})), QStringList{"Anand Stores"});
    EXPECT_TRUE(stored(id)["deleted_at"].isNull());
    EXPECT_EQ(outbox().size(), 1);
}

// Both party stores, through their shared check: a GSTIN that cannot exist, or one of another state
// than the party's, is refused with its sentence before anything is written. A party stored with such
// a GSTIN (pulled, or older than the check) is read as it is and stays editable in its other fields;
// changing its state is judged.
TEST_F(SupplierRepositoryTest, BothPartyStoresRefuseAGstinThatCannotExistOrNamesAnotherState) {
    const CustomerRepository customers;
    // The wrappers drop the return values, which lets two unrelated repository types share one
    // loop.
    const struct {
        const char* table;
        std::function<void(const PartyFields&)> create;
        std::function<void(const QString&, const PartyFields&)> update;
    } stores[] = {
        {"suppliers", [&](const PartyFields& f) { repository.create(f); },
         [&](const QString& id, const PartyFields& f) { repository.update(id, f); }},
        {"customers", [&](const PartyFields& f) { customers.create(f); },
         [&](const QString& id, const PartyFields& f) { customers.update(id, f); }},
    };
    // 29AAGCS1234K1Z7 passes the check character, as its last row is refused only for state 31, so
    // the endings 8 and 5 are wrong. The lower-case row gets the check text, not the form text, so
    // case is folded first. The one starting with 39 also differs from state 29 but is refused for
    // its form, so form is judged before state. The mismatch text takes the GSTIN's state, 29, not
    // the party's.
    const struct {
        const char* gstin;
        const char* state;
        QString refusal;
    } refused[] = {
        {"29AAGCS1234K1Z8", "29", GstValidationService::wrongCheckText},
        {"29aagcs1234k1z5", "29", GstValidationService::wrongCheckText},
        {"29AAGCS1234K1Z", "29", GstValidationService::invalidFormText},
        {"39AAGCS1234K1Z7", "29", GstValidationService::invalidFormText},
        {"29AAGCS1234K1Z7", "31", GstValidationService::stateMismatchText(QStringLiteral("29"))},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.table);
        const QString table = QString::fromLatin1(store.table);
        // Taken anew for each store, since the suppliers round leaves its own update in the
        // outbox.
        const int queued = int(outbox().size());
        for (const auto& c : refused) {
            PartyFields f = fields(QStringLiteral("Kaveri Traders"));
            f.gstin = QString::fromLatin1(c.gstin);
            f.stateCode = QString::fromLatin1(c.state);
            // Caught by hand because the sentence matters, not just the type; any other exception
            // escapes and fails the test.
            try {
                store.create(f);
                ADD_FAILURE() << c.gstin << " was written";
            } catch (const StoreRefusal& refusal) {
                EXPECT_EQ(refusal.message(), c.refusal) << c.gstin;
            }
        }
        EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).integer(), 0);
        EXPECT_EQ(outbox().size(), queued);

        // Plain SQL gets past the repository's check. The number differs from the accepted
        // 10ABCDE1234F1ZF only in its check character, so create would refuse it. The zero count
        // above has to be taken before this insert.
        db->execute(QStringLiteral("INSERT INTO %1 (id, name, phone, gstin, state_code, state_name) VALUES "
                                   "('P1', 'Old Party', '9800000000', '10ABCDE1234F1Z5', '10', 'Bihar')")
                        .arg(table));
        // Gives the stored GSTIN and state back unchanged, so the update must let them through
        // although the number would be refused for a new party.
        PartyFields renamed = fields(QStringLiteral("Old Party & Sons"));
        renamed.gstin = QStringLiteral("10ABCDE1234F1Z5");
        renamed.stateCode = QStringLiteral("10");
        store.update(QStringLiteral("P1"), renamed);
        const RowMap row =
            db->query(QStringLiteral("SELECT name, gstin FROM %1 WHERE id = 'P1'").arg(table)).value(0);
        EXPECT_EQ(row["name"].text(), QStringLiteral("Old Party & Sons"));
        EXPECT_EQ(row["gstin"].text(), QStringLiteral("10ABCDE1234F1Z5"));
        // The state is now the only difference, 10 to 20, and that alone is enough for the GSTIN
        // to be judged and the update refused.
        renamed.stateCode = QStringLiteral("20");
        EXPECT_THROW(store.update(QStringLiteral("P1"), renamed), StoreRefusal);
    }
}

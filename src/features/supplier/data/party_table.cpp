/*
 * Reads and writes the suppliers and customers tables through one class, set up with the table's
 * name, the name of its registration column and whether it has a contact person. Each write first
 * builds its column values, then hands them to writeWithOutbox, which changes the table and
 * records the same values for the sync. Optional text that is blank is stored as NULL, while name
 * and phone are trimmed and stored as text even when blank.
 */
#include "features/supplier/data/party_table.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/enums/indian_state.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "features/supplier/data/party_fields.h"
#include "features/sync/data/sync_outbox_repository.h"

#include <optional>

namespace {
// A missing text and one of only spaces both become NULL, so the column never holds an empty
// string from here.
SqlValue trimmedOrNull(const std::optional<QString>& text) {
    if (!text)
        return {};
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? SqlValue() : SqlValue(trimmed);
}

// Upper case gives one spelling for the same number: " 27abc " is stored as "27ABC".
SqlValue gstinOrNull(const std::optional<QString>& gstin) {
    const SqlValue trimmed = trimmedOrNull(gstin);
    return trimmed.isNull() ? trimmed : SqlValue(trimmed.text().toUpper());
}

// The typed state name, else the name of the state the code stands for; none when neither gives one.
std::optional<QString> stateNameFor(const PartyFields& fields) {
    if (fields.stateName)
        return fields.stateName;
    if (!fields.stateCode)
        return std::nullopt;
    if (const auto state = IndianState::fromCode(*fields.stateCode))
        return state->stateName();
    return std::nullopt;
}

// Unlike trimmedOrNull this keeps the text exactly as given, so an empty string that is present is
// not turned into NULL here.
SqlValue orNull(const std::optional<QString>& text) {
    return text ? SqlValue(*text) : SqlValue();
}

// Runs the write and records its outbox row in one transaction: both stay or neither does.
template <typename Write>
void writeWithOutbox(const QString& table, const QString& id, const QString& operation, const RowMap& payload,
                     Write&& write) {
    auto db = AppDatabase::instance().database();
    // The write must go through the tx it is handed, since that is the connection the transaction
    // runs on. It runs before the outbox row is recorded, so a write that throws records nothing.
    withTransaction(*db, [&](SqlConnection& tx) {
        write(tx);
        SyncOutboxRepository::instance().recordMutation(tx, operation, payload, id, table);
    });
}
} // namespace

// Built on the first call and shared from then on; the object holds only its settings and no rows,
// so sharing it carries no state between callers.
const PartyTable& PartyTable::suppliers() {
    static const PartyTable table(QStringLiteral("suppliers"), QStringLiteral("registration_type"), true);
    return table;
}

const PartyTable& PartyTable::customers() {
    // The registration column has another name here than in suppliers, and the false keeps
    // contact_person out of the search and the writes.
    static const PartyTable table(QStringLiteral("customers"), QStringLiteral("gst_registration_type"),
                                  false);
    return table;
}

PartyTable::PartyTable(QString table, QString registrationColumn, bool hasContactPerson)
    : _table(std::move(table)), _registrationColumn(std::move(registrationColumn)),
      _hasContactPerson(hasContactPerson) {}

// Builds the WHERE clause from the parts that apply. The table and column names come from this
// class, while the search text is only ever bound as a value.
QList<RowMap> PartyTable::getAll(bool includeDeleted, const QString& searchText) const {
    auto db = AppDatabase::instance().database();
    QStringList conditions;
    QList<SqlValue> values;
    if (!includeDeleted)
        conditions.append(QStringLiteral("deleted_at IS NULL"));
    const QString search = searchText.trimmed();
    if (!search.isEmpty()) {
        QStringList columns{QStringLiteral("name")};
        if (_hasContactPerson)
            columns.append(QStringLiteral("contact_person"));
        columns << QStringLiteral("phone") << QStringLiteral("email") << QStringLiteral("gstin");
        QStringList matches;
        const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
        // Every column adds one placeholder and one value, which must stay equal in number: a
        // search for "ram" binds "%ram%" five times for suppliers and four times for customers.
        for (const QString& column : columns) {
            matches.append(column + QStringLiteral(" LIKE ?"));
            values.append(pattern);
        }
        // AND binds tighter than OR, so without the brackets the deleted_at condition would apply
        // to the name match alone and deactivated rows would come back through the other columns.
        conditions.append(QLatin1Char('(') + matches.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    return db->query(QStringLiteral("SELECT * FROM ") + _table + QLatin1Char(' ') + where +
                         QStringLiteral(" ORDER BY name ASC"),
                     values);
}

// The one row map is inserted, recorded in the outbox and returned, so the caller gets the values
// as written, with the new id and the trimmed texts.
RowMap PartyTable::create(const PartyFields& fields) const {
    const qint64 now = Platform::clock().nowMs();
    const QString id = IdGenerator::generate();
    RowMap row{{QStringLiteral("id"), id},
               {QStringLiteral("inventory"), SqlValue()},
               {QStringLiteral("name"), fields.name.trimmed()}};
    if (_hasContactPerson)
        row.set(QStringLiteral("contact_person"), trimmedOrNull(fields.contactPerson));
    row.set(QStringLiteral("phone"), fields.phone.trimmed());
    row.set(QStringLiteral("email"), trimmedOrNull(fields.email));
    row.set(QStringLiteral("address"), trimmedOrNull(fields.address));
    row.set(QStringLiteral("gstin"), gstinOrNull(fields.gstin));
    row.set(_registrationColumn, fields.registrationType.value());
    row.set(QStringLiteral("state_code"), orNull(fields.stateCode));
    row.set(QStringLiteral("state_name"), orNull(stateNameFor(fields)));
    row.set(QStringLiteral("pincode"), trimmedOrNull(fields.pincode));
    // Both times come from one reading of the clock, so a row that was never changed has equal
    // created_at and updated_at.
    row.set(QStringLiteral("created_at"), now);
    row.set(QStringLiteral("updated_at"), now);
    row.set(QStringLiteral("deleted_at"), SqlValue());
    writeWithOutbox(_table, id, QStringLiteral("INSERT"), row,
                    [&](SqlConnection& tx) { tx.insert(_table, row); });
    return row;
}

// Only the fields given are written, so an edit that leaves a field out cannot wipe it.
void PartyTable::update(const QString& id, const PartyFields& fields) const {
    const qint64 now = Platform::clock().nowMs();
    // Name, phone and registration type are written on every update, so the caller must fill them
    // in even when they did not change.
    RowMap changes{{QStringLiteral("name"), fields.name.trimmed()}};
    if (_hasContactPerson && fields.contactPerson)
        changes.set(QStringLiteral("contact_person"), trimmedOrNull(fields.contactPerson));
    changes.set(QStringLiteral("phone"), fields.phone.trimmed());
    // Absent and blank differ: no email leaves the column alone, while an email of only spaces is
    // written as NULL and clears it. The other optional texts trimmed here work the same way.
    if (fields.email)
        changes.set(QStringLiteral("email"), trimmedOrNull(fields.email));
    if (fields.address)
        changes.set(QStringLiteral("address"), trimmedOrNull(fields.address));
    if (fields.gstin)
        changes.set(QStringLiteral("gstin"), gstinOrNull(fields.gstin));
    changes.set(_registrationColumn, fields.registrationType.value());
    if (fields.stateCode)
        changes.set(QStringLiteral("state_code"), *fields.stateCode);
    // A state code given without a name also brings the name of its state, so changing the code
    // alone does not leave the former state's name beside it.
    if (const auto stateName = stateNameFor(fields))
        changes.set(QStringLiteral("state_name"), *stateName);
    if (fields.pincode)
        changes.set(QStringLiteral("pincode"), trimmedOrNull(fields.pincode));
    changes.set(QStringLiteral("updated_at"), now);

    // The outbox payload needs the id to say which row it belongs to, while the local update names
    // the row in its condition and leaves the id out of the changed columns.
    RowMap payload{{QStringLiteral("id"), id}};
    for (const auto& [column, value] : changes)
        payload.set(column, value);
    writeWithOutbox(_table, id, QStringLiteral("UPDATE"), payload,
                    [&](SqlConnection& tx) { tx.update(_table, changes, QStringLiteral("id = ?"), {id}); });
}

// A second deactivation stamps the new time again; deleted_at is never cleared.
void PartyTable::deactivate(const QString& id) const {
    const qint64 now = Platform::clock().nowMs();
    // One clock reading serves both columns, and the payload below carries the same values, so the
    // local row and its recorded change agree.
    const RowMap changes{{QStringLiteral("deleted_at"), now}, {QStringLiteral("updated_at"), now}};
    const RowMap payload{
        {QStringLiteral("id"), id}, {QStringLiteral("deleted_at"), now}, {QStringLiteral("updated_at"), now}};
    writeWithOutbox(_table, id, QStringLiteral("UPDATE"), payload,
                    [&](SqlConnection& tx) { tx.update(_table, changes, QStringLiteral("id = ?"), {id}); });
}

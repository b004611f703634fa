/*
 * Turns the fields of a party form into rows of the suppliers or the customers table and writes
 * them through one RecordedTable. Adding builds a full row, while editing builds a map holding
 * only the columns to change; both clean the text with the same helpers. The GSTIN is checked
 * against the state before the table is touched, so a refusal leaves as a StoreRefusal with
 * nothing written. What differs between the two tables is fixed when each shared instance is
 * built.
 */
#include "features/party/data/party_table.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/store_refusal.h"
#include "core/enums/indian_state.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/services/gst_validation_service.h"
#include "core/utils/id_generator.h"
#include "features/party/data/party_fields.h"

#include <optional>

namespace {
// None and blank text both come out as NULL. An edit must therefore test the optional before
// calling this, or a field left out would be wiped.
SqlValue trimmedOrNull(const std::optional<QString>& text) {
    if (!text)
        return {};
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? SqlValue() : SqlValue(trimmed);
}

// " 10abcde1234f1zf " is stored as "10ABCDE1234F1ZF"; a blank one becomes NULL.
SqlValue gstinOrNull(const std::optional<QString>& gstin) {
    const SqlValue trimmed = trimmedOrNull(gstin);
    return trimmed.isNull() ? trimmed : SqlValue(trimmed.text().toUpper());
}

// The typed state name, else the name of the state the code stands for; none when neither gives one.
std::optional<QString> stateNameFor(const PartyFields& fields) {
    // A given name wins even when it is empty; the code is looked up only when the name is none.
    if (fields.stateName)
        return fields.stateName;
    if (!fields.stateCode)
        return std::nullopt;
    if (const auto state = IndianState::fromCode(*fields.stateCode))
        return state->stateName();
    return std::nullopt;
}

// Does no trimming and no blank test, unlike trimmedOrNull, so the state code is kept exactly as
// given.
SqlValue orNull(const std::optional<QString>& text) {
    return text ? SqlValue(*text) : SqlValue();
}

// A GSTIN that cannot exist, or one registered in another state than the party's, is refused before
// anything is written.
void checkGstin(const std::optional<QString>& gstin, const std::optional<QString>& stateCode) {
    if (!gstin)
        return;
    if (const auto refusal = GstValidationService::refusal(*gstin, stateCode))
        throw StoreRefusal(*refusal);
}

QString storedText(const RowMap& row, const QString& column) {
    const SqlValue value = row.value(column);
    return value.isNull() ? QString() : value.toText();
}

// The contact person is searched only for the table that has that column.
QStringList searchColumns(bool hasContactPerson) {
    QStringList columns{QStringLiteral("name")};
    if (hasContactPerson)
        columns.append(QStringLiteral("contact_person"));
    columns << QStringLiteral("phone") << QStringLiteral("email") << QStringLiteral("gstin");
    return columns;
}
} // namespace

const PartyTable& PartyTable::suppliers() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const PartyTable table(QStringLiteral("suppliers"), QStringLiteral("registration_type"), true);
    return table;
}

const PartyTable& PartyTable::customers() {
    static const PartyTable table(QStringLiteral("customers"), QStringLiteral("gst_registration_type"),
                                  false);
    return table;
}

// The table name is kept a second time in _name because update() puts it into its own SELECT.
PartyTable::PartyTable(const QString& table, QString registrationColumn, bool hasContactPerson)
    : _table(table, searchColumns(hasContactPerson), QStringLiteral("name ASC")), _name(table),
      _registrationColumn(std::move(registrationColumn)), _hasContactPerson(hasContactPerson) {}

QList<RowMap> PartyTable::getAll(bool includeDeleted, const QString& searchText, int limit) const {
    return _table.getAll(includeDeleted, searchText, limit);
}

RowMap PartyTable::create(const PartyFields& fields) const {
    // Runs before the id and the time are taken, so a refused party leaves no trace.
    checkGstin(fields.gstin, fields.stateCode);
    const qint64 now = Platform::clock().nowMs();
    const QString id = IdGenerator::generate();
    // This same map is returned to the caller, so columns without a value are set to NULL rather
    // than left out.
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
    // One clock reading serves both columns: a new party has equal times.
    row.set(QStringLiteral("created_at"), now);
    row.set(QStringLiteral("updated_at"), now);
    row.set(QStringLiteral("deleted_at"), SqlValue());
    _table.insert(row);
    return row;
}

// Only the fields given are written, so an edit that leaves a field out cannot wipe it.
void PartyTable::update(const QString& id, const PartyFields& fields) const {
    if (fields.gstin || fields.stateCode) {
        // A party stored with a GSTIN that is not valid (pulled, or older than the check) can still be
        // edited in its other fields; only a GSTIN or state being changed is checked.
        const RowMap stored =
            AppDatabase::instance()
                .database()
                ->query(QStringLiteral("SELECT gstin, state_code FROM %1 WHERE id = ?").arg(_name), {id})
                .value(0);
        const QString storedGstin = storedText(stored, QStringLiteral("gstin"));
        const QString storedState = storedText(stored, QStringLiteral("state_code"));
        // The pair is judged as it will stand after the edit. With GSTIN "10ABCDE1234F1ZF" stored
        // and only the state changed from "10" to "27", the stored GSTIN is checked against "27".
        const QString gstin = fields.gstin.value_or(storedGstin);
        const QString state = fields.stateCode.value_or(storedState);
        // Case and outer spaces do not count as a change of GSTIN, but the state is compared
        // exactly, so "9" against a stored "09" does. An empty state is passed on as none.
        if (gstin.trimmed().toUpper() != storedGstin.trimmed().toUpper() || state != storedState)
            checkGstin(gstin, state.isEmpty() ? std::nullopt : std::optional<QString>(state));
    }
    const qint64 now = Platform::clock().nowMs();
    // Name, phone and registration type are not optional, so each edit writes them; the caller
    // must fill them in even when they are unchanged.
    RowMap changes{{QStringLiteral("name"), fields.name.trimmed()}};
    if (_hasContactPerson && fields.contactPerson)
        changes.set(QStringLiteral("contact_person"), trimmedOrNull(fields.contactPerson));
    changes.set(QStringLiteral("phone"), fields.phone.trimmed());
    if (fields.email)
        changes.set(QStringLiteral("email"), trimmedOrNull(fields.email));
    if (fields.address)
        changes.set(QStringLiteral("address"), trimmedOrNull(fields.address));
    if (fields.gstin)
        changes.set(QStringLiteral("gstin"), gstinOrNull(fields.gstin));
    changes.set(_registrationColumn, fields.registrationType.value());
    if (fields.stateCode)
        changes.set(QStringLiteral("state_code"), *fields.stateCode);
    // An edit that gives only a known code rewrites the name too, which keeps the two columns in
    // step.
    if (const auto stateName = stateNameFor(fields))
        changes.set(QStringLiteral("state_name"), *stateName);
    if (fields.pincode)
        changes.set(QStringLiteral("pincode"), trimmedOrNull(fields.pincode));
    changes.set(QStringLiteral("updated_at"), now);
    _table.update(id, changes);
}

// A second deactivation stamps the new time again; deleted_at is never cleared.
void PartyTable::deactivate(const QString& id) const {
    // Read once, so both times passed on are the same instant.
    const qint64 now = Platform::clock().nowMs();
    _table.setDeletedAt(id, now, now);
}

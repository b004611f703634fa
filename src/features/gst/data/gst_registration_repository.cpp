/*
 * Turns the one active registration's row into a GstRegistration; the overload without arguments
 * passes the app's own connection to the one that does the work. Text is trimmed on the way in,
 * with required fields falling back to an empty string and optional ones staying unset.
 */
#include "features/gst/data/gst_registration_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/enums/indian_state.h"

std::optional<GstRegistration> GstRegistrationRepository::active() {
    return active(*AppDatabase::instance().database());
}

std::optional<GstRegistration> GstRegistrationRepository::active(SqlConnection& db) {
    const QList<RowMap> rows = db.query(
        QStringLiteral("SELECT * FROM gst_registrations WHERE is_active = 1 AND deleted_at IS NULL LIMIT 1"));
    if (rows.isEmpty())
        return std::nullopt;
    const RowMap& row = rows.first();
    GstRegistration registration;
    registration.id = row.value(QStringLiteral("id")).toText();
    registration.legalName = row.value(QStringLiteral("legal_name")).toTrimmedText().value_or(QString());
    registration.tradeName = row.value(QStringLiteral("trade_name")).toTrimmedText();
    registration.gstin = row.value(QStringLiteral("gstin")).toTrimmedText();
    registration.stateCode = row.value(QStringLiteral("state_code")).toTrimmedText().value_or(QString());
    registration.stateName = row.value(QStringLiteral("state_name")).toTrimmedText().value_or(QString());
    // A blank name is filled from the state code: with state_code 27 and no state_name, the name
    // held for 27 is used. A code that fromCode does not know leaves the name empty.
    if (registration.stateName.isEmpty()) {
        if (const auto state = IndianState::fromCode(registration.stateCode))
            registration.stateName = state->stateName();
    }
    registration.address = row.value(QStringLiteral("address")).toTrimmedText();
    registration.pincode = row.value(QStringLiteral("pincode")).toTrimmedText();
    return registration;
}

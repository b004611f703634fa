#include "features/gst/data/gst_registration_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/enums/indian_state.h"

namespace {
std::optional<QString> nonBlank(const SqlValue& value) {
    if (value.isNull())
        return std::nullopt;
    const QString text = value.toText().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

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
    registration.legalName = nonBlank(row.value(QStringLiteral("legal_name"))).value_or(QString());
    registration.tradeName = nonBlank(row.value(QStringLiteral("trade_name")));
    registration.gstin = nonBlank(row.value(QStringLiteral("gstin")));
    registration.stateCode = nonBlank(row.value(QStringLiteral("state_code"))).value_or(QString());
    registration.stateName = nonBlank(row.value(QStringLiteral("state_name"))).value_or(QString());
    if (registration.stateName.isEmpty()) {
        if (const auto state = IndianState::fromCode(registration.stateCode))
            registration.stateName = state->stateName();
    }
    registration.address = nonBlank(row.value(QStringLiteral("address")));
    registration.pincode = nonBlank(row.value(QStringLiteral("pincode")));
    return registration;
}

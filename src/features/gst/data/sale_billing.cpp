#include "features/gst/data/sale_billing.h"

#include "core/database/sql_connection.h"
#include "core/enums/indian_state.h"
#include "core/models/sale.h"

namespace {
std::optional<QString> nonBlank(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// "code - name", the name from the code when none is given; "-" without a code.
QString stateText(const std::optional<QString>& code, const std::optional<QString>& name) {
    if (!code)
        return QStringLiteral("-");
    const std::optional<IndianState> state = IndianState::fromCode(*code);
    const QString stateName = name ? *name : state ? state->stateName() : QString();
    return stateName.isEmpty() ? *code : *code + QStringLiteral(" - ") + stateName;
}
} // namespace

SaleBilling SaleBilling::of(SqlConnection& db, const Sale& sale) {
    SaleBilling billing;
    QList<RowMap> registrations;
    if (sale.gstRegistrationId)
        registrations = db.query(QStringLiteral("SELECT * FROM gst_registrations WHERE id = ?"),
                                 {*sale.gstRegistrationId});
    // A sale billed without a registration that has a GSTIN had its tax heads worked out without the
    // seller's state.
    billing.taxInvoice =
        !registrations.isEmpty() && registrations.first().value(QStringLiteral("gstin")).toTrimmedText();
    if (registrations.isEmpty())
        registrations = db.query(QStringLiteral("SELECT * FROM gst_registrations WHERE is_active = 1 AND "
                                                "deleted_at IS NULL LIMIT 1"));
    if (!registrations.isEmpty())
        billing.seller = registrations.first();

    // A buyer's own state is still theirs on a cash memo.
    if (!billing.taxInvoice && !nonBlank(sale.customerStateCode))
        return billing;
    const std::optional<QString> placeCode = nonBlank(sale.placeOfSupplyStateCode);
    const auto sellerValue = [&billing](const QString& column) {
        return billing.seller ? billing.seller->value(column).toTrimmedText() : std::nullopt;
    };
    billing.placeOfSupply = placeCode ? stateText(placeCode, sale.placeOfSupplyStateName)
                                      : stateText(sellerValue(QStringLiteral("state_code")),
                                                  sellerValue(QStringLiteral("state_name")));
    return billing;
}

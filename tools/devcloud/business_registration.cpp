/*
 * Turns a registration number that passes the GSTIN check into a complete `gst_registrations` row,
 * reading the PAN and the state out of the number itself.
 */
#include "business_registration.h"

#include "core/enums/indian_state.h"
#include "core/services/gst_validation_service.h"
#include "core/utils/id_generator.h"

#include <QDateTime>

std::optional<QJsonObject> BusinessRegistration::gstRegistrationRow(const QString& businessName,
                                                                    const QString& registrationNo,
                                                                    const QString& address) {
    if (!GstValidationService::isValidGstin(registrationNo))
        return std::nullopt;
    // Trimmed and put in upper case first, so that the stored number and the parts cut from it
    // below agree.
    const QString gstin = registrationNo.trimmed().toUpper();
    // The validity check has to come first, since the state found is dereferenced untested. For
    // 27ABCDE1234F1Z5 the code is 27 and the PAN ABCDE1234F.
    const IndianState state = *IndianState::fromCode(gstin.left(2));
    // Read once, so a new row has equal creation and update times.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonObject row{{"id", IdGenerator::generate()},
                    {"legal_name", businessName},
                    {"trade_name", businessName},
                    {"gstin", gstin},
                    // Characters 3 to 12 of a GSTIN are the holder's PAN.
                    {"pan", gstin.mid(2, 10)},
                    {"registration_type", "REGULAR"},
                    {"state_code", state.code()},
                    {"state_name", state.stateName()},
                    {"address", address.isEmpty() ? QJsonValue() : QJsonValue(address)},
                    {"tax_periodicity", "MONTHLY"},
                    {"is_active", 1},
                    {"created_at", now},
                    {"updated_at", now},
                    {"deleted_at", QJsonValue()}};
    return row;
}

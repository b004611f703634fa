#pragma once

#include "core/enums/gst_registration_type.h"

#include <QString>

#include <optional>

// The fields a supplier or customer form gives, as typed; the party store trims them. For an edit, an
// optional field left out (none) keeps the stored value and an empty text clears it. Customers have
// no contact person: their store never reads that field.
struct PartyFields {
    QString name;
    QString phone;
    GstRegistrationType registrationType = GstRegistrationType::unregistered;
    std::optional<QString> contactPerson;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> gstin;
    // Stored as given (not padded), so a one-digit code stays one digit.
    std::optional<QString> stateCode;
    // When none, the name of the state with the given code.
    std::optional<QString> stateName;
    std::optional<QString> pincode;
};

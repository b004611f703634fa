#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The business's own `gst_registrations` row, which the cloud makes when a business registers with a
// valid GSTIN as its registration number: the devices learn the seller's GSTIN and state from it
// through the pull.
class BusinessRegistration {
public:
    // None when `registrationNo` is not a valid GSTIN (any other business registration number).
    static std::optional<QJsonObject>
    gstRegistrationRow(const QString& businessName, const QString& registrationNo, const QString& address);
};

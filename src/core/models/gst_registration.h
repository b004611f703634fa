#pragma once

#include <QString>

#include <optional>

// The shop's own GST registration as the cloud made it (`gst_registrations`): who the seller on its
// invoices is and which state decides their tax heads. Blank texts are read as none.
struct GstRegistration {
    QString id;
    QString legalName;
    std::optional<QString> tradeName;
    std::optional<QString> gstin;
    QString stateCode;
    QString stateName;
    std::optional<QString> address;
    std::optional<QString> pincode;

    // "29 - Karnataka"; the code alone when the row names no state.
    QString stateText() const;
};

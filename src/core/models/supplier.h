#pragma once

#include "core/enums/gst_registration_type.h"

#include <QString>

#include <optional>

class RowMap;

// One row of `suppliers`, with GST registration and state.
struct Supplier {
    std::optional<QString> id{};
    QString name{};
    std::optional<QString> contactPerson{};
    QString phone{};
    std::optional<QString> address{};
    std::optional<QString> email{};
    std::optional<QString> gstin{};
    // Read from registration_type, else gst_registration_type; NULL in both reads as unregistered.
    GstRegistrationType registrationType{};
    std::optional<QString> stateCode{};
    std::optional<QString> stateName{};
    std::optional<QString> pincode{};
    std::optional<qint64> deletedAt{};

    // Throws RowTypeError when a column holds the wrong storage class.
    static Supplier fromMap(const RowMap& row);
};

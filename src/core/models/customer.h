#pragma once

#include "core/enums/gst_registration_type.h"

#include <QString>

#include <optional>

class RowMap;

// One row of `customers`, with GST registration and state.
struct Customer {
    std::optional<QString> id{};
    QString name{};
    QString phone{};
    std::optional<QString> email{};
    std::optional<QString> address{};
    std::optional<QString> gstin{};
    // Read from gst_registration_type, else registration_type.
    GstRegistrationType registrationType{};
    std::optional<QString> stateCode{};
    std::optional<QString> stateName{};
    std::optional<QString> pincode{};
    std::optional<qint64> deletedAt{};

    // Throws RowTypeError when a column holds the wrong storage class.
    static Customer fromMap(const RowMap& row);
};

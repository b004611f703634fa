#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `categories`. Products refer to a category by its name.
struct Category {
    std::optional<QString> id{};
    QString name{};
    std::optional<QString> description{};
    // Set when the category was deactivated.
    std::optional<qint64> deletedAt{};

    // Throws RowTypeError when a column holds the wrong storage class.
    static Category fromMap(const RowMap& row);
};

#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `units`: a unit of measure. Products refer to a unit by its name.
struct Unit {
    std::optional<QString> id{};
    QString name{};
    QString abbreviation{};
    std::optional<qint64> deletedAt{};

    // The unit quantity code a GST return lists this unit under ("OTH" when none fits).
    QString quantityCode() const;

    // Throws RowTypeError when a column holds the wrong storage class.
    static Unit fromMap(const RowMap& row);
};

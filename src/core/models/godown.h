#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `godowns`: a warehouse or store location.
struct Godown {
    std::optional<QString> id{};
    QString name{};
    std::optional<QString> code{};
    std::optional<QString> location{};
    std::optional<QString> description{};
    // 1 = active.
    qint64 isActive = 1;
    std::optional<qint64> deletedAt{};

    // Throws RowTypeError when a column holds the wrong storage class.
    static Godown fromMap(const RowMap& row);
};

#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `inventory_movements`: one change of a batch's stock. Its id is not kept: a busy shop's
// log holds a hundred thousand of them.
struct InventoryMovement {
    // The movement type the stock writers record.
    QString type{};
    std::optional<QString> referenceId{};
    std::optional<QString> referenceType{};
    std::optional<QString> adjustmentDirection{};
    std::optional<QString> condition{};
    double quantity = 0;
    std::optional<QString> remarks{};
    QString date{};

    // Throws RowTypeError when a column holds the wrong storage class.
    static InventoryMovement fromMap(const RowMap& row);
};

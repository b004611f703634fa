#pragma once

#include "core/database/row_map.h"

#include <QString>

#include <optional>

// Lenient reads of a dues query row: a text column takes the text form of whatever the cell holds
// and an amount any number, so a row the cloud sent with another storage class still lists.
class DueRowReader {
public:
    explicit DueRowReader(const RowMap& row) : _row(row) {}

    std::optional<QString> text(const QString& column) const;
    QString textOr(const QString& column, const QString& fallback) const;
    double amount(const QString& column) const;

private:
    const RowMap& _row;
};

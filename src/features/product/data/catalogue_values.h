#pragma once

#include "core/database/sql_value.h"

#include <QString>

#include <optional>

// How the catalogue writers turn form values into cells: optional texts are trimmed and a blank one
// is stored as NULL, optional numbers as NULL when absent.
class CatalogueValues {
public:
    static SqlValue trimmedOrNull(const std::optional<QString>& text);
    static SqlValue numberOrNull(const std::optional<double>& number);
};

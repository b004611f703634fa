#pragma once

#include "core/database/sql_value.h"

#include <QString>

#include <optional>

class SqlConnection;

// How the catalogue writers check form values and turn them into cells: optional texts are trimmed
// and a blank one is stored as NULL, optional numbers as NULL when absent.
class CatalogueValues {
public:
    static SqlValue trimmedOrNull(const std::optional<QString>& text);
    static SqlValue numberOrNull(const std::optional<double>& number);
    // The field checks of a batch's prices, rates and (when given) opening stock, before a write.
    static void checkBatchValues(SqlConnection& db, double sellingPrice, double costPrice,
                                 const std::optional<double>& mrp, double gstRate, double cessRate,
                                 const std::optional<double>& openingStock = std::nullopt);
};

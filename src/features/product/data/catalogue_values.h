#pragma once

#include "core/database/sql_value.h"
#include "core/enums/tax_category.h"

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

    // The longest text the product form's one-line boxes hold (a line edit's own limit).
    static constexpr int kMaxLineLength = 32767;
    // Refuses, naming `field`, an HSN / SAC code that no typing into the product form's one-line box
    // gives: one with a line break or another control character, or longer than the box holds once
    // trimmed. None or blank passes.
    static void checkHsnCode(const QString& field, const std::optional<QString>& code);
    // One of the tax categories the product form offers, read as the stored texts are (blanks and case
    // aside); anything else is refused, naming `field`.
    static TaxCategory checkTaxCategory(const QString& field, const QString& text);
    // Whether `rate` (GST or cess) is one a product of `category` cannot carry: only a TAXABLE product
    // is billed with tax, so any other takes 0.
    static bool untaxedRate(const TaxCategory& category, double rate);
    // Refuses, naming `field`, a GST or cess rate (`tax`: "GST", "cess") above 0 for a product of
    // `category` other than TAXABLE.
    static void checkUntaxedRate(const QString& field, const TaxCategory& category, double rate,
                                 const QString& tax);
};

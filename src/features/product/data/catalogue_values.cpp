#include "features/product/data/catalogue_values.h"

#include "core/database/field_check.h"

SqlValue CatalogueValues::trimmedOrNull(const std::optional<QString>& text) {
    if (!text)
        return {};
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return {};
    return trimmed;
}

SqlValue CatalogueValues::numberOrNull(const std::optional<double>& number) {
    return number ? SqlValue(*number) : SqlValue();
}

void CatalogueValues::checkBatchValues(SqlConnection& db, double sellingPrice, double costPrice,
                                       const std::optional<double>& mrp, double gstRate, double cessRate,
                                       const std::optional<double>& openingStock) {
    FieldCheck::amount(QStringLiteral("Selling price"), sellingPrice);
    FieldCheck::amount(QStringLiteral("Cost price"), costPrice);
    FieldCheck::amount(QStringLiteral("MRP"), mrp);
    if (openingStock)
        FieldCheck::stockLevel(QStringLiteral("Opening stock"), *openingStock);
    FieldCheck::gstRate(db, QStringLiteral("GST rate"), gstRate);
    FieldCheck::percent(QStringLiteral("Cess rate"), cessRate);
}

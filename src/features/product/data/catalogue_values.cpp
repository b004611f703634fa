#include "features/product/data/catalogue_values.h"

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

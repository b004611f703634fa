/*
 * Prepares form values for the catalogue's tables: some functions turn optional values into cells,
 * the others check a value and refuse it with a sentence that starts with the field's label. The
 * checks write nothing, so they can run before a transaction is opened.
 */
#include "features/product/data/catalogue_values.h"

#include "core/database/field_check.h"
#include "core/database/store_refusal.h"

#include <QStringList>

SqlValue CatalogueValues::trimmedOrNull(const std::optional<QString>& text) {
    if (!text)
        return {};
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return {};
    return trimmed;
}

SqlValue CatalogueValues::numberOrNull(const std::optional<double>& number) {
    // An entered 0 stays 0; only an absent number becomes NULL.
    return number ? SqlValue(*number) : SqlValue();
}

void CatalogueValues::checkBatchValues(SqlConnection& db, double sellingPrice, double costPrice,
                                       const std::optional<double>& mrp, double gstRate, double cessRate,
                                       const std::optional<double>& openingStock) {
    FieldCheck::amount(QStringLiteral("Selling price"), sellingPrice);
    FieldCheck::amount(QStringLiteral("Cost price"), costPrice);
    FieldCheck::amount(QStringLiteral("MRP"), mrp);
    // A product edit passes no opening stock, because it never changes stock.
    if (openingStock)
        FieldCheck::stockLevel(QStringLiteral("Opening stock"), *openingStock);
    FieldCheck::gstRate(db, QStringLiteral("GST rate"), gstRate);
    FieldCheck::percent(QStringLiteral("Cess rate"), cessRate);
}

void CatalogueValues::checkHsnCode(const QString& field, const std::optional<QString>& code) {
    if (!code)
        return;
    // Trimming comes first, so a line break at either end passes while one inside the code is
    // refused.
    const QString trimmed = code->trimmed();
    for (const QChar c : trimmed) {
        // Unicode puts the line and paragraph separators in categories of their own, so the
        // control test alone would let them through. A tab counts as a control character.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            throw StoreRefusal(field + QStringLiteral(" must be one line of text."));
    }
    // Counts UTF-16 units after trimming; exactly kMaxLineLength still passes.
    if (trimmed.size() > kMaxLineLength)
        throw StoreRefusal(field +
                           QStringLiteral(" must not be longer than %1 characters.").arg(kMaxLineLength));
}

TaxCategory CatalogueValues::checkTaxCategory(const QString& field, const QString& text) {
    if (const auto category = TaxCategory::parse(text))
        return *category;
    // The accepted values are listed only for the refusal message.
    QStringList known;
    for (const TaxCategory& category : TaxCategory::values())
        known.append(category.value());
    throw StoreRefusal(field + QStringLiteral(" must be one of ") + known.join(QStringLiteral(", ")) +
                       QLatin1Char('.'));
}

bool CatalogueValues::untaxedRate(const TaxCategory& category, double rate) {
    return category != TaxCategory::taxable && rate > 0;
}

void CatalogueValues::checkUntaxedRate(const QString& field, const TaxCategory& category, double rate,
                                       const QString& tax) {
    // With field "GST rate" and tax "GST" the sentence begins "GST rate must be 0:" and ends
    // "products carry no GST."
    if (untaxedRate(category, rate))
        throw StoreRefusal(field + QStringLiteral(" must be 0: ") + category.kindLabel() +
                           QStringLiteral(" products carry no ") + tax + QLatin1Char('.'));
}

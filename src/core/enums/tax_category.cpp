/*
 * Supplies the stored texts used by the base class, in enum order, and separate labels for display
 * that are never parsed back.
 */
#include "core/enums/tax_category.h"

#include <array>

namespace {
constexpr std::array<StoredTextEntry<TaxCategoryMember>, 5> kEntries{{
    {TaxCategory::taxable, "taxable", "TAXABLE"},
    {TaxCategory::nilRated, "nilRated", "NIL_RATED"},
    {TaxCategory::exempt, "exempt", "EXEMPT"},
    {TaxCategory::nonGst, "nonGst", "NON_GST"},
    {TaxCategory::zeroRated, "zeroRated", "ZERO_RATED"},
}};
} // namespace

std::span<const StoredTextEntry<TaxCategoryMember>> TaxCategory::entries() {
    return kEntries;
}

QString TaxCategory::kindLabel() const {
    // Without a default branch, compilers can warn when a new member has no label; the return
    // below covers values outside the enum.
    switch (*this) {
    case taxable:
        return QStringLiteral("Taxable");
    case nilRated:
        return QStringLiteral("Nil-rated");
    case exempt:
        return QStringLiteral("Exempt");
    case nonGst:
        return QStringLiteral("Non-GST");
    case zeroRated:
        return QStringLiteral("Zero-rated");
    }
    return QString();
}

#pragma once

#include "core/enums/stored_text_enum.h"

#include <QString>

enum class TaxCategoryMember { taxable, nilRated, exempt, nonGst, zeroRated };

// The GST category of a product or line; only taxable lines carry tax.
class TaxCategory : public StoredTextEnum<TaxCategory, TaxCategoryMember> {
public:
    using enum TaxCategoryMember;
    using StoredTextEnum::StoredTextEnum;
    constexpr TaxCategory() : StoredTextEnum(taxable) {}

    // The kind as the screens name it: "Taxable", "Nil-rated", "Exempt", "Non-GST", "Zero-rated".
    QString kindLabel() const;

    static const char* typeName() { return "TaxCategory"; }
    static std::span<const StoredTextEntry<TaxCategoryMember>> entries();
    static constexpr TaxCategoryMember fallback() { return taxable; }
};

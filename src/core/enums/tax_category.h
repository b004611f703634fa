#pragma once

#include "core/enums/stored_text_enum.h"

enum class TaxCategoryMember { taxable, nilRated, exempt, nonGst, zeroRated };

// The GST category of a product or line; only taxable lines carry tax.
class TaxCategory : public StoredTextEnum<TaxCategory, TaxCategoryMember> {
public:
    using enum TaxCategoryMember;
    using StoredTextEnum::StoredTextEnum;
    constexpr TaxCategory() : StoredTextEnum(taxable) {}

    static const char* typeName() { return "TaxCategory"; }
    static std::span<const StoredTextEntry<TaxCategoryMember>> entries();
    static constexpr TaxCategoryMember fallback() { return taxable; }
};

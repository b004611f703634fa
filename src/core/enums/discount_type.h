#pragma once

#include "core/enums/stored_text_enum.h"

enum class DiscountTypeMember { none, percentage, fixedAmount };

// How an invoice discount is given: a percentage of the taxable value or a fixed amount.
class DiscountType : public StoredTextEnum<DiscountType, DiscountTypeMember> {
public:
    using enum DiscountTypeMember;
    using StoredTextEnum::StoredTextEnum;
    constexpr DiscountType() : StoredTextEnum(none) {}

    static const char* typeName() { return "DiscountType"; }
    static std::span<const StoredTextEntry<DiscountTypeMember>> entries();
    static constexpr DiscountTypeMember fallback() { return none; }
};

#pragma once

#include "core/enums/stored_text_enum.h"

enum class SupplyTypeMember { intraState, interState };

// How a supply is taxed: CGST and SGST halves inside the seller's state, IGST across states.
class SupplyType : public StoredTextEnum<SupplyType, SupplyTypeMember> {
public:
    using enum SupplyTypeMember;
    using StoredTextEnum::StoredTextEnum;
    constexpr SupplyType() : StoredTextEnum(intraState) {}

    static const char* typeName() { return "SupplyType"; }
    static std::span<const StoredTextEntry<SupplyTypeMember>> entries();
    static constexpr SupplyTypeMember fallback() { return intraState; }
};

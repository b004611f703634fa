/*
 * Defines a value type over four members, with reading and writing of stored texts left to the
 * base class.
 */
#pragma once

#include "core/enums/stored_text_enum.h"

enum class ItcEligibilityMember { pending, eligible, ineligible, partial };

// Whether the input tax credit of a purchase may be claimed.
class ItcEligibility : public StoredTextEnum<ItcEligibility, ItcEligibilityMember> {
public:
    using enum ItcEligibilityMember;
    using StoredTextEnum::StoredTextEnum;
    // The default is eligible, not the first member, and agrees with fallback().
    constexpr ItcEligibility() : StoredTextEnum(eligible) {}

    static const char* typeName() { return "ItcEligibility"; }
    static std::span<const StoredTextEntry<ItcEligibilityMember>> entries();
    static constexpr ItcEligibilityMember fallback() { return eligible; }
};

#pragma once

#include "core/enums/stored_text_enum.h"

enum class GstRegistrationTypeMember { regular, composition, unregistered };

// A party's GST registration. Unknown texts read as unregistered, whatever a table's column default is.
class GstRegistrationType : public StoredTextEnum<GstRegistrationType, GstRegistrationTypeMember> {
public:
    using enum GstRegistrationTypeMember;
    using StoredTextEnum::StoredTextEnum;
    constexpr GstRegistrationType() : StoredTextEnum(unregistered) {}

    static const char* typeName() { return "GstRegistrationType"; }
    static std::span<const StoredTextEntry<GstRegistrationTypeMember>> entries();
    static constexpr GstRegistrationTypeMember fallback() { return unregistered; }
};

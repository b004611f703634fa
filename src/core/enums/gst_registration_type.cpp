/*
 * Supplies the table behind text conversion in both directions; row positions must equal member
 * numbers, or value() would return another member's text.
 */
#include "core/enums/gst_registration_type.h"

#include <array>

namespace {
constexpr std::array<StoredTextEntry<GstRegistrationTypeMember>, 3> kEntries{{
    {GstRegistrationType::regular, "regular", "REGULAR"},
    {GstRegistrationType::composition, "composition", "COMPOSITION"},
    {GstRegistrationType::unregistered, "unregistered", "UNREGISTERED"},
}};
} // namespace

std::span<const StoredTextEntry<GstRegistrationTypeMember>> GstRegistrationType::entries() {
    return kEntries;
}

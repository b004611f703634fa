/*
 * Supplies the stored texts for the base class; pending comes first as in the enum, because a
 * member's number picks its row.
 */
#include "core/enums/itc_eligibility.h"

#include <array>

namespace {
constexpr std::array<StoredTextEntry<ItcEligibilityMember>, 4> kEntries{{
    {ItcEligibility::pending, "pending", "PENDING"},
    {ItcEligibility::eligible, "eligible", "ELIGIBLE"},
    {ItcEligibility::ineligible, "ineligible", "INELIGIBLE"},
    {ItcEligibility::partial, "partial", "PARTIAL"},
}};
} // namespace

std::span<const StoredTextEntry<ItcEligibilityMember>> ItcEligibility::entries() {
    return kEntries;
}

/*
 * Supplies the table the base class searches by stored text and indexes by member, so rows must
 * keep the enum's order.
 */
#include "core/enums/discount_type.h"

#include <array>

namespace {
constexpr std::array<StoredTextEntry<DiscountTypeMember>, 3> kEntries{{
    {DiscountType::none, "none", "NONE"},
    {DiscountType::percentage, "percentage", "PERCENTAGE"},
    {DiscountType::fixedAmount, "fixedAmount", "FIXED_AMOUNT"},
}};
} // namespace

std::span<const StoredTextEntry<DiscountTypeMember>> DiscountType::entries() {
    return kEntries;
}

/*
 * Supplies the two stored texts; their order must follow the enum because value() indexes by
 * member.
 */
#include "core/enums/supply_type.h"

#include <array>

namespace {
constexpr std::array<StoredTextEntry<SupplyTypeMember>, 2> kEntries{{
    {SupplyType::intraState, "intraState", "INTRA_STATE"},
    {SupplyType::interState, "interState", "INTER_STATE"},
}};
} // namespace

std::span<const StoredTextEntry<SupplyTypeMember>> SupplyType::entries() {
    return kEntries;
}

/*
 * Maps state members to their codes and names through one constant table. A member's number is its
 * row index, so reads from a member are direct, while fromCode searches the rows and turns the
 * matching index back into a member.
 */
#include "core/enums/indian_state.h"

#include <array>

namespace {
struct StateEntry {
    const char* code;
    const char* name;
    const char* member;
};

// Rows must follow the Member enum exactly: a swapped pair would give both states each other's
// code. The index is not the code minus one throughout, since "97" sits at index 38. The array
// size must grow with the enum.
constexpr std::array<StateEntry, 39> kStates{{
    {"01", "Jammu and Kashmir", "jammuAndKashmir"},
    {"02", "Himachal Pradesh", "himachalPradesh"},
    {"03", "Punjab", "punjab"},
    {"04", "Chandigarh", "chandigarh"},
    {"05", "Uttarakhand", "uttarakhand"},
    {"06", "Haryana", "haryana"},
    {"07", "Delhi", "delhi"},
    {"08", "Rajasthan", "rajasthan"},
    {"09", "Uttar Pradesh", "uttarPradesh"},
    {"10", "Bihar", "bihar"},
    {"11", "Sikkim", "sikkim"},
    {"12", "Arunachal Pradesh", "arunachalPradesh"},
    {"13", "Nagaland", "nagaland"},
    {"14", "Manipur", "manipur"},
    {"15", "Mizoram", "mizoram"},
    {"16", "Tripura", "tripura"},
    {"17", "Meghalaya", "meghalaya"},
    {"18", "Assam", "assam"},
    {"19", "West Bengal", "westBengal"},
    {"20", "Jharkhand", "jharkhand"},
    {"21", "Odisha", "odisha"},
    {"22", "Chhattisgarh", "chhattisgarh"},
    {"23", "Madhya Pradesh", "madhyaPradesh"},
    {"24", "Gujarat", "gujarat"},
    {"25", "Daman and Diu (Legacy)", "damanAndDiuLegacy"},
    {"26", "Dadra and Nagar Haveli and Daman and Diu", "dadraAndNagarHaveliAndDamanAndDiu"},
    {"27", "Maharashtra", "maharashtra"},
    {"28", "Andhra Pradesh (Legacy)", "andhraPradeshLegacy"},
    {"29", "Karnataka", "karnataka"},
    {"30", "Goa", "goa"},
    {"31", "Lakshadweep", "lakshadweep"},
    {"32", "Kerala", "kerala"},
    {"33", "Tamil Nadu", "tamilNadu"},
    {"34", "Puducherry", "puducherry"},
    {"35", "Andaman and Nicobar Islands", "andamanAndNicobarIslands"},
    {"36", "Telangana", "telangana"},
    {"37", "Andhra Pradesh", "andhraPradesh"},
    {"38", "Ladakh", "ladakh"},
    {"97", "Other Territory", "otherTerritory"},
}};
} // namespace

QString IndianState::code() const {
    return QString::fromLatin1(kStates[_member].code);
}

QString IndianState::stateName() const {
    return QString::fromLatin1(kStates[_member].name);
}

QString IndianState::toString() const {
    return QStringLiteral("IndianState.") + QString::fromLatin1(kStates[_member].member);
}

std::optional<IndianState> IndianState::fromCode(const QString& code) {
    if (code.isNull())
        return std::nullopt;
    // Padding only lengthens, so "7" becomes "07" and "007" keeps three characters and matches
    // nothing. A blank text becomes "00", which no row has.
    const QString padded = code.trimmed().rightJustified(2, QLatin1Char('0'));
    for (std::size_t i = 0; i < kStates.size(); ++i) {
        // Codes are unique in the table, so the first match is the only one.
        if (padded == QLatin1String(kStates[i].code))
            return IndianState(static_cast<Member>(i));
    }
    return std::nullopt;
}

// Builds a new list in table order at each call.
QList<IndianState> IndianState::values() {
    QList<IndianState> all;
    for (std::size_t i = 0; i < kStates.size(); ++i)
        all.append(IndianState(static_cast<Member>(i)));
    return all;
}

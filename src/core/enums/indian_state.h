#pragma once

#include <QList>
#include <QString>

#include <optional>

// The states and union territories with their two-digit GST state codes. The member order is the
// order the customer and supplier forms list them in. "25" and "28" are former territories kept
// beside their successors "26" and "37", because old registrations still carry them.
class IndianState {
public:
    enum Member {
        jammuAndKashmir,
        himachalPradesh,
        punjab,
        chandigarh,
        uttarakhand,
        haryana,
        delhi,
        rajasthan,
        uttarPradesh,
        bihar,
        sikkim,
        arunachalPradesh,
        nagaland,
        manipur,
        mizoram,
        tripura,
        meghalaya,
        assam,
        westBengal,
        jharkhand,
        odisha,
        chhattisgarh,
        madhyaPradesh,
        gujarat,
        damanAndDiuLegacy,
        dadraAndNagarHaveliAndDamanAndDiu,
        maharashtra,
        andhraPradeshLegacy,
        karnataka,
        goa,
        lakshadweep,
        kerala,
        tamilNadu,
        puducherry,
        andamanAndNicobarIslands,
        telangana,
        andhraPradesh,
        ladakh,
        otherTerritory
    };

    constexpr IndianState(Member member) : _member(member) {}
    constexpr operator Member() const { return _member; }

    QString code() const;
    QString stateName() const;
    // "IndianState.delhi": for logs only.
    QString toString() const;

    // Trims and left-pads with "0" to two characters ("7" and " 7 " are "07"); anything else must match
    // a code exactly, so "007" and "00" give nothing.
    static std::optional<IndianState> fromCode(const QString& code);
    static QList<IndianState> values();

private:
    Member _member;
};

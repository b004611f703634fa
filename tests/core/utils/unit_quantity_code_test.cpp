/*
 * Checks how typed unit names turn into the three-letter quantity codes of a return, and how a
 * unit picks between its name and its short name. The first test runs a table of spellings through
 * UnitQuantityCode::of; the second builds Unit values and asks them for their code. Text that
 * matches nothing gives OTH, so the lookup has an answer for empty input too.
 */
#include "core/utils/unit_quantity_code.h"

#include "core/models/unit.h"

#include <gtest/gtest.h>

TEST(UnitQuantityCodeTest, NamesAndShortNamesMapToTheReturnsCodes) {
    struct Case {
        const char* unit;
        const char* code;
    };
    // Letter case and blanks around the text do not count, so " KG " gives KGS, but a blank inside
    // does: "Kilogram s" gives OTH. A code is also accepted as its own name, as "KGS" shows.
    const Case cases[] = {
        {"kg", "KGS"},
        {"Kilogram", "KGS"},
        {" KG ", "KGS"},
        {"g", "GMS"},
        {"Gram", "GMS"},
        {"l", "LTR"},
        {"Litre", "LTR"},
        {"ml", "MLT"},
        {"pc", "PCS"},
        {"pcs", "PCS"},
        {"Piece", "PCS"},
        {"nos", "NOS"},
        {"Number", "NOS"},
        {"Box", "BOX"},
        {"bag", "BAG"},
        {"Bottle", "BTL"},
        {"btl", "BTL"},
        {"Dozen", "DOZ"},
        {"doz", "DOZ"},
        {"m", "MTR"},
        {"Metre", "MTR"},
        {"Pack", "PAC"},
        {"pkt", "PAC"},
        {"KGS", "KGS"},
        {"Sack", "OTH"},
        {"Kilogram s", "OTH"},
        {"", "OTH"},
        {"mm", "OTH"},
        // Plurals, a trailing dot and other spellings shops type.
        {"Kilograms", "KGS"},
        {"Pieces", "PCS"},
        {"kg.", "KGS"},
        {"pcs.", "PCS"},
        {"PCS.", "PCS"},
        {"gms", "GMS"},
        {"Litres", "LTR"},
        {"liter", "LTR"},
        {"meter", "MTR"},
        {"Meters", "MTR"},
        {"dzn", "DOZ"},
        {"units", "UNT"},
        {"Boxes", "BOX"},
        {"Bottles.", "BTL"},
        {"pkts", "PAC"},
        // Units with codes of their own in the return's list.
        {"pair", "PRS"},
        {"Pairs", "PRS"},
        {"set", "SET"},
        {"carton", "CTN"},
        {"Cartons", "CTN"},
        {"roll", "ROL"},
        {"bundle", "BDL"},
        {"quintal", "QTL"},
        {"tonne", "TON"},
        {"Tonnes", "TON"},
        {"number", "NOS"},
        {"unit", "UNT"},
        {"can", "CAN"},
        {"drum", "DRM"},
        {"square metre", "SQM"},
        {"Square Meters", "SQM"},
        {"cubic metre", "CBM"},
        {"centimetre", "CMS"},
        {"cm", "CMS"},
        {"kilolitre", "KLR"},
        {"tube", "TUB"},
        {"tablet", "TBS"},
        {"Tablets", "TBS"},
        {"yard", "YDS"},
        {"Yards", "YDS"},
        // The common names of the packings and measures shops keep.
        {"Packet", "PAC"},
        {"packets", "PAC"},
        {"Package", "PAC"},
        {"pkg", "PAC"},
        {"Tin", "CAN"},
        {"Bunches", "BUN"},
        {"bale", "BAL"},
        {"Gross", "GRS"},
        {"Thousand", "THD"},
        {"km", "KME"},
        {"Square Feet", "SQF"},
        {"sq ft", "SQF"},
        {"square yard", "SQY"},
        {"cc", "CCM"},
        {"Metric Tonnes", "MTS"},
        {"gramme", "GMS"},
        {"bx", "BOX"},
        // Names of no code in the list.
        {"Jar", "OTH"},
        {"Strip", "OTH"},
        // A plural ending or dot alone is no unit, and a bare letter is not made plural.
        {"s", "OTH"},
        {"es", "OTH"},
        {".", "OTH"},
        {"ms", "OTH"},
        {"ls", "OTH"},
        {"kg..", "OTH"},
    };
    // The unit is printed on failure because all rows share this one check; EXPECT lets the later
    // rows run after a row has failed.
    for (const Case& c : cases)
        EXPECT_EQ(UnitQuantityCode::of(QString::fromUtf8(c.unit)), QString::fromLatin1(c.code)) << c.unit;
}

TEST(UnitQuantityCodeTest, AUnitsNameDecidesAndItsShortNameStandsInForAnUnknownName) {
    // "Kilo" has no code, so "kg" decides. The outer parentheses keep the comma between the braces
    // from splitting the macro's arguments.
    EXPECT_EQ((Unit{.name = "Kilo", .abbreviation = "kg"}.quantityCode()), QStringLiteral("KGS"));
    // Both texts are known here and disagree, which proves that the name is asked first.
    EXPECT_EQ((Unit{.name = "Litre", .abbreviation = "kg"}.quantityCode()), QStringLiteral("LTR"));
    EXPECT_EQ((Unit{.name = "Sack", .abbreviation = "sk"}.quantityCode()), QStringLiteral("OTH"));
    // The short name goes through the same clean-up as a name: "Kgs." loses its dot and its case
    // and gives KGS.
    EXPECT_EQ((Unit{.name = "Kilo", .abbreviation = "Kgs."}.quantityCode()), QStringLiteral("KGS"));
}

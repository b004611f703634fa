#include "core/utils/unit_quantity_code.h"

#include "core/models/unit.h"

#include <gtest/gtest.h>

TEST(UnitQuantityCodeTest, NamesAndShortNamesMapToTheReturnsCodes) {
    struct Case {
        const char* unit;
        const char* code;
    };
    const Case cases[] = {
        {"kg", "KGS"},         {"Kilogram", "KGS"}, {" KG ", "KGS"},   {"g", "GMS"},   {"Gram", "GMS"},
        {"l", "LTR"},          {"Litre", "LTR"},    {"ml", "MLT"},     {"pc", "PCS"},  {"pcs", "PCS"},
        {"Piece", "PCS"},      {"nos", "NOS"},      {"Number", "NOS"}, {"Box", "BOX"}, {"bag", "BAG"},
        {"Bottle", "BTL"},     {"btl", "BTL"},      {"Dozen", "DOZ"},  {"doz", "DOZ"}, {"m", "MTR"},
        {"Metre", "MTR"},      {"Pack", "PAC"},     {"pkt", "PAC"},    {"KGS", "KGS"}, {"Tonne", "OTH"},
        {"Kilogram s", "OTH"}, {"", "OTH"},         {"mm", "OTH"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitQuantityCode::of(QString::fromUtf8(c.unit)), QString::fromLatin1(c.code)) << c.unit;
}

TEST(UnitQuantityCodeTest, AUnitsNameDecidesAndItsShortNameStandsInForAnUnknownName) {
    EXPECT_EQ((Unit{.name = "Kilo", .abbreviation = "kg"}.quantityCode()), QStringLiteral("KGS"));
    EXPECT_EQ((Unit{.name = "Litre", .abbreviation = "kg"}.quantityCode()), QStringLiteral("LTR"));
    EXPECT_EQ((Unit{.name = "Sack", .abbreviation = "sk"}.quantityCode()), QStringLiteral("OTH"));
}

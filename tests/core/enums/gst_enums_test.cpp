/*
 * Pins the text contract of the GST enum wrappers: the members and their order, the text stored
 * for them, and what fromString gives for text it does not know. The first test compares whole
 * lists, so an added, renamed or reordered member fails it. The second feeds raw text to
 * fromString, and the third keeps the diagnostic toString apart from the stored value.
 */
#include "core/enums/discount_type.h"
#include "core/enums/gst_document_type.h"
#include "core/enums/gst_registration_type.h"
#include "core/enums/itc_eligibility.h"
#include "core/enums/supply_type.h"
#include "core/enums/tax_category.h"

#include <gtest/gtest.h>

namespace {
// Needs a wrapper type whose static values() yields objects with a value() text, so one helper
// serves the different enum types.
template <typename E> QStringList storedTexts() {
    QStringList texts;
    for (const E& e : E::values())
        texts.append(e.value());
    return texts;
}
} // namespace

TEST(GstEnumsTest, MembersInDeclarationOrderWithStoredTexts) {
    EXPECT_EQ(storedTexts<SupplyType>(), QStringList({"INTRA_STATE", "INTER_STATE"}));
    EXPECT_EQ(storedTexts<TaxCategory>(),
              QStringList({"TAXABLE", "NIL_RATED", "EXEMPT", "NON_GST", "ZERO_RATED"}));
    EXPECT_EQ(storedTexts<GstDocumentType>(), QStringList({"TAX_INVOICE", "BILL_OF_SUPPLY", "CREDIT_NOTE",
                                                           "DEBIT_NOTE", "PURCHASE_VOUCHER"}));
    EXPECT_EQ(storedTexts<GstRegistrationType>(), QStringList({"REGULAR", "COMPOSITION", "UNREGISTERED"}));
    EXPECT_EQ(storedTexts<ItcEligibility>(), QStringList({"PENDING", "ELIGIBLE", "INELIGIBLE", "PARTIAL"}));
    EXPECT_EQ(storedTexts<DiscountType>(), QStringList({"NONE", "PERCENTAGE", "FIXED_AMOUNT"}));
    EXPECT_EQ(TaxCategory(TaxCategory::nonGst).value(), QStringLiteral("NON_GST"));
}

TEST(GstEnumsTest, FromStringTrimsUpperCasesAndFallsBack) {
    struct Case {
        QString text;
        SupplyTypeMember expected;
    };
    // Case and outer whitespace, tabs included, are ignored, but a hyphen is not folded to an
    // underscore: INTER-STATE falls back to intraState, as empty and null text do.
    const Case supply[] = {
        {"INTER_STATE", SupplyType::interState}, {"inter_state", SupplyType::interState},
        {"Inter_State", SupplyType::interState}, {"  INTER_STATE\t", SupplyType::interState},
        {"INTER-STATE", SupplyType::intraState}, {"", SupplyType::intraState},
        {QString(), SupplyType::intraState},     {"INTRA_STATE", SupplyType::intraState}};
    for (const auto& c : supply)
        EXPECT_EQ(SupplyType::fromString(c.text), c.expected) << c.text.toStdString();

    EXPECT_EQ(ItcEligibility::fromString("partial"), ItcEligibility::partial);
    // The fallback is not simply the first member listed: PENDING comes first in values(), yet
    // unknown text gives eligible.
    EXPECT_EQ(ItcEligibility::fromString("CLAIMED"), ItcEligibility::eligible);
    EXPECT_EQ(ItcEligibility::fromString(QString()), ItcEligibility::eligible);
    // The whole text must match; a prefix of PERCENTAGE is unknown and gives none.
    EXPECT_EQ(DiscountType::fromString("percent"), DiscountType::none);
    EXPECT_EQ(DiscountType::fromString(" fixed_amount "), DiscountType::fixedAmount);
    EXPECT_EQ(TaxCategory::fromString("GST"), TaxCategory::taxable);
    EXPECT_EQ(TaxCategory::fromString("zero_rated"), TaxCategory::zeroRated);
    // Defaults differ from the schema's column defaults on purpose.
    EXPECT_EQ(GstRegistrationType::fromString(QString()), GstRegistrationType::unregistered);
    EXPECT_EQ(GstRegistrationType::fromString(" regular "), GstRegistrationType::regular);
    EXPECT_EQ(GstDocumentType::fromString("CREDIT"), GstDocumentType::taxInvoice);
    EXPECT_EQ(GstDocumentType::fromString("credit_note"), GstDocumentType::creditNote);
}

TEST(GstEnumsTest, DiagnosticTextIsNotTheStoredText) {
    EXPECT_EQ(SupplyType(SupplyType::intraState).toString(), QStringLiteral("SupplyType.intraState"));
    EXPECT_EQ(DiscountType(DiscountType::fixedAmount).toString(), QStringLiteral("DiscountType.fixedAmount"));
    // A default-constructed SupplyType holds the same member that fromString falls back to.
    EXPECT_EQ(SupplyType().value(), QStringLiteral("INTRA_STATE"));
}

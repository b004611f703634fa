#include "core/services/gst_calculation_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Gst = GstCalculationService;

// clang-format off
TEST(GstRound2Test, TwoDecimalsHalvesAwayFromZeroOnTheDoubleProduct) {
    const std::pair<double, double> cases[] = {
        {2.675, 2.68}, {1.005, 1.0},  {0.285, 0.28}, {0.125, 0.13}, {-0.125, -0.13}, {-2.675, -2.68},
        {0.505, 0.51}, {0.2525, 0.25}, {10.0, 10.0},  {99.994, 99.99}, {1e12 + 0.005, 1e12 + 0.01}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(Gst::round2(x), expected) << x;
    // A negative value that rounds to zero is a positive zero.
    EXPECT_FALSE(std::signbit(Gst::round2(-0.001)));
    EXPECT_FALSE(std::signbit(Gst::round2(-0.0)));
}

TEST(GstRound2Test, NonFiniteValuesFail) {
    for (double x : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_THROW(Gst::round2(x), std::domain_error) << x;
}

TEST(GstLineItemTest, Table) {
    struct Case {
        const char* name;
        double quantity, unitPrice, gstRate, cessRate;
        SupplyTypeMember supply;
        TaxCategoryMember category;
        GstLineCalculationResult expected;
    };
    const Case cases[] = {
        {"intra 18%", 3, 33.33, 18, 0, SupplyType::intraState, TaxCategory::taxable,
         {.subtotal = 99.99, .taxableValue = 99.99, .gstRate = 18, .cgstRate = 9, .cgstAmount = 9.0, .sgstRate = 9,
          .sgstAmount = 9.0, .taxAmount = 18.0, .totalAmount = 117.99}},
        {"inter 5% half goes up", 1, 10.10, 5, 0, SupplyType::interState, TaxCategory::taxable,
         {.subtotal = 10.10, .taxableValue = 10.10, .gstRate = 5, .igstRate = 5, .igstAmount = 0.51, .taxAmount = 0.51,
          .totalAmount = 10.61}},
        {"intra 5% halves go down", 1, 10.10, 5, 0, SupplyType::intraState, TaxCategory::taxable,
         {.subtotal = 10.10, .taxableValue = 10.10, .gstRate = 5, .cgstRate = 2.5, .cgstAmount = 0.25, .sgstRate = 2.5,
          .sgstAmount = 0.25, .taxAmount = 0.50, .totalAmount = 10.60}},
        {"inter 28% with cess", 2, 50, 28, 12, SupplyType::interState, TaxCategory::taxable,
         {.subtotal = 100, .taxableValue = 100, .gstRate = 28, .igstRate = 28, .igstAmount = 28, .cessRate = 12,
          .cessAmount = 12, .taxAmount = 40, .totalAmount = 140}},
        {"cess only", 1, 100, 0, 12, SupplyType::intraState, TaxCategory::taxable,
         {.subtotal = 100, .taxableValue = 100, .cessRate = 12, .cessAmount = 12, .taxAmount = 12, .totalAmount = 112}},
        {"exempt", 2, 25.5, 18, 5, SupplyType::intraState, TaxCategory::exempt,
         {.subtotal = 51, .taxableValue = 51, .totalAmount = 51}},
        {"nil rated", 1, 10, 12, 0, SupplyType::interState, TaxCategory::nilRated,
         {.subtotal = 10, .taxableValue = 10, .totalAmount = 10}},
        {"zero rated", 1, 10, 12, 0, SupplyType::interState, TaxCategory::zeroRated,
         {.subtotal = 10, .taxableValue = 10, .totalAmount = 10}},
        {"taxable with no rates", 4, 2.5, 0, 0, SupplyType::intraState, TaxCategory::taxable,
         {.subtotal = 10, .taxableValue = 10, .totalAmount = 10}},
        {"subtotal rounds", 3, 0.335, 0, 0, SupplyType::intraState, TaxCategory::taxable,
         {.subtotal = 1.01, .taxableValue = 1.01, .totalAmount = 1.01}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto r =
            Gst::calculateLineItem(c.quantity, c.unitPrice, c.gstRate, c.cessRate, c.supply, c.category);
        const auto& e = c.expected;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.subtotal, e.subtotal);
        EXPECT_EQ(r.discountType, DiscountType::none);
        EXPECT_EQ(r.discountValue, 0);
        EXPECT_EQ(r.discountAmount, 0);
        EXPECT_EQ(r.taxableValue, e.taxableValue);
        EXPECT_EQ(r.gstRate, e.gstRate);
        EXPECT_EQ(r.cgstRate, e.cgstRate);
        EXPECT_EQ(r.cgstAmount, e.cgstAmount);
        EXPECT_EQ(r.sgstRate, e.sgstRate);
        EXPECT_EQ(r.sgstAmount, e.sgstAmount);
        EXPECT_EQ(r.igstRate, e.igstRate);
        EXPECT_EQ(r.igstAmount, e.igstAmount);
        EXPECT_EQ(r.cessRate, e.cessRate);
        EXPECT_EQ(r.cessAmount, e.cessAmount);
        EXPECT_EQ(r.taxAmount, e.taxAmount);
        EXPECT_EQ(r.totalAmount, e.totalAmount);
    }
}

namespace {
GstLineCalculationResult line(double taxable, double cgst, double sgst, double igst = 0, double cess = 0) {
    return {.subtotal = taxable,
            .taxableValue = taxable,
            .cgstAmount = cgst,
            .sgstAmount = sgst,
            .igstAmount = igst,
            .cessAmount = cess,
            .taxAmount = cgst + sgst + igst + cess,
            .totalAmount = taxable + cgst + sgst + igst + cess};
}
} // namespace

// clang-format off
TEST(GstInvoiceSummaryTest, Table) {
    struct Case {
        const char* name;
        QList<GstLineCalculationResult> lines;
        DiscountTypeMember discountType;
        double discountValue;
        bool roundOff;
        GstInvoiceSummaryResult expected;
    };
    const Case cases[] = {
        {"round-off up at .50", {line(100, 8.75, 8.75)}, DiscountType::none, 0, true,
         {.taxableValue = 100, .cgstAmount = 8.75, .sgstAmount = 8.75, .taxAmount = 17.5, .roundOff = 0.5, .grandTotal = 118}},
        {"round-off down at .49", {line(99.99, 8.75, 8.75)}, DiscountType::none, 0, true,
         {.taxableValue = 99.99, .cgstAmount = 8.75, .sgstAmount = 8.75, .taxAmount = 17.5, .roundOff = -0.49, .grandTotal = 117}},
        {"round-off off", {line(99.99, 8.75, 8.75)}, DiscountType::none, 0, false,
         {.taxableValue = 99.99, .cgstAmount = 8.75, .sgstAmount = 8.75, .taxAmount = 17.5, .grandTotal = 117.49}},
        {"sums over lines", {line(10.1, 0.25, 0.25), line(20.2, 0, 0, 1.01, 0.2), line(0.1, 0, 0), line(0.2, 0, 0)},
         DiscountType::none, 0, false,
         {.taxableValue = 30.6, .cgstAmount = 0.25, .sgstAmount = 0.25, .igstAmount = 1.01, .cessAmount = 0.2,
          .taxAmount = 1.71, .grandTotal = 32.31}},
        {"percentage off the payable total only", {line(200, 18, 18)}, DiscountType::percentage, 10, true,
         {.discountAmount = 20, .taxableValue = 200, .cgstAmount = 18, .sgstAmount = 18, .taxAmount = 36, .grandTotal = 216}},
        {"percentage above 100 is cut", {line(200, 18, 18)}, DiscountType::percentage, 150, false,
         {.discountAmount = 200, .taxableValue = 200, .cgstAmount = 18, .sgstAmount = 18, .taxAmount = 36, .grandTotal = 36}},
        {"percentage rounds", {line(33.33, 0, 0)}, DiscountType::percentage, 12.5, false,
         {.discountAmount = 4.17, .taxableValue = 33.33, .grandTotal = 29.16}},
        {"fixed", {line(100, 9, 9)}, DiscountType::fixedAmount, 18.4, true,
         {.discountAmount = 18.4, .taxableValue = 100, .cgstAmount = 9, .sgstAmount = 9, .taxAmount = 18, .roundOff = 0.4, .grandTotal = 100}},
        {"fixed above taxable is cut", {line(100, 9, 9)}, DiscountType::fixedAmount, 500, true,
         {.discountAmount = 100, .taxableValue = 100, .cgstAmount = 9, .sgstAmount = 9, .taxAmount = 18, .grandTotal = 18}},
        {"negative discount gives none", {line(100, 9, 9)}, DiscountType::fixedAmount, -5, true,
         {.taxableValue = 100, .cgstAmount = 9, .sgstAmount = 9, .taxAmount = 18, .grandTotal = 118}},
        {"negative percentage gives none", {line(100, 9, 9)}, DiscountType::percentage, -5, true,
         {.taxableValue = 100, .cgstAmount = 9, .sgstAmount = 9, .taxAmount = 18, .grandTotal = 118}},
        {"none ignores the value", {line(100, 9, 9)}, DiscountType::none, 50, true,
         {.taxableValue = 100, .cgstAmount = 9, .sgstAmount = 9, .taxAmount = 18, .grandTotal = 118}},
        {"empty", {}, DiscountType::fixedAmount, 10, true, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto r = Gst::calculateInvoiceSummary(c.lines, c.discountType, c.discountValue, c.roundOff);
        const auto& e = c.expected;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.discountAmount, e.discountAmount);
        EXPECT_EQ(r.taxableValue, e.taxableValue);
        EXPECT_EQ(r.cgstAmount, e.cgstAmount);
        EXPECT_EQ(r.sgstAmount, e.sgstAmount);
        EXPECT_EQ(r.igstAmount, e.igstAmount);
        EXPECT_EQ(r.cessAmount, e.cessAmount);
        EXPECT_EQ(r.taxAmount, e.taxAmount);
        EXPECT_EQ(r.roundOff, e.roundOff);
        EXPECT_EQ(r.grandTotal, e.grandTotal);
    }
}

TEST(GstInvoiceSummaryTest, DefaultsAreNoDiscountWithRoundOffAndLineDiscountsAreCounted) {
    auto discounted = line(100, 9, 9);
    discounted.discountAmount = 2.5;
    const auto r = Gst::calculateInvoiceSummary({discounted}, DiscountType::fixedAmount, 1.25, false);
    EXPECT_EQ(r.discountAmount, 3.75);
    EXPECT_EQ(r.grandTotal, 116.75);
    EXPECT_EQ(Gst::calculateInvoiceSummary({line(10.3, 0, 0)}).grandTotal, 10);
}

TEST(GstInvoiceSummaryTest, FixedDiscountOnNegativeTaxableValueFails) {
    EXPECT_THROW(Gst::calculateInvoiceSummary({line(-10, 0, 0)}, DiscountType::fixedAmount, 1),
                 std::invalid_argument);
    EXPECT_EQ(Gst::calculateInvoiceSummary({line(-10, 0, 0)}, DiscountType::percentage, 10).grandTotal, -9);
}

TEST(GstSupplyTypeTest, Table) {
    struct Case {
        QString first, second;
        SupplyTypeMember expected;
    };
    const Case cases[] = {
        {"7", "07", SupplyType::intraState},   {"07", " 7 ", SupplyType::intraState},
        {"27", "29", SupplyType::interState},  {"29", "27", SupplyType::interState},
        {"", "29", SupplyType::intraState},    {"27", "  ", SupplyType::intraState},
        {"", "", SupplyType::intraState},      {"99", "99", SupplyType::intraState},
        {"007", "07", SupplyType::interState},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gst::determineSupplyType(c.first, c.second), c.expected)
            << c.first.toStdString() << "|" << c.second.toStdString();
}

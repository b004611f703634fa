/*
 * Pins the money arithmetic of a GST bill, from rounding one number up to the grand total. Lines
 * priced by calculateLineItem, or made up by a helper, go into calculateInvoiceSummary, which
 * returns its own lines and their totals. An invoice discount is shared over the lines and lowers
 * the value they are taxed on, so the line and invoice figures have to agree with each other. The
 * last test covers the choice between intra-state and inter-state supply, which decides whether
 * tax is split into CGST and SGST or charged as IGST.
 */
#include "core/services/gst_calculation_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Gst = GstCalculationService;

// clang-format off
TEST(GstRound2Test, TwoDecimalsHalvesAwayFromZeroOnTheDoubleProduct) {
    // The value is multiplied by 100 as a double and that product is rounded. So 1.005 gives 1.0,
    // because the product falls just under 100.5, while 2.675 gives 2.68, because its product
    // comes out as 267.5 although the stored number is slightly below 2.675. Rounding the exact
    // decimal or the exact stored value would break one of these.
    const std::pair<double, double> cases[] = {
        {2.675, 2.68}, {1.005, 1.0},  {0.285, 0.28}, {0.125, 0.13}, {-0.125, -0.13}, {-2.675, -2.68},
        {0.505, 0.51}, {0.2525, 0.25}, {10.0, 10.0},  {99.994, 99.99}, {1e12 + 0.005, 1e12 + 0.01}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(Gst::round2(x), expected) << x;
    // A negative value that rounds to zero is a positive zero.
    EXPECT_FALSE(std::signbit(Gst::round2(-0.001)));
    // The sign bit is tested because -0.0 == 0.0 holds, so EXPECT_EQ would pass for either zero.
    EXPECT_FALSE(std::signbit(Gst::round2(-0.0)));
}

TEST(GstRound2Test, NonFiniteValuesFail) {
    // NaN and infinities must stop the calculation here, as they would otherwise spread through
    // every sum they enter.
    for (double x : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_THROW(Gst::round2(x), std::domain_error) << x;
}

TEST(GstLineItemTest, Table) {
    // Fields left out of an expected result keep their default, so a row names only the figures
    // that differ from zero and the check still covers the rest.
    struct Case {
        const char* name;
        double quantity, unitPrice, gstRate, cessRate;
        SupplyTypeMember supply;
        TaxCategoryMember category;
        GstLineCalculationResult expected;
    };
    // Each half of the tax is rounded by itself. 5% on 10.10 is 0.505 as IGST, giving 0.51, but
    // 0.2525 for each of CGST and SGST, giving 0.25 twice, so the inter-state sale costs 10.61 and
    // the intra-state one 10.60. Categories other than taxable drop the rates as well as the
    // amounts: the exempt row passes 18 and 5, and its result holds 0 for both.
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
        // Comparing with EXPECT_EQ asks for exactly the double that the literal names, so a
        // leftover of binary addition such as 0.30000000000000004 would fail.
        EXPECT_EQ(r.subtotal, e.subtotal);
        // calculateLineItem takes no discount, so these fields must come back neutral. In these
        // tests a line gets its discount later, from the invoice.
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
// Makes a finished line without going through the pricing. No rates are set, so the line suits
// bills whose tax is only added up. A discounted bill with tax needs taxedLine instead, because
// the tax is worked out again from the line's rate.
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
// One unit at `price`, intra-state, as the till prices it.
GstLineCalculationResult taxedLine(double price, double gstRate) {
    return Gst::calculateLineItem(1, price, gstRate, 0, SupplyType::intraState, TaxCategory::taxable);
}
} // namespace

// clang-format off
TEST(GstInvoiceSummaryTest, Table) {
    // The expected members default to 0, so a figure missing from a row is checked to be zero, not
    // skipped.
    struct Case {
        const char* name;
        QList<GstLineCalculationResult> lines;
        DiscountTypeMember discountType;
        double discountValue;
        bool roundOff;
        struct {
            double discountAmount = 0, taxableValue = 0, cgstAmount = 0, sgstAmount = 0, igstAmount = 0,
                   cessAmount = 0, taxAmount = 0, roundOff = 0, grandTotal = 0;
        } expected;
    };
    // Round-off goes to the nearest rupee with halves up: 117.50 becomes 118 with +0.50, and
    // 117.49 becomes 117 with -0.49. Discounts come off before tax: 18.40 off 100 leaves 81.60, 9%
    // of that is 7.344, so CGST and SGST are 7.34 each and 96.28 rounds to 96. A percentage is
    // rounded as money, 12.5% of 33.33 being 4.16625 and so 4.17, and above 100 it stops at the
    // whole value.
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
        {"percentage lowers the taxable value", {taxedLine(200, 18)}, DiscountType::percentage, 10, true,
         {.discountAmount = 20, .taxableValue = 180, .cgstAmount = 16.2, .sgstAmount = 16.2, .taxAmount = 32.4, .roundOff = -0.4, .grandTotal = 212}},
        {"percentage above 100 is cut", {taxedLine(200, 18)}, DiscountType::percentage, 150, false,
         {.discountAmount = 200, .grandTotal = 0}},
        {"percentage rounds", {line(33.33, 0, 0)}, DiscountType::percentage, 12.5, false,
         {.discountAmount = 4.17, .taxableValue = 29.16, .grandTotal = 29.16}},
        {"fixed", {taxedLine(100, 18)}, DiscountType::fixedAmount, 18.4, true,
         {.discountAmount = 18.4, .taxableValue = 81.6, .cgstAmount = 7.34, .sgstAmount = 7.34, .taxAmount = 14.68, .roundOff = -0.28, .grandTotal = 96}},
        {"negative discount gives none", {line(100, 9, 9)}, DiscountType::fixedAmount, -5, true,
         {.taxableValue = 100, .cgstAmount = 9, .sgstAmount = 9, .taxAmount = 18, .grandTotal = 118}},
        {"negative percentage gives none", {line(100, 9, 9)}, DiscountType::percentage, -5, true,
         {.taxableValue = 100, .cgstAmount = 9, .sgstAmount = 9, .taxAmount = 18, .grandTotal = 118}},
        {"none ignores the value", {line(100, 9, 9)}, DiscountType::none, 50, true,
         {.taxableValue = 100, .cgstAmount = 9, .sgstAmount = 9, .taxAmount = 18, .grandTotal = 118}},
        {"empty", {}, DiscountType::none, 10, true, {}},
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
        // The invoice is the sum of its lines, and its total their value with the round-off.
        EXPECT_EQ(r.lines.size(), c.lines.size());
        // This also holds with the round-off switched off, when it is 0: 99.99 + 17.50 + 0 is
        // 117.49. The outer round2 removes the error of adding doubles.
        EXPECT_EQ(Gst::round2(r.taxableValue + r.taxAmount + r.roundOff), r.grandTotal);
    }
}

TEST(GstInvoiceSummaryTest, DefaultsAreNoDiscountWithRoundOffAndLineDiscountsAreCounted) {
    // The line's own 2.50 off is put in by hand, leaving its tax amounts as they were for 102.50.
    // The invoice discount must then add to it, giving 3.75, and the tax must come from the new
    // value: 9% of 98.75 is 8.8875, so 8.89 twice makes 17.78.
    auto discounted = taxedLine(102.5, 18);
    discounted.discountAmount = 2.5;
    discounted.taxableValue = 100;
    const auto r = Gst::calculateInvoiceSummary({discounted}, DiscountType::fixedAmount, 1.25, false);
    EXPECT_EQ(r.discountAmount, 3.75);
    EXPECT_EQ(r.taxableValue, 98.75);
    EXPECT_EQ(r.taxAmount, 17.78);
    EXPECT_EQ(r.grandTotal, 116.53);
    // With the other arguments left out, 10.30 becomes 10, which shows that round-off is on by
    // default.
    EXPECT_EQ(Gst::calculateInvoiceSummary({line(10.3, 0, 0)}).grandTotal, 10);
}

TEST(GstInvoiceSummaryTest, FixedDiscountOnNegativeTaxableValueOrAboveTheTaxableValueFails) {
    EXPECT_THROW(Gst::calculateInvoiceSummary({line(-10, 0, 0)}, DiscountType::fixedAmount, 1),
                 std::invalid_argument);
    // The limit is the taxable value of 100, not the 118 due with tax, so one paisa above 100 is
    // already refused.
    EXPECT_THROW(Gst::calculateInvoiceSummary({taxedLine(100, 18)}, DiscountType::fixedAmount, 100.01),
                 std::invalid_argument);
    // A bill with no lines is worth 0, so a fixed discount on it is too large. The empty row in
    // the table above passes only because its discount type is none.
    EXPECT_THROW(Gst::calculateInvoiceSummary({}, DiscountType::fixedAmount, 10), std::invalid_argument);
    // A percentage of a negative value would add to the bill: it is no discount.
    EXPECT_EQ(Gst::calculateInvoiceSummary({line(-10, 0, 0)}, DiscountType::percentage, 10).grandTotal, -10);
}

// Bills worked by hand: the discount is shared by the lines' taxable values, the rounding remainder
// goes on the largest line, and each line is taxed on what is left of it.
TEST(GstInvoiceDiscountTest, HandWorkedBills) {
    struct Line {
        double quantity, price, gstRate, cessRate;
    };
    // cgst serves as the expected SGST as well, since the two are always equal in these bills.
    struct Expected {
        double share, taxable, cgst, igst, cess;
    };
    struct Case {
        const char* name;
        SupplyTypeMember supply;
        QList<Line> lines;
        double discount;
        QList<Expected> expected;
        // These are the bill's totals, with tax counting cgst twice: the intra-state bill with
        // cess has 42 + 42 + 36 = 120.
        double taxable, cgst, igst, cess, tax, roundOff, total;
    };
    // In the bill with three rates, 100 off 1000 is a tenth of each line: 50, 30 and 20. The lines
    // are then taxed on 450, 270 and 180 at half of 5, 12 and 18%, which gives 11.25, 16.20 and
    // 16.20, or 43.65 in all. With SGST the same, 900 + 87.30 is 987.30, and the round-off of
    // -0.30 makes it 987.
    const Case cases[] = {
        {"one line",
         SupplyType::intraState,
         {{1, 1365, 18, 0}},
         14,
         {{14, 1351, 121.59, 0, 0}},
         1351,
         121.59,
         0,
         0,
         243.18,
         -0.18,
         1594},
        {"three rates",
         SupplyType::intraState,
         {{2, 250, 5, 0}, {1, 300, 12, 0}, {1, 200, 18, 0}},
         100,
         {{50, 450, 11.25, 0, 0}, {30, 270, 16.2, 0, 0}, {20, 180, 16.2, 0, 0}},
         900,
         43.65,
         0,
         0,
         87.3,
         -0.3,
         987},
        // 6.66 + 6.66 + 6.67 leaves a paisa, which the largest line (the last) takes.
        {"remainder on the largest line",
         SupplyType::intraState,
         {{1, 10, 18, 0}, {1, 10, 18, 0}, {1, 10.01, 18, 0}},
         20,
         {{6.66, 3.34, 0.3, 0, 0}, {6.66, 3.34, 0.3, 0, 0}, {6.68, 3.33, 0.3, 0, 0}},
         10.01,
         0.9,
         0,
         0,
         1.8,
         0.19,
         12},
        // 31.00 × 120.00 ÷ 1600.00 is exactly 2.325: the half paisa goes up, and the paisa the
        // shares then give too much comes off the largest line (5.8125 → 5.81 → 5.80).
        {"half a paisa on a line of seven",
         SupplyType::intraState,
         {{1, 300, 18, 0},
          {1, 100, 18, 0},
          {1, 240, 18, 0},
          {1, 270, 18, 0},
          {1, 280, 18, 0},
          {1, 290, 18, 0},
          {1, 120, 18, 0}},
         31,
         {{5.80, 294.20, 26.48, 0, 0},
          {1.94, 98.06, 8.83, 0, 0},
          {4.65, 235.35, 21.18, 0, 0},
          {5.23, 264.77, 23.83, 0, 0},
          {5.43, 274.57, 24.71, 0, 0},
          {5.62, 284.38, 25.59, 0, 0},
          {2.33, 117.67, 10.59, 0, 0}},
         1569,
         141.21,
         0,
         0,
         282.42,
         -0.42,
         1851},
        // Each 0.06 ÷ 12 share is half a paisa, rounded up to 0.01; the six paise given too much come
        // back from the first six lines, so six lines carry 0.01 and each keeps CGST 0.09.
        {"twelve half-paisa shares", SupplyType::intraState, QList<Line>(12, Line{1, 1, 18, 0}), 0.06,
         QList<Expected>(6, Expected{0, 1, 0.09, 0, 0}) +
             QList<Expected>(6, Expected{0.01, 0.99, 0.09, 0, 0}),
         11.94, 1.08, 0, 0, 2.16, -0.1, 14},
        {"discount equal to the bill",
         SupplyType::intraState,
         {{1, 100, 12, 0}, {1, 50, 5, 0}},
         150,
         {{100, 0, 0, 0, 0}, {50, 0, 0, 0, 0}},
         0,
         0,
         0,
         0,
         0,
         0,
         0},
        {"inter-state with cess",
         SupplyType::interState,
         {{1, 500, 28, 12}, {1, 500, 18, 0}},
         100,
         {{50, 450, 0, 126, 54}, {50, 450, 0, 81, 0}},
         900,
         0,
         207,
         54,
         261,
         0,
         1161},
        {"intra-state with cess",
         SupplyType::intraState,
         {{1, 333, 28, 12}},
         33,
         {{33, 300, 42, 0, 36}},
         300,
         42,
         0,
         36,
         120,
         0,
         420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<GstLineCalculationResult> lines;
        // The lines are first taxed on their full value, so the summary has to tax them anew. In
        // the first bill CGST is 122.85 on 1365 and must fall to 121.59 once 14 is taken off.
        for (const Line& l : c.lines)
            lines.append(Gst::calculateLineItem(l.quantity, l.price, l.gstRate, l.cessRate, c.supply,
                                                TaxCategory::taxable));
        const auto r = Gst::calculateInvoiceSummary(lines, DiscountType::fixedAmount, c.discount, true);
        // A wrong number of lines stops the test here, because the loop uses the same index for
        // both lists.
        ASSERT_EQ(r.lines.size(), c.expected.size());
        for (qsizetype i = 0; i < r.lines.size(); ++i) {
            const GstLineCalculationResult& got = r.lines.at(i);
            const Expected& e = c.expected.at(i);
            // Adds the line's index to the case name already in the trace, so a failure points to
            // one line of one bill.
            SCOPED_TRACE(i);
            // A line whose share comes to nothing must look undiscounted, as the first six of the
            // twelve half-paisa lines do.
            EXPECT_EQ(got.discountType, e.share > 0 ? DiscountType::fixedAmount : DiscountType::none);
            // The line records its share as a rupee amount, so value and amount are the same
            // number here, whatever was taken off the whole bill.
            EXPECT_DOUBLE_EQ(got.discountValue, e.share);
            EXPECT_DOUBLE_EQ(got.discountAmount, e.share);
            EXPECT_DOUBLE_EQ(got.taxableValue, e.taxable);
            EXPECT_DOUBLE_EQ(got.cgstAmount, e.cgst);
            EXPECT_DOUBLE_EQ(got.sgstAmount, e.cgst);
            EXPECT_DOUBLE_EQ(got.igstAmount, e.igst);
            EXPECT_DOUBLE_EQ(got.cessAmount, e.cess);
            // A line's total has no round-off in it; that belongs to the bill alone.
            EXPECT_DOUBLE_EQ(got.totalAmount, Gst::round2(got.taxableValue + got.taxAmount));
        }
        // EXPECT_DOUBLE_EQ lets the last few binary digits differ, so these totals may carry a
        // tiny error from adding the lines. The summary table above allows none.
        EXPECT_DOUBLE_EQ(r.discountAmount, c.discount);
        EXPECT_DOUBLE_EQ(r.taxableValue, c.taxable);
        EXPECT_DOUBLE_EQ(r.cgstAmount, c.cgst);
        EXPECT_DOUBLE_EQ(r.sgstAmount, c.cgst);
        EXPECT_DOUBLE_EQ(r.igstAmount, c.igst);
        EXPECT_DOUBLE_EQ(r.cessAmount, c.cess);
        EXPECT_DOUBLE_EQ(r.taxAmount, c.tax);
        EXPECT_DOUBLE_EQ(r.roundOff, c.roundOff);
        EXPECT_DOUBLE_EQ(r.grandTotal, c.total);
    }
}

TEST(GstInvoiceDiscountTest, NoDiscountLeavesTheLinesAsTheyAreAndOneAboveTheBillIsRefused) {
    // This local hides the helper function of the same name for the rest of the test.
    const auto line = Gst::calculateLineItem(2, 682.5, 18, 0, SupplyType::intraState, TaxCategory::taxable);
    // Sharing 0 must not touch the line: its type stays none, with the full 1365 taxed as before.
    const auto same = Gst::shareInvoiceDiscount({line}, 0).first();
    EXPECT_EQ(same.discountType, DiscountType::none);
    EXPECT_EQ(same.taxableValue, 1365);
    EXPECT_EQ(same.cgstAmount, line.cgstAmount);
    // The limit itself is allowed: 1365 leaves a taxable value of 0, and 1365.01 throws. A
    // negative amount throws here too, whereas calculateInvoiceSummary takes a discount of -5 as
    // none.
    EXPECT_THROW(Gst::shareInvoiceDiscount({line}, 1365.01), std::invalid_argument);
    EXPECT_THROW(Gst::shareInvoiceDiscount({line}, -1), std::invalid_argument);
    EXPECT_EQ(Gst::shareInvoiceDiscount({line}, 1365).first().taxableValue, 0);
}

TEST(GstSupplyTypeTest, Table) {
    struct Case {
        QString first, second;
        SupplyTypeMember expected;
    };
    // Codes are trimmed and a single digit gets a leading zero before they are compared, so "7"
    // equals "07", but "007" is left as it is and differs. A blank code on either side counts as
    // intra-state, which means a missing state leads to CGST and SGST, not IGST. The order of the
    // two codes makes no difference.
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

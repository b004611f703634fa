/*
 * Checks how tax owed on sales is set off against input credit under the four heads CGST, SGST,
 * IGST and cess. Each case goes through computeTaxLiabilityAndOffset, which nets returns against
 * sales, uses up credit in a fixed order and leaves the rest as cash payable or closing credit.
 * The first test compares whole outcomes down to the sign of a zero, the second looks at the order
 * of use and at the balance between the figures, and the third at rounding of the inputs.
 */
#include "core/services/gst_calculation_service.h"

#include <gtest/gtest.h>

#include <cmath>

// clang-format off
namespace {
// The 32 figures in declaration order, so one table row states a whole outcome.
std::vector<double> figures(const GstTaxLiabilitySummary& s) {
    // A number in a table row gets its meaning only from its place in this list, so adding or
    // moving a figure means changing each row, and a new count means changing the size checks too.
    return {s.outputCgst,      s.outputSgst,      s.outputIgst,      s.outputCess,      s.totalOutputTax,
            s.itcCgst,         s.itcSgst,         s.itcIgst,         s.itcCess,         s.totalItc,
            s.paidViaItcCgst,  s.paidViaItcSgst,  s.paidViaItcIgst,  s.paidViaItcCess,  s.totalPaidViaItc,
            s.cashPayableCgst, s.cashPayableSgst, s.cashPayableIgst, s.cashPayableCess, s.totalCashPayable,
            s.closingItcCgst,  s.closingItcSgst,  s.closingItcIgst,  s.closingItcCess,  s.totalClosingItc,
            s.outwardTaxableValue, s.itcTaxableValue, s.netCgst, s.netSgst, s.netIgst, s.netCess, s.netTotal};
}
} // namespace

// In the second row the 90 of IGST credit splits into 45 and 45. SGST owes only 40, so the spare 5
// goes to CGST, which gets 50 and still owes 10. An IGST credit of 0.05 splits into 0.03 for CGST
// and 0.02 for SGST, so no paisa is lost. Returns above sales make the output 0, not negative: 10
// less 25 of IGST counts as nothing owed.
TEST(GstTaxLiabilityTest, SetOffScenarios) {
    struct Case {
        const char* name;
        GstTaxLiabilityInput input;
        // In these rows a net position is the cash payable if there is some, otherwise the closing
        // credit with its sign turned, which makes -0.0 out of no credit. The total follows the
        // same rule and does not add up the heads: the row with -15 and 15 has a total of 15, its
        // cash payable.
        std::vector<double> expected;
    };
    // Rows of expected figures: output, credit, paid via credit, cash payable, closing credit (each
    // CGST, SGST, IGST, cess, total), then the two taxable values and the five net positions.
    const Case cases[] = {
        {"IGST credit covers IGST, the rest split and capped on CGST and SGST",
         {.salesCgst = 50, .salesSgst = 50, .salesIgst = 100, .itcIgst = 300, .itcTaxable = 1000, .outwardTaxable = 2000},
         {50, 50, 100, 0, 200,   0, 0, 300, 0, 300,   50, 50, 100, 0, 200,   0, 0, 0, 0, 0,
          0, 0, 100, 0, 100,     2000, 1000,  -0.0, -0.0, -100, -0.0, -100}},
        {"IGST credit halves, SGST capped, CGST topped up",
         {.salesCgst = 60, .salesSgst = 40, .itcIgst = 90},
         {60, 40, 0, 0, 100,   0, 0, 90, 0, 90,   50, 40, 0, 0, 90,   10, 0, 0, 0, 10,
          0, 0, 0, 0, 0,       0, 0,   10, -0.0, -0.0, -0.0, 10}},
        {"own-head credit first, then CGST and SGST credit left towards IGST",
         {.salesCgst = 10, .salesSgst = 10, .salesIgst = 100, .salesCess = 5, .itcCgst = 70, .itcSgst = 50, .itcIgst = 20,
          .itcCess = 8},
         {10, 10, 100, 5, 125,   70, 50, 20, 8, 148,   10, 10, 100, 5, 125,   0, 0, 0, 0, 0,
          0, 20, 0, 3, 23,       0, 0,   -0.0, -20, -0.0, -3, -23}},
        {"credit notes above sales give no output; own-head credit only",
         {.salesCgst = 30, .salesSgst = 30, .salesIgst = 10, .returnCgst = 5, .returnSgst = 5, .returnIgst = 25,
          .itcCgst = 40, .itcSgst = 10},
         {25, 25, 0, 0, 50,   40, 10, 0, 0, 50,   25, 10, 0, 0, 35,   0, 15, 0, 0, 15,
          15, 0, 0, 0, 15,    0, 0,   -15, 15, -0.0, -0.0, 15}},
        {"IGST credit left with only CGST owed",
         {.salesCgst = 30, .itcIgst = 50},
         {30, 0, 0, 0, 30,   0, 0, 50, 0, 50,   30, 0, 0, 0, 30,   0, 0, 0, 0, 0,
          0, 0, 20, 0, 20,   0, 0,   -0.0, -0.0, -20, -0.0, -20}},
        {"IGST credit left with only SGST owed",
         {.salesSgst = 30.55, .itcIgst = 10.1},
         {0, 30.55, 0, 0, 30.55,   0, 0, 10.1, 0, 10.1,   0, 10.1, 0, 0, 10.1,   0, 20.45, 0, 0, 20.45,
          0, 0, 0, 0, 0,           0, 0,   -0.0, 20.45, -0.0, -0.0, 20.45}},
        {"odd paisa of IGST credit splits with the extra paisa to SGST",
         {.salesCgst = 100, .salesSgst = 100, .itcIgst = 0.05},
         {100, 100, 0, 0, 200,   0, 0, 0.05, 0, 0.05,   0.03, 0.02, 0, 0, 0.05,   99.97, 99.98, 0, 0, 199.95,
          0, 0, 0, 0, 0,         0, 0,   99.97, 99.98, -0.0, -0.0, 199.95}},
        {"nothing at all", {}, {0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0, 0, 0, 0,
                                0, 0,  -0.0, -0.0, -0.0, -0.0, -0.0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto actual = figures(GstCalculationService::computeTaxLiabilityAndOffset(c.input));
        // Both sizes are asserted before the loop because operator[] does not check its index, and
        // a row with a figure too few would be read past its end.
        ASSERT_EQ(actual.size(), 32u);
        ASSERT_EQ(c.expected.size(), 32u);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i], c.expected[i]) << "figure " << i + 1;
            // -0.0 and 0.0 compare equal, so only the sign bit can tell the zeros in the net
            // positions apart. The number in the message counts from 1: figure 28 is netCgst.
            EXPECT_EQ(std::signbit(actual[i]), std::signbit(c.expected[i])) << "sign of figure " << i + 1;
        }
    }
}

// clang-format off
TEST(GstTaxLiabilityTest, SetOffOrderPerHead) {
    // IGST comes first here, unlike in the rows of the test above, which begin with CGST.
    struct Heads {
        double igst, cgst, sgst, cess;
    };
    // Credit pays its own head first. What is left of CGST credit and then of SGST credit goes to
    // IGST: with 100 owed, 70 of CGST credit is used up and 30 of the 50 SGST credit, leaving 20.
    // CGST credit never pays SGST, so one row keeps 10 of CGST credit while 30 of SGST is due in
    // cash. Spending CGST credit on IGST first would, in the first row, leave 100 of CGST to pay
    // in cash and 100 of SGST credit unused.
    struct Case {
        const char* name;
        GstTaxLiabilityInput input;
        Heads paid, cash, closing;
    };
    const Case cases[] = {
        {"CGST credit pays CGST, SGST credit pays IGST: nothing in cash",
         {.salesCgst = 100, .salesIgst = 100, .itcCgst = 100, .itcSgst = 100},
         {100, 100, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"CGST alone", {.salesCgst = 50, .itcCgst = 30}, {0, 30, 0, 0}, {0, 20, 0, 0}, {0, 0, 0, 0}},
        {"SGST alone", {.salesSgst = 40, .itcSgst = 60}, {0, 0, 40, 0}, {0, 0, 0, 0}, {0, 0, 20, 0}},
        {"IGST alone", {.salesIgst = 80, .itcIgst = 50}, {50, 0, 0, 0}, {30, 0, 0, 0}, {0, 0, 0, 0}},
        {"cess alone", {.salesCess = 12.5, .itcCess = 4.25}, {0, 0, 0, 4.25}, {0, 0, 0, 8.25}, {0, 0, 0, 0}},
        {"IGST output, only CGST credit", {.salesIgst = 100, .itcCgst = 60},
         {60, 0, 0, 0}, {40, 0, 0, 0}, {0, 0, 0, 0}},
        {"IGST output, only SGST credit", {.salesIgst = 100, .itcSgst = 130},
         {100, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 30, 0}},
        {"IGST output, both credits short", {.salesIgst = 100, .itcCgst = 30, .itcSgst = 50},
         {80, 0, 0, 0}, {20, 0, 0, 0}, {0, 0, 0, 0}},
        {"IGST output, CGST credit used before SGST credit", {.salesIgst = 100, .itcCgst = 70, .itcSgst = 50},
         {100, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 20, 0}},
        {"CGST and SGST outputs, only IGST credit, more than owed", {.salesCgst = 40, .salesSgst = 40, .itcIgst = 100},
         {0, 40, 40, 0}, {0, 0, 0, 0}, {20, 0, 0, 0}},
        {"CGST and SGST outputs, only IGST credit, less than owed", {.salesCgst = 40, .salesSgst = 40, .itcIgst = 50},
         {0, 25, 25, 0}, {0, 15, 15, 0}, {0, 0, 0, 0}},
        {"credits larger than some outputs, smaller than others",
         {.salesCgst = 50, .salesSgst = 50, .salesIgst = 30, .itcCgst = 80, .itcSgst = 20, .itcIgst = 10},
         {30, 50, 20, 0}, {0, 0, 30, 0}, {0, 10, 0, 0}},
        {"all credits smaller than outputs",
         {.salesCgst = 100, .salesSgst = 100, .salesIgst = 100, .itcCgst = 10, .itcSgst = 10, .itcIgst = 20},
         {20, 10, 10, 0}, {80, 90, 90, 0}, {0, 0, 0, 0}},
        {"paisa carried through CGST then SGST credit",
         {.salesCgst = 0.03, .salesIgst = 10.05, .itcCgst = 5.02, .itcSgst = 5.04},
         {10.03, 0.03, 0, 0}, {0.02, 0, 0, 0}, {0, 0, 0, 0}},
        {"zeros", {}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"credit with no output stays as credit", {.itcCgst = 5, .itcSgst = 6, .itcIgst = 7, .itcCess = 1},
         {0, 0, 0, 0}, {0, 0, 0, 0}, {7, 5, 6, 1}},
        {"cess is set off only by cess credit", {.salesCess = 10, .itcIgst = 100, .itcCess = 3},
         {0, 0, 0, 3}, {0, 0, 0, 7}, {100, 0, 0, 0}},
    };
    // clang-format on
    const auto expectHeads = [](const char* what, const Heads& actual, const Heads& expected) {
        EXPECT_EQ(actual.igst, expected.igst) << what << " IGST";
        EXPECT_EQ(actual.cgst, expected.cgst) << what << " CGST";
        EXPECT_EQ(actual.sgst, expected.sgst) << what << " SGST";
        EXPECT_EQ(actual.cess, expected.cess) << what << " cess";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = GstCalculationService::computeTaxLiabilityAndOffset(c.input);
        // The braces fill Heads by position, so the members must be listed with IGST first.
        expectHeads("paid via credit",
                    {s.paidViaItcIgst, s.paidViaItcCgst, s.paidViaItcSgst, s.paidViaItcCess}, c.paid);
        expectHeads("cash payable",
                    {s.cashPayableIgst, s.cashPayableCgst, s.cashPayableSgst, s.cashPayableCess}, c.cash);
        expectHeads("closing credit",
                    {s.closingItcIgst, s.closingItcCgst, s.closingItcSgst, s.closingItcCess}, c.closing);
        // Every rupee of output is paid either from credit or in cash, per head and in total.
        using R = GstCalculationService;
        // The sums are rounded before the exact comparison, since adding two rounded doubles can
        // miss the third by a last binary digit.
        EXPECT_EQ(R::round2(s.paidViaItcIgst + s.cashPayableIgst), s.outputIgst);
        EXPECT_EQ(R::round2(s.paidViaItcCgst + s.cashPayableCgst), s.outputCgst);
        EXPECT_EQ(R::round2(s.paidViaItcSgst + s.cashPayableSgst), s.outputSgst);
        EXPECT_EQ(R::round2(s.paidViaItcCess + s.cashPayableCess), s.outputCess);
        EXPECT_EQ(R::round2(s.totalPaidViaItc + s.totalCashPayable), s.totalOutputTax);
        // Credit used plus credit left is the credit there was.
        EXPECT_EQ(R::round2((s.totalPaidViaItc + s.totalClosingItc)), s.totalItc);
    }
}

TEST(GstTaxLiabilityTest, InputsAreRounded) {
    // Inputs with more than two decimals are rounded on entry, so the figures given back are whole
    // paise. Halves follow round2: 0.125 gives 0.13 and 2.675 gives 2.68, but 1.005 gives 1.0, as
    // its product with 100 is just under 100.5.
    const auto s = GstCalculationService::computeTaxLiabilityAndOffset({.salesCgst = 10.004,
                                                                        .salesIgst = 0.125,
                                                                        .itcCgst = 2.675,
                                                                        .itcTaxable = 1.005,
                                                                        .outwardTaxable = 99.995});
    EXPECT_EQ(s.outputCgst, 10.0);
    EXPECT_EQ(s.outputIgst, 0.13);
    EXPECT_EQ(s.itcCgst, 2.68);
    EXPECT_EQ(s.itcTaxableValue, 1.0);
    EXPECT_EQ(s.outwardTaxableValue, 100.0);
}

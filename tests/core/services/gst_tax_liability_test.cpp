#include "core/services/gst_calculation_service.h"

#include <gtest/gtest.h>

#include <cmath>

// clang-format off
namespace {
// The 32 figures in declaration order, so one table row states a whole outcome.
std::vector<double> figures(const GstTaxLiabilitySummary& s) {
    return {s.outputCgst,      s.outputSgst,      s.outputIgst,      s.outputCess,      s.totalOutputTax,
            s.itcCgst,         s.itcSgst,         s.itcIgst,         s.itcCess,         s.totalItc,
            s.paidViaItcCgst,  s.paidViaItcSgst,  s.paidViaItcIgst,  s.paidViaItcCess,  s.totalPaidViaItc,
            s.cashPayableCgst, s.cashPayableSgst, s.cashPayableIgst, s.cashPayableCess, s.totalCashPayable,
            s.closingItcCgst,  s.closingItcSgst,  s.closingItcIgst,  s.closingItcCess,  s.totalClosingItc,
            s.outwardTaxableValue, s.itcTaxableValue, s.netCgst, s.netSgst, s.netIgst, s.netCess, s.netTotal};
}
} // namespace

TEST(GstTaxLiabilityTest, SetOffScenarios) {
    struct Case {
        const char* name;
        GstTaxLiabilityInput input;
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
        {"IGST due taken from CGST then SGST credit",
         {.salesCgst = 10, .salesSgst = 10, .salesIgst = 100, .salesCess = 5, .itcCgst = 70, .itcSgst = 50, .itcIgst = 20,
          .itcCess = 8},
         {10, 10, 100, 5, 125,   70, 50, 20, 8, 148,   0, 10, 100, 5, 115,   10, 0, 0, 0, 10,
          0, 30, 0, 3, 33,       0, 0,   10, -30, -0.0, -3, 10}},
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
        ASSERT_EQ(actual.size(), 32u);
        ASSERT_EQ(c.expected.size(), 32u);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i], c.expected[i]) << "figure " << i + 1;
            EXPECT_EQ(std::signbit(actual[i]), std::signbit(c.expected[i])) << "sign of figure " << i + 1;
        }
    }
}

TEST(GstTaxLiabilityTest, InputsAreRounded) {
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

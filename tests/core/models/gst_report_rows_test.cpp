/*
 * Checks the figures behind the GST reports: the net count of issued documents, and the copying of
 * a computed tax set-off into GstSummaryData. The second test runs the real GstCalculationService
 * and compares its result with the copy field by field, so it depends on both the service and the
 * conversion.
 */
#include "core/models/b2c_sales_report_row.h"
#include "core/models/gst_document_summary_row.h"
#include "core/models/gst_summary_data.h"
#include "core/services/gst_calculation_service.h"

#include <gtest/gtest.h>

TEST(GstReportRowsTest, NetIssuedIsIssuedLessCancelled) {
    // 10 issued less 2 cancelled gives 8. The next check leaves the cancelled count out and
    // expects all 4, so that count must default to zero. The extra parentheses keep the commas in
    // the braces from splitting the macro's arguments.
    EXPECT_EQ((GstDocumentSummaryRow{.documentType = "TAX_INVOICE", .totalIssued = 10, .cancelledCount = 2}
                   .netIssued()),
              8);
    EXPECT_EQ((GstDocumentSummaryRow{.fromNumber = "-", .toNumber = "-", .totalIssued = 4}.netIssued()), 4);
    EXPECT_FALSE(B2cSalesReportRow{}.placeOfSupplyStateName.has_value());
}

TEST(GstReportRowsTest, SummaryDataCopiesTheSetOff) {
    // The ten inputs all differ, so an input figure copied into the wrong field shows up as a
    // mismatch. Designated initialisers must follow the order in which the fields are declared.
    const auto s = GstCalculationService::computeTaxLiabilityAndOffset({.salesCgst = 61,
                                                                        .salesSgst = 42,
                                                                        .salesIgst = 13,
                                                                        .salesCess = 4,
                                                                        .itcCgst = 5,
                                                                        .itcSgst = 6,
                                                                        .itcIgst = 20,
                                                                        .itcCess = 1,
                                                                        .itcTaxable = 300,
                                                                        .outwardTaxable = 900});
    const GstSummaryData d = GstSummaryData::fromTaxLiability(s);
    // Each pair sets a copied field beside its source. A field added to the summary needs a pair
    // here, or a forgotten copy goes unnoticed.
    const std::pair<double, double> pairs[] = {{d.outwardTaxableValue, s.outwardTaxableValue},
                                               {d.itcTaxableValue, s.itcTaxableValue},
                                               {d.outputCgst, s.outputCgst},
                                               {d.outputSgst, s.outputSgst},
                                               {d.outputIgst, s.outputIgst},
                                               {d.outputCess, s.outputCess},
                                               {d.totalOutputTax, s.totalOutputTax},
                                               {d.itcCgst, s.itcCgst},
                                               {d.itcSgst, s.itcSgst},
                                               {d.itcIgst, s.itcIgst},
                                               {d.itcCess, s.itcCess},
                                               {d.totalItc, s.totalItc},
                                               {d.paidViaItcCgst, s.paidViaItcCgst},
                                               {d.paidViaItcSgst, s.paidViaItcSgst},
                                               {d.paidViaItcIgst, s.paidViaItcIgst},
                                               {d.paidViaItcCess, s.paidViaItcCess},
                                               {d.totalPaidViaItc, s.totalPaidViaItc},
                                               {d.cashPayableCgst, s.cashPayableCgst},
                                               {d.cashPayableSgst, s.cashPayableSgst},
                                               {d.cashPayableIgst, s.cashPayableIgst},
                                               {d.cashPayableCess, s.cashPayableCess},
                                               {d.totalCashPayable, s.totalCashPayable},
                                               {d.closingItcCgst, s.closingItcCgst},
                                               {d.closingItcSgst, s.closingItcSgst},
                                               {d.closingItcIgst, s.closingItcIgst},
                                               {d.closingItcCess, s.closingItcCess},
                                               {d.totalClosingItc, s.totalClosingItc},
                                               {d.netTotal, s.netTotal}};
    // The index in the message is the zero-based place in the list above, so "field 6" means
    // totalOutputTax.
    for (std::size_t i = 0; i < std::size(pairs); ++i)
        EXPECT_EQ(pairs[i].first, pairs[i].second) << "field " << i;
    // Ties the copy to a known figure, since the pairs would also match if both sides were zero.
    // Output tax is 61 + 42 + 13 + 4 = 120 and credit is 5 + 6 + 20 + 1 = 32. The credit is used
    // up in full, which leaves 120 - 32 = 88 to pay in cash.
    EXPECT_EQ(d.totalCashPayable, 88);
}

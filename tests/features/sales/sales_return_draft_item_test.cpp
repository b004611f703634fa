/*
 * Checks how a draft return line works out its amounts from the sold line it holds and the
 * quantity coming back. The cases build a sold line with a small helper, wrap it in a draft and
 * compare the taxable value, the four taxes and their sum. No database takes part.
 */
#include "features/sales/data/sales_return_draft_item.h"

#include <gtest/gtest.h>

namespace {
// Fills in only the figures the share is worked out from, so a case stays readable as one row.
SaleItem soldLine(double quantity, double unitPrice, double taxable, double cgst, double sgst, double igst,
                  double cess) {
    SaleItem item;
    item.quantity = quantity;
    item.unitPrice = unitPrice;
    item.taxableValue = taxable;
    item.cgstAmount = cgst;
    item.sgstAmount = sgst;
    item.igstAmount = igst;
    item.cessAmount = cess;
    return item;
}
} // namespace

TEST(SalesReturnDraftItemTest, AmountsAreTheSoldLinesSharedByTheReturnedPartAndRoundedEach) {
    struct Case {
        const char* name;
        SaleItem sold;
        double quantity;
        double taxable, cgst, sgst, igst, cess, tax;
    };
    // Parts rounded apart still meet the whole here: 33.33 and 66.67 make the 100 sold, and 3 and
    // 6 make the 9 of CGST. The expected tax is the sum of the rounded taxes, as in 1.80 + 0.02 =
    // 1.82.
    const QList<Case> cases{
        {"a third", soldLine(3, 33.34, 100, 9, 9, 0, 0), 1, 33.33, 3, 3, 0, 0, 6},
        {"the other two thirds", soldLine(3, 33.34, 100, 9, 9, 0, 0), 2, 66.67, 6, 6, 0, 0, 12},
        // Each tax is shared and rounded on its own: a third of 0.05 cess is 0.02.
        {"inter-state with cess", soldLine(3, 10, 30, 0, 0, 5.4, 0.05), 1, 10, 0, 0, 1.8, 0.02, 1.82},
        {"everything", soldLine(2, 50, 100, 9, 9, 0, 1), 2, 100, 9, 9, 0, 1, 19},
        // Without a sold quantity there is nothing to share: the unit price times the units, no tax.
        {"no sold quantity", soldLine(0, 12.5, 100, 9, 9, 0, 0), 2, 25, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SalesReturnDraftItem item{c.sold, c.quantity, QStringLiteral("good")};
        EXPECT_DOUBLE_EQ(item.taxableValue(), c.taxable) << c.name;
        EXPECT_DOUBLE_EQ(item.cgstAmount(), c.cgst) << c.name;
        EXPECT_DOUBLE_EQ(item.sgstAmount(), c.sgst) << c.name;
        EXPECT_DOUBLE_EQ(item.igstAmount(), c.igst) << c.name;
        EXPECT_DOUBLE_EQ(item.cessAmount(), c.cess) << c.name;
        EXPECT_DOUBLE_EQ(item.taxAmount(), c.tax) << c.name;
    }
}

/*
 * Checks how the units to return are chosen for a sale and what is then handed over. Sales are
 * built in memory, with the units already returned given as a map from sale item id to quantity;
 * the selection then addresses its lines by their index in the sale. One test presses plus and
 * minus through a table of bounds, the other turns a few presses into a submission.
 */
#include "features/sales/presentation/providers/sales_return_selection.h"

#include <gtest/gtest.h>

namespace {
SaleItemWithProduct soldLine(const QString& id, double quantity) {
    SaleItemWithProduct line;
    line.item.id = id;
    line.item.quantity = quantity;
    line.productName = QStringLiteral("Product ") + id;
    return line;
}

SalesReturnSelection selectionOf(double sold, double returned) {
    SaleWithDetails sale;
    sale.items = {soldLine(QStringLiteral("L1"), sold)};
    return SalesReturnSelection(sale, {{QStringLiteral("L1"), returned}});
}
} // namespace

TEST(SalesReturnSelectionTest, StepsMoveByOneUnitOrTheFractionLeftAndStopAtTheBounds) {
    // For 2.5 sold and 1 returned, 1.5 is left: plus goes to 1, then by the remaining 0.5 to 1.5;
    // minus takes a whole unit down to 0.5, then stops at 0.
    struct Case {
        const char* name;
        double sold;
        double returned;
        double returnable;
        // The chosen units after each press of plus until it is disabled, then of minus.
        QList<double> up;
        QList<double> down;
    };
    const QList<Case> cases{
        {"whole units", 3, 0, 3, {1, 2, 3}, {2, 1, 0}},
        {"a fraction sold", 1.5, 0, 1.5, {1, 1.5}, {0.5, 0}},
        {"a fraction left", 2.5, 1, 1.5, {1, 1.5}, {0.5, 0}},
        {"less than one left", 3, 2.75, 0.25, {0.25}, {0}},
        {"fully returned", 2, 2, 0, {}, {}},
        {"returned beyond the sale", 2, 3, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SalesReturnSelection selection = selectionOf(c.sold, c.returned);
        EXPECT_DOUBLE_EQ(selection.returnable(0), c.returnable) << c.name;
        EXPECT_FALSE(selection.canDecrease(0)) << c.name;
        QList<double> up;
        // Pressing goes on until the selection itself refuses, so the recorded list pins both the
        // step sizes and the stopping point. The minus loop below starts from the top reached
        // here.
        while (selection.canIncrease(0)) {
            selection.increase(0);
            up.append(selection.chosen(0));
        }
        // Exact comparison holds because the table's quantities, such as 0.25 and 1.5, have exact
        // binary forms.
        EXPECT_EQ(up, c.up) << c.name;
        QList<double> down;
        while (selection.canDecrease(0)) {
            selection.decrease(0);
            down.append(selection.chosen(0));
        }
        EXPECT_EQ(down, c.down) << c.name;
        EXPECT_EQ(selection.hasAnyReturnable(), c.returnable > 0) << c.name;
    }
}

TEST(SalesReturnSelectionTest, SubmissionCarriesTheChosenLinesWithTheirConditionsOrSaysNothingWasChosen) {
    SaleWithDetails sale;
    sale.items = {soldLine(QStringLiteral("A"), 3), soldLine(QStringLiteral("B"), 2),
                  soldLine(QStringLiteral("C"), 1)};
    SalesReturnSelection selection(sale, {{QStringLiteral("B"), 0.5}});
    EXPECT_EQ(selection.alreadyReturned(1), 0.5);
    EXPECT_EQ(selection.condition(0), QStringLiteral("good"));

    const SalesReturnSelection::Submission none = selection.submission();
    EXPECT_TRUE(none.items.isEmpty());
    EXPECT_EQ(none.refusal, QStringLiteral("Please select at least 1 item quantity to return"));

    // B has 2 - 0.5 = 1.5 left, so two presses give 1 and then 1.5.
    selection.increase(1);
    selection.increase(1);
    selection.setCondition(1, QStringLiteral("damaged"));
    selection.increase(2);
    const SalesReturnSelection::Submission chosen = selection.submission();
    EXPECT_EQ(chosen.refusal, std::nullopt);
    // A was not pressed and is left out, so B comes first. The size is asserted because the lines
    // below index into the list.
    ASSERT_EQ(chosen.items.size(), 2);
    EXPECT_EQ(chosen.items[0].saleItem.id, QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(chosen.items[0].quantity, 1.5);
    EXPECT_EQ(chosen.items[0].condition, QStringLiteral("damaged"));
    EXPECT_EQ(chosen.items[1].saleItem.id, QStringLiteral("C"));
    EXPECT_EQ(chosen.items[1].condition, QStringLiteral("good"));
}

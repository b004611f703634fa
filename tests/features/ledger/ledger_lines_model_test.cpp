/*
 * Loads three ledger entries into the line model and checks what each role and column returns:
 * table text, tones, card text, tooltips, sort values and alignment. Two small helpers read every
 * cell through the model's own index and data calls, as a view would. The test then changes the
 * currency symbol and clears the entries, which separates the two ways the model reports a change:
 * a reset for a load, a dataChanged signal for a new symbol.
 */
#include "features/ledger/presentation/models/ledger_lines_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
QVariant cell(const LedgerLinesModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role);
}
// The tone travels as a variant under StateRole. A cell that returned nothing there would read as
// the enumerator with value zero, not as an error.
CellTone toneOf(const LedgerLinesModel& model, int row, int column) {
    return cell(model, row, column, TableModelBase::StateRole).value<CellTone>();
}
} // namespace

TEST(LedgerLinesModelTest, LinesReadByRoleWithTheSideAndSignOfEachAmount) {
    LedgerLinesModel model;
    // Built before the load, so that the tester follows the reset signals. In Fatal mode it ends
    // the run as soon as the model breaks the item model contract.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setEntries({
        LedgerEntry{"2026-03-14T10:30:00", "INV-1", "Customer Accounts", "Credit sale", 150, 0, 150},
        LedgerEntry{"2026-03-14", "JV-20260314-0001", "Cash Account", "Owner drawing", 0, 25, -25},
        LedgerEntry{"2026-03-14", "JV-2", "General Expenses", "Both sides", 40, 100, -60},
    });
    EXPECT_EQ(reset.count(), 1) << "a load is one reset";
    ASSERT_EQ(model.rowCount(), 3);
    const QStringList headers{"DATE",  "REFERENCE", "ACCOUNT",      "DESCRIPTION",
                              "DEBIT", "CREDIT",    "NET (DR - CR)"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), headers[c]);

    struct Expected {
        QString date, debit, credit, net, cardAmount;
        CellTone debitTone, creditTone, netTone;
    };
    // A zero side reads "-" and is muted. The third row has 40 debit and 100 credit, so its net is
    // 40 - 100 = -60 and takes the error tone, while a positive net stays plain.
    const Expected rows[] = {
        {"2026-03-14", "₹ 150.00", "-", "₹ 150.00", "+ ₹ 150.00", CellTone::success, CellTone::muted,
         CellTone::plain},
        {"2026-03-14", "-", "₹ 25.00", "₹ -25.00", "- ₹ 25.00", CellTone::muted, CellTone::error,
         CellTone::error},
        // Both sides: the card shows the debit only.
        {"2026-03-14", "₹ 40.00", "₹ 100.00", "₹ -60.00", "+ ₹ 40.00", CellTone::success, CellTone::error,
         CellTone::error},
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const Expected& e = rows[r];
        EXPECT_EQ(cell(model, r, LedgerLinesModel::date).toString(), e.date);
        EXPECT_EQ(cell(model, r, LedgerLinesModel::debit).toString(), e.debit);
        EXPECT_EQ(cell(model, r, LedgerLinesModel::credit).toString(), e.credit);
        EXPECT_EQ(cell(model, r, LedgerLinesModel::net).toString(), e.net);
        EXPECT_EQ(cell(model, r, LedgerLinesModel::cardAmount).toString(), e.cardAmount);
        EXPECT_EQ(toneOf(model, r, LedgerLinesModel::debit), e.debitTone);
        EXPECT_EQ(toneOf(model, r, LedgerLinesModel::credit), e.creditTone);
        EXPECT_EQ(toneOf(model, r, LedgerLinesModel::net), e.netTone);
    }
    // A date longer than ten characters is cut in the table and whole on the card and in the tooltip.
    EXPECT_EQ(cell(model, 0, LedgerLinesModel::date, Qt::ToolTipRole).toString(), "2026-03-14T10:30:00");
    // A date of exactly ten characters is already whole in its cell, so it has no tooltip.
    EXPECT_FALSE(cell(model, 1, LedgerLinesModel::date, Qt::ToolTipRole).isValid());
    EXPECT_EQ(cell(model, 0, LedgerLinesModel::cardLine).toString(),
              "Ref: INV-1 • Credit sale • 2026-03-14T10:30:00");
    EXPECT_EQ(cell(model, 1, LedgerLinesModel::reference).toString(), "JV-20260314-0001");
    // Sorting works on the number. The text "₹ -60.00" would be ordered character by character.
    EXPECT_DOUBLE_EQ(cell(model, 2, LedgerLinesModel::net, TableModelBase::SortRole).toDouble(), -60);
    EXPECT_EQ(cell(model, 0, LedgerLinesModel::net, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setCurrencySymbol("€");
    // One signal covers all the repainted amounts, and the rows stay in place, so a view keeps its
    // selection.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cell(model, 1, LedgerLinesModel::credit).toString(), "€ 25.00");
    model.setEntries({});
    EXPECT_EQ(model.rowCount(), 0);
}

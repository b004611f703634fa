/*
 * Checks what DuesTableModel gives a view for customer dues and for supplier dues, by reading it
 * through item roles as a view would. Each test picks a side when it builds the model, attaches a
 * model tester, loads a list and then reads cells by row, column and role. The side decides the
 * headers, the tone of the due amount and the wording of the party line. Later steps rely on the
 * rows loaded earlier in the same test.
 */
#include "features/dues/presentation/models/dues_table_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
// The amounts agree with each other: 1234.5 total less 234.5 paid leaves 1000 due. The name holds
// markup so that a model which escaped or stripped tags would fail the text checks.
CustomerDueItem customerDue(const QString& id, const QString& invoice, const std::optional<QString>& phone,
                            const QString& status) {
    CustomerDueItem item;
    item.sale_id = id;
    item.invoice_number = invoice;
    item.sale_date = "2026-03-14";
    item.customer_name = "Asha <b>Stores</b>";
    item.customer_phone = phone;
    item.total_amount = 1234.5;
    item.paid_amount = 234.5;
    item.due_amount = 1000;
    item.payment_status = status;
    return item;
}

QVariant cell(const DuesTableModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role);
}
// A cell without a tone would not fail here: value() on an invalid variant gives a
// default-constructed CellTone.
CellTone toneOf(const DuesTableModel& model, int row, int column) {
    return cell(model, row, column, TableModelBase::StateRole).value<CellTone>();
}
} // namespace

TEST(DuesTableModelTest, CustomerRowsReadByRole) {
    DuesTableModel model(DuesTableModel::Side::customer);
    // Attached before the load so that it also watches the reset. In Fatal mode a breach of the
    // model contract ends the run at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The rows cover a phone that is present, empty and absent, and a status in mixed case, in
    // lower case and unknown.
    model.setCustomerDues({customerDue("S1", "INV-1", "9800000000", "Partial"),
                           customerDue("S2", "INV-2", QString(""), "paid"),
                           customerDue("S3", "INV-3", std::nullopt, "weird")});
    EXPECT_EQ(reset.count(), 1) << "a load is one reset";
    // Must hold before going on, as the checks below read rows 0 to 2.
    ASSERT_EQ(model.rowCount(), 3);

    const QStringList headers{"Invoice #", "Date",        "Customer", "Total",
                              "Paid",      "Due Balance", "Status",   "Action"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), headers[c]);

    EXPECT_EQ(cell(model, 0, DuesTableModel::invoice).toString(), "INV-1");
    EXPECT_EQ(cell(model, 0, DuesTableModel::date).toString(), "2026-03-14");
    EXPECT_EQ(cell(model, 0, DuesTableModel::party).toString(), "Asha <b>Stores</b>");
    EXPECT_EQ(cell(model, 0, DuesTableModel::total).toString(), "₹ 1234.50")
        << "no grouping, a blank after the symbol";
    EXPECT_EQ(cell(model, 0, DuesTableModel::paid).toString(), "₹ 234.50");
    EXPECT_EQ(cell(model, 0, DuesTableModel::due).toString(), "₹ 1000.00");
    EXPECT_EQ(toneOf(model, 0, DuesTableModel::due), CellTone::error) << "a customer's due is red";
    // Sorting needs the number: as text, "₹ 1000.00" would come before "₹ 234.50".
    EXPECT_DOUBLE_EQ(cell(model, 0, DuesTableModel::due, TableModelBase::SortRole).toDouble(), 1000);
    EXPECT_EQ(cell(model, 2, DuesTableModel::invoice, TableModelBase::IdRole).toString(), "S3");
    EXPECT_EQ(model.rowOfId("S2"), 1);
    EXPECT_EQ(model.rowOfId("nope"), -1);
    EXPECT_EQ(cell(model, 0, DuesTableModel::total, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);

    // Status chips: the stored status lower-cased, anything unknown reads as unpaid.
    const QStringList labels{"PARTIAL", "PAID", "UNPAID"};
    const CellTone tones[] = {CellTone::warning, CellTone::success, CellTone::error};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(cell(model, r, DuesTableModel::status).toString(), labels[r]);
        EXPECT_EQ(toneOf(model, r, DuesTableModel::status), tones[r]);
    }
    // The phone only when there is one: the table's second line and the card's line.
    EXPECT_EQ(cell(model, 0, DuesTableModel::party, DuesTableModel::PhoneRole).toString(), "9800000000");
    // An empty phone counts as none, so both rows give an invalid variant rather than an empty
    // string.
    EXPECT_FALSE(cell(model, 1, DuesTableModel::party, DuesTableModel::PhoneRole).isValid());
    EXPECT_FALSE(cell(model, 2, DuesTableModel::party, DuesTableModel::PhoneRole).isValid());
    EXPECT_EQ(cell(model, 0, DuesTableModel::partyLine).toString(),
              "Customer: Asha <b>Stores</b> • Phone: 9800000000");
    EXPECT_EQ(cell(model, 1, DuesTableModel::partyLine).toString(), "Customer: Asha <b>Stores</b>");

    // Created after the load, so it counts only what the symbol change emits: one signal for all
    // the cells together.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setCurrencySymbol("$");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cell(model, 1, DuesTableModel::due).toString(), "$ 1000.00");
}

TEST(DuesTableModelTest, SupplierRowsNameTheirOwnColumns) {
    DuesTableModel model(DuesTableModel::Side::supplier);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // No supplier name is set, which is what brings up the "Unknown Supplier" fallback below.
    SupplierDueItem item;
    item.purchase_id = "P1";
    item.invoice_number = "PUR-1";
    item.purchase_date = "2026-03-10";
    item.due_amount = 99.995;
    model.setSupplierDues({item});
    EXPECT_EQ(model.headerData(DuesTableModel::invoice, Qt::Horizontal).toString(), "Purchase #");
    EXPECT_EQ(model.headerData(DuesTableModel::party, Qt::Horizontal).toString(), "Supplier");
    EXPECT_EQ(model.headerData(DuesTableModel::due, Qt::Horizontal).toString(), "Due to Vendor");
    EXPECT_EQ(cell(model, 0, DuesTableModel::party).toString(), "Unknown Supplier");
    EXPECT_EQ(cell(model, 0, DuesTableModel::partyLine).toString(), "Supplier: Unknown Supplier");
    EXPECT_EQ(toneOf(model, 0, DuesTableModel::due), CellTone::warning) << "what the shop owes is orange";
    EXPECT_EQ(cell(model, 0, DuesTableModel::invoice, TableModelBase::IdRole).toString(), "P1");
    // An empty list replaces the old rows rather than adding nothing to them.
    model.setSupplierDues({});
    EXPECT_EQ(model.rowCount(), 0);
}

/*
 * Checks the texts and roles the movement model hands to the table and to the cards, first alone
 * and then inside its state holder. The first test feeds five handmade movements straight into a
 * model, so it needs no database, and reads them back by row, column and role. The second lets a
 * provider fill its own model from the test database and follows it through an adjustment, a
 * search and a sign-out. The provider's reads are answered later, so that test waits for them
 * after each step that starts one, before it counts rows.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/inventory/data/stock_adjustment.h"
#include "features/inventory/presentation/models/inventory_movement_table_model.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"

#include <QAbstractItemModelTester>

namespace {
using Model = InventoryMovementTableModel;

// Puts the same product name, SKU and batch around each movement, so the expected texts differ by
// the movement alone.
InventoryMovementWithDetails listed(InventoryMovement movement,
                                    const QString& batch = QStringLiteral("B-1")) {
    return {std::move(movement), QStringLiteral("Rice 5kg"), QStringLiteral("RICE-5"), batch};
}

// An invalid QVariant turns into an empty string here, so a role that gives nothing compares equal
// to QString().
QString text(const Model& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role).toString();
}
} // namespace

// The checks go by row number, so the order of the list below matters: 0 adjustment, 1 damaged
// return, 2 sale, 3 transfer, 4 pulled row.
TEST(InventoryMovementTableModelTest, CellsAndCardTextsFollowTheMovementsKindTable) {
    Model model;
    // Attached before the rows are set, so that it watches the model change; in Fatal mode the
    // first broken model rule ends the program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMovements({
        // A manual adjustment without remarks.
        listed({.type = QStringLiteral("adjustment"),
                .referenceType = QStringLiteral("manual_adjustment"),
                .adjustmentDirection = QStringLiteral("out"),
                .quantity = 2.5,
                .date = QStringLiteral("2026-03-15")}),
        // A damaged return: inward although no stock came back.
        listed({.type = QStringLiteral("sales_return"),
                .referenceId = QStringLiteral("CN-20260315-0001"),
                .referenceType = QStringLiteral("sales_return"),
                .adjustmentDirection = QStringLiteral("in"),
                .condition = QStringLiteral("damaged"),
                .quantity = 1,
                .remarks = QStringLiteral("Credit Note CN-20260315-0001 (Condition: damaged)"),
                .date = QStringLiteral("2026-03-15")}),
        // A sale names its bill; a partner transfer only its kind, its id being no number a shop reads.
        listed({.type = QStringLiteral("sale"),
                .referenceId = QStringLiteral("INV-20260315-0007"),
                .referenceType = QStringLiteral("pos_sale"),
                .quantity = 1,
                .date = QStringLiteral("2026-03-15")}),
        listed({.type = QStringLiteral("transfer_out"),
                .referenceId = QStringLiteral("01HZX3J8Q0R2T6V9W1Y4A7C0E3"),
                .referenceType = QStringLiteral("partner_transfer"),
                .quantity = 4,
                .date = QStringLiteral("2026-03-15")}),
        // A pulled row with a longer date and neither reference nor remarks.
        listed(
            {.type = QStringLiteral("sale"), .quantity = 3, .date = QStringLiteral("2026-03-15T10:30:00")}),
    });
    // Asserted, because the checks below read rows 0 to 4 and would get nothing but empty texts
    // from missing ones.
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), Model::ColumnCount);

    // Direction "out" puts the minus before 2.5. With no reference id the reference is its kind
    // alone, and with no remarks the second line stays empty.
    EXPECT_EQ(text(model, 0, Model::TypeColumn), QStringLiteral("ADJUSTMENT"));
    EXPECT_EQ(text(model, 0, Model::QuantityColumn), QStringLiteral("-2.5"));
    EXPECT_EQ(text(model, 0, Model::RemarksColumn), QStringLiteral("Ref: Manual adjustment"));
    EXPECT_EQ(text(model, 0, Model::RemarksColumn, Model::SecondLineRole), QString());
    EXPECT_EQ(text(model, 0, Model::ProductColumn), QStringLiteral("Rice 5kg"));
    EXPECT_EQ(text(model, 0, Model::ProductColumn, Model::SecondLineRole), QStringLiteral("SKU: RICE-5"));
    EXPECT_FALSE(model.data(model.index(0, 0), Model::InwardRole).toBool());
    // A movement without a condition gets no chip for it, so this row has four chips and the
    // damaged return below has five.
    EXPECT_EQ(model.data(model.index(0, 0), Model::ChipsRole).toStringList(),
              (QStringList{"Batch: B-1", "Type: ADJUSTMENT", "Ref: Manual adjustment", "Date: 2026-03-15"}));
    EXPECT_EQ(text(model, 0, 0, Model::CardRemarksRole), QString());

    EXPECT_EQ(text(model, 1, Model::TypeColumn), QStringLiteral("SALES RETURN"));
    EXPECT_EQ(text(model, 1, Model::TypeColumn, Model::SecondLineRole), QStringLiteral("DAMAGED"));
    EXPECT_TRUE(model.data(model.index(1, 0), Model::InwardRole).toBool());
    EXPECT_TRUE(model.data(model.index(1, 0), Model::ScrappedRole).toBool());
    EXPECT_EQ(text(model, 1, Model::QuantityColumn), QStringLiteral("+1.0"));
    EXPECT_EQ(text(model, 1, Model::RemarksColumn), QStringLiteral("Ref: Sales return CN-20260315-0001"));
    EXPECT_EQ(text(model, 1, Model::RemarksColumn, Model::SecondLineRole),
              QStringLiteral("Credit Note CN-20260315-0001 (Condition: damaged)"));
    // The table's reference carries the credit note's number, while the chip names the kind alone;
    // the condition stands between reference and date.
    EXPECT_EQ(model.data(model.index(1, 0), Model::ChipsRole).toStringList(),
              (QStringList{"Batch: B-1", "Type: SALES RETURN", "Ref: Sales return", "Condition: DAMAGED",
                           "Date: 2026-03-15"}));
    EXPECT_EQ(text(model, 1, 0, Model::CardRemarksRole),
              QStringLiteral("Remarks: Credit Note CN-20260315-0001 (Condition: damaged)"));

    EXPECT_EQ(text(model, 2, Model::RemarksColumn), QStringLiteral("Ref: Sale INV-20260315-0007"));
    EXPECT_EQ(text(model, 3, Model::TypeColumn), QStringLiteral("TRANSFER OUT"));
    EXPECT_EQ(text(model, 3, Model::RemarksColumn), QStringLiteral("Ref: Partner transfer"));
    // Chips 1 and 2, the type and the reference; the batch and the date are checked on other rows.
    EXPECT_EQ(model.data(model.index(3, 0), Model::ChipsRole).toStringList().mid(1, 2),
              (QStringList{"Type: TRANSFER OUT", "Ref: Partner transfer"}));

    // The table cuts the date to its first 10 characters, the card shows it whole.
    EXPECT_EQ(text(model, 4, Model::DateColumn), QStringLiteral("2026-03-15"));
    EXPECT_EQ(model.data(model.index(4, 0), Model::ChipsRole).toStringList().last(),
              QStringLiteral("Date: 2026-03-15T10:30:00"));
    // The dash stands in when a row has neither a reference nor remarks to show.
    EXPECT_EQ(text(model, 4, Model::RemarksColumn), QStringLiteral("-"));
    // This row was given no direction and is still shown as outward: a sale of 3 reads -3.0.
    EXPECT_EQ(text(model, 4, Model::QuantityColumn), QStringLiteral("-3.0"));
    EXPECT_EQ(model.data(model.index(4, Model::QuantityColumn), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.headerData(Model::QuantityColumn, Qt::Horizontal).toString(),
              QStringLiteral("QTY CHANGE"));
}

// A suite name of its own, because GoogleTest does not let TEST and TEST_F share one, and the test
// below needs the platform fixture.
class InventoryModelProviderTest : public PlatformFixture {};

TEST_F(InventoryModelProviderTest, EveryLoadResetsTheStateHoldersModelAndASignOutEmptiesIt) {
    const Product product = CatalogueFixture::product(QStringLiteral("SKU-1"), 3);
    InventoryProvider provider;
    // Reads still pending after construction are taken in first, so that no late answer resets the
    // model during the checks below.
    ASSERT_TRUE(waitForDatabaseReads());
    // Stays on the provider's own model until the test ends, so the resets by the load, the search
    // and the sign-out all pass under it.
    QAbstractItemModelTester tester(provider.movementModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(provider.movementModel()->rowCount(), 0);
    ASSERT_TRUE(provider.submitAdjustment(
        {*product.id, *product.batches.first().id, QStringLiteral("in"), 2, QStringLiteral("Count")}));
    ASSERT_TRUE(waitForDatabaseReads());
    // The product's opening stock of 3 adds no row; the one row is the adjustment just submitted.
    ASSERT_EQ(provider.movementModel()->rowCount(), 1);
    EXPECT_EQ(text(*provider.movementModel(), 0, Model::QuantityColumn), QStringLiteral("+2.0"));
    // The adjustment was submitted without an id, so the one read here was given to it on the way
    // into the store.
    EXPECT_FALSE(text(*provider.movementModel(), 0, 0, Model::IdRole).isEmpty());

    // A search that matches nothing empties the list, and clearing it brings the row back: the
    // search narrows what is listed and leaves the stored movement alone.
    provider.setSearchQuery(QStringLiteral("nothing like it"));
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.movementModel()->rowCount(), 0);
    provider.setSearchQuery(QString());
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_EQ(provider.movementModel()->rowCount(), 1);
    // There is no wait after the sign-out, so the model must be empty by the time the announcement
    // returns.
    BusinessDataHub::instance().announceSignedOut();
    EXPECT_EQ(provider.movementModel()->rowCount(), 0);
}

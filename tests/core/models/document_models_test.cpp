/*
 * Checks how rows for sales, purchases, returns, their lines, stock movements and ledger entries
 * become models through fromMap. A missing or null column takes a fallback, which may be a fixed
 * value, another column or a computed total. A value of the wrong storage class must instead throw
 * RowTypeError with the column's name. The rows are built in place as RowMap values, so no
 * database is needed.
 */
#include "core/database/row_map.h"
#include "core/models/inventory_movement.h"
#include "core/models/ledger_entry.h"
#include "core/models/purchase.h"
#include "core/models/purchase_item.h"
#include "core/models/row_type_error.h"
#include "core/models/sale.h"
#include "core/models/sale_item.h"
#include "core/models/sales_return.h"
#include "core/models/sales_return_item.h"

#include <gtest/gtest.h>

#include <functional>

TEST(DocumentModelsTest, HeaderFallbacksBetweenColumns) {
    EXPECT_EQ(Sale::fromMap({{"base_amount", 80.0}}).taxableAmount, 80.0);
    // A null column counts as missing, so base_amount steps in, and its integer 80 is accepted for
    // a real amount.
    EXPECT_EQ(Sale::fromMap({{"taxable_amount", nullptr}, {"base_amount", qint64(80)}}).taxableAmount, 80.0);
    EXPECT_EQ(Sale::fromMap({{"taxable_amount", 90.5}, {"base_amount", 80.0}}).taxableAmount, 90.5);
    EXPECT_EQ(Purchase::fromMap({{"base_amount", 12.0}}).taxableAmount, 12.0);
    // A return falls back the other way round from a sale: base_amount is preferred and
    // taxable_amount fills in for it.
    EXPECT_EQ(SalesReturn::fromMap({{"taxable_amount", 70.0}}).baseAmount, 70.0);
    EXPECT_EQ(SalesReturn::fromMap({{"taxable_amount", 70.0}, {"base_amount", 60.0}}).baseAmount, 60.0);

    const Sale sale =
        Sale::fromMap({{"payment_method", nullptr}, {"supply_type", "inter_state"}, {"id", qint64(7)}});
    EXPECT_EQ(sale.paymentMethod, QStringLiteral("cash"));
    EXPECT_EQ(sale.supplyType, SupplyType::interState);
    EXPECT_EQ(sale.id, QStringLiteral("7"));
    EXPECT_EQ(sale.reverseCharge, 0);
    // Not every column has a fallback value; the currency symbol stays unset, so callers must
    // check it before use.
    EXPECT_FALSE(sale.currencySymbol);
    EXPECT_EQ(SalesReturn::fromMap({}).status, QStringLiteral("pending"));
    EXPECT_EQ(Purchase::fromMap({}).status, QStringLiteral("pending"));
    EXPECT_EQ(Purchase::fromMap({}).paymentMethod, QStringLiteral("cash"));
    EXPECT_EQ(SalesReturnItem::fromMap({}).condition, QStringLiteral("good"));
}

TEST(DocumentModelsTest, LineTotalsFallBackToTaxableValuePlusTax) {
    struct Case {
        const char* name;
        RowMap row;
        double taxableValue;
        double total;
    };
    // A non-null total_amount wins outright: 120 stays although 100 + 18 is 118. Otherwise the
    // total is taxable value plus tax, where a stored tax_amount beats the separate heads: 100 + 5
    // = 105, with the 18 of igst_amount ignored. Without tax_amount the heads are summed: 250 +
    // 12.5 + 1 = 263.5.
    const Case cases[] = {
        {"stored total", {{"subtotal", 100.0}, {"total_amount", 120.0}, {"tax_amount", 18.0}}, 100, 120},
        {"heads added",
         {{"total_amount", nullptr}, {"taxable_value", 100.0}, {"cgst_amount", 9.0}, {"sgst_amount", 9.0}},
         100,
         118},
        {"stored tax wins over heads",
         {{"taxable_value", 100.0}, {"tax_amount", 5.0}, {"igst_amount", 18.0}},
         100,
         105},
        {"subtotal stands in for taxable value",
         {{"subtotal", 250.0}, {"igst_amount", 12.5}, {"cess_amount", qint64(1)}},
         250,
         263.5},
        {"nothing", {}, 0, 0},
    };
    for (const auto& c : cases) {
        const SaleItem sold = SaleItem::fromMap(c.row);
        // EXPECT_EQ compares doubles exactly, which works because these amounts and their sums
        // have exact binary forms. New rows with values such as 0.1 may need a tolerance.
        EXPECT_EQ(sold.taxableValue, c.taxableValue) << c.name;
        EXPECT_EQ(sold.totalAmount, c.total) << c.name;
        // Sale and purchase lines must derive the same total from the same row.
        EXPECT_EQ(PurchaseItem::fromMap(c.row).totalAmount, c.total) << c.name;
    }
    const SaleItem line = SaleItem::fromMap({{"product_id", qint64(3)}, {"discount_type", "percentage"}});
    EXPECT_EQ(line.productId, QStringLiteral("3"));
    EXPECT_EQ(line.batchId, QString(""));
    EXPECT_EQ(line.discountType, DiscountType::percentage);
    EXPECT_EQ(line.taxCategory, TaxCategory::taxable);
}

TEST(DocumentModelsTest, MovementAndLedgerRows) {
    // Integers in reference_id and condition are turned into text, unlike a sale's document_type,
    // which the last test expects to be refused. The quantity keeps its sign.
    const InventoryMovement movement = InventoryMovement::fromMap({{"type", "SALE"},
                                                                   {"reference_id", qint64(12)},
                                                                   {"condition", qint64(1)},
                                                                   {"quantity", qint64(-2)},
                                                                   {"date", "2026-01-02"}});
    EXPECT_EQ(movement.type, QStringLiteral("SALE"));
    EXPECT_EQ(movement.referenceId, QStringLiteral("12"));
    EXPECT_EQ(movement.condition, QStringLiteral("1"));
    EXPECT_EQ(movement.quantity, -2.0);
    EXPECT_FALSE(movement.remarks);

    const LedgerEntry entry =
        LedgerEntry::fromMap({{"debit", nullptr}, {"credit", 50.0}, {"balance", qint64(999)}});
    EXPECT_EQ(entry.debit, 0);
    EXPECT_EQ(entry.credit, 50.0);
    // The balance is taken from the row, not worked out from debit and credit, which are 0 and 50
    // here.
    EXPECT_EQ(entry.balance, 999.0);
    EXPECT_EQ(entry.account, QString(""));
}

TEST(DocumentModelsTest, WrongStorageClassFailsTheWholeRead) {
    using Read = std::function<void(const RowMap&)>;
    // The lambdas stored in read discard the model they build, so one table can hold readers for
    // different model types.
    struct Case {
        const char* model;
        Read read;
        const char* column;
        SqlValue value;
    };
    const Read sale = [](const RowMap& r) { Sale::fromMap(r); };
    const Read saleItem = [](const RowMap& r) { SaleItem::fromMap(r); };
    const Read salesReturn = [](const RowMap& r) { SalesReturn::fromMap(r); };
    const Read returnItem = [](const RowMap& r) { SalesReturnItem::fromMap(r); };
    const Read purchase = [](const RowMap& r) { Purchase::fromMap(r); };
    const Read purchaseItem = [](const RowMap& r) { PurchaseItem::fromMap(r); };
    const Read movement = [](const RowMap& r) { InventoryMovement::fromMap(r); };
    const Read ledger = [](const RowMap& r) { LedgerEntry::fromMap(r); };
    // Text is refused for an amount even when it spells a number, and an integer is refused for
    // text columns such as status. An integer column does not take a real either: reverse_charge
    // fails on 0.0 although the value is whole.
    const Case cases[] = {
        {"sale", sale, "paid_amount", "12.5"}, // not kept, still checked
        {"sale", sale, "total_amount", "100"},
        {"sale", sale, "document_type", qint64(1)},
        {"sale", sale, "reverse_charge", 0.0},
        {"sale item", saleItem, "tax_amount", "18"}, // used only for the total
        {"sale item", saleItem, "hsn_code", qint64(1006)},
        {"sales return", salesReturn, "taxable_amount", "x"},
        {"sales return", salesReturn, "status", qint64(0)},
        {"return item", returnItem, "cost_price", "9"},
        {"purchase", purchase, "itc_eligibility", qint64(1)},
        {"purchase item", purchaseItem, "itc_cgst_amount", "4"},
        {"purchase item", purchaseItem, "taxable_value", "4"},
        {"movement", movement, "approved_at", "now"},
        {"movement", movement, "quantity", "2"},
        {"ledger", ledger, "debit", "10"},
        {"ledger", ledger, "currency_symbol", qint64(1)},
    };
    for (const auto& c : cases) {
        // Apart from a valid id, the row holds just the column under test, so no other value can
        // cause the error.
        RowMap row{{"id", "X"}};
        row.set(QString::fromLatin1(c.column), c.value);
        try {
            c.read(row);
            // Reached when the read returned normally. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << c.model << "." << c.column << " was accepted";
        } catch (const RowTypeError& e) {
            EXPECT_EQ(e.column(), QString::fromLatin1(c.column)) << c.model;
        }
    }
}

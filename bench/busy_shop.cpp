/*
 * Fills one large business file and builds a ready bill from it, for benchmarks that need a shop
 * with years of trade behind it. The first call to instance() runs the constructor, which opens
 * the file, writes all rows in one transaction and then reads the bill's products and batches
 * back. Later calls only make that file the open one again. Fixtures share the same rows, so what
 * one benchmark writes is there for the next.
 */
#include "busy_shop.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/models/product.h"
#include "core/models/product_batch.h"

#include <QDate>

// Pads the number to eight digits, so productId(42) is P00000042 and the ids sort as text in the
// order of their numbers.
QString BusyShop::productId(int i) {
    return QStringLiteral("P%1").arg(i, 8, 10, QLatin1Char('0'));
}

// A product and its only batch share the same number, so either id can be worked out from one
// index without a query.
QString BusyShop::batchId(int i) {
    return QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0'));
}

BusyShop& BusyShop::instance() {
    // The static is built once, on the first call. The use() after it matters on later calls, when
    // another fixture may have left its own file open.
    static BusyShop shop;
    shop.file.use();
    return shop;
}

// The file has to be in use before the database is asked for, or the rows would go into whichever
// file was open.
BusyShop::BusyShop() {
    file.use();
    SqlConnection& db = *AppDatabase::instance().database();
    // One transaction around several hundred thousand inserts, so SQLite commits once and not once
    // for each row.
    withTransaction(db, [&](SqlConnection& tx) {
        tx.execute(QStringLiteral("INSERT INTO gst_registrations (id, legal_name, state_code, state_name) "
                                  "VALUES ('R1', 'Seller', '27', 'Maharashtra')"));
        tx.execute(QStringLiteral("INSERT INTO customers (id, name, phone, state_code, state_name) "
                                  "VALUES (?, 'Asha Traders', '9800000000', '27', 'Maharashtra')"),
                   {customerId});
        // Products take the rates in turn, which puts 10,000 of the 50,000 at each rate.
        const double rates[] = {0, 5, 12, 18, 28};
        for (int i = 0; i < products; ++i) {
            tx.execute(QStringLiteral("INSERT INTO products (id, name, sku, hsn_code, gst_rate, cess_rate, "
                                      "created_at, updated_at) VALUES (?, ?, ?, '0902', ?, 0, 0, 0)"),
                       {productId(i), QStringLiteral("Product %1").arg(i), QStringLiteral("SKU%1").arg(i),
                        rates[i % 5]});
            // The selling price is always 5 above the cost: product 95 costs 15 and sells at 20. A
            // stock of 1e9 stays far from zero however often a benchmark sells from the batch.
            tx.execute(
                QStringLiteral("INSERT INTO product_batches (id, product_id, batch_number, cost_price, "
                               "selling_price, opening_stock, current_stock, created_at, updated_at) "
                               "VALUES (?, ?, 'B1', ?, ?, 1e9, 1e9, 0, 0)"),
                {batchId(i), productId(i), 10.0 + i % 90, 15.0 + i % 90});
        }
        // 500 sales a day fill 200 days, from 1 January to 18 July 2024. Sale 501 falls on 2
        // January as INV-20240102-0002, because the counter starts again at 1 each day.
        for (int i = 0; i < earlierSales; ++i) {
            const QString day = QDate(2024, 1, 1).addDays(i / 500).toString(QStringLiteral("yyyyMMdd"));
            const QString number =
                QStringLiteral("INV-%1-%2").arg(day).arg(i % 500 + 1, 4, 10, QLatin1Char('0'));
            const QString saleId = QStringLiteral("S%1").arg(i, 9, 10, QLatin1Char('0'));
            tx.execute(
                QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, taxable_amount, "
                               "total_amount, base_amount, tax_amount, status, created_at, updated_at) "
                               "VALUES (?, ?, ?, 100, 118, 100, 18, 'completed', 0, 0)"),
                {saleId, number, day});
            // With twice as many sales as products, the modulo gives every product exactly two
            // earlier sales.
            tx.execute(
                QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, batch_id, quantity, "
                               "unit_price, subtotal) VALUES (?, ?, ?, ?, 1, 100, 100)"),
                {QStringLiteral("I%1").arg(i), saleId, productId(i % products), batchId(i % products)});
            tx.execute(QStringLiteral("INSERT INTO gst_documents (id, document_type, document_number, "
                                      "document_date, financial_year, source_table, source_id) "
                                      "VALUES (?, 'TAX_INVOICE', ?, ?, '2024-25', 'sales', ?)"),
                       {QStringLiteral("D%1").arg(i), number, day, saleId});
        }
        // Derives one movement from each sale line, so product, batch and date agree with the
        // sale. The sale's rowid stands in for the timestamps and gives the movements an order.
        tx.execute(QStringLiteral(
            "INSERT INTO inventory_movements (id, product_id, batch_id, type, reference_id, reference_type, "
            "approval_status, quantity, date, created_at, updated_at) SELECT 'M' || i.id, i.product_id, "
            "i.batch_id, 'sale', i.sale_id, 'sale', 'approved', 1, s.sale_date, s.rowid, s.rowid "
            "FROM sale_items i JOIN sales s ON s.id = i.sale_id"));
        // Three lines a sale over four accounts, newest last.
        tx.execute(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO ledger_entries (id, date, reference, account, description, debit, credit, "
                "balance, currency_code, currency_symbol, reference_type, reference_id, created_at, "
                "updated_at) SELECT printf('L%09d', i), date('2024-01-01', '+' || (i / 1500) || ' days'), "
                "'INV-' || (i / 3), CASE i % 4 WHEN 0 THEN 'Cash Account' WHEN 1 THEN 'Customer Accounts' "
                "WHEN 2 THEN 'Bank Account' ELSE 'Sales Account' END, 'Sale invoice INV-' || (i / 3), "
                "CASE WHEN i % 2 = 0 THEN 118 ELSE 0 END, CASE WHEN i % 2 = 1 THEN 118 ELSE 0 END, 0, "
                "'INR', '₹', 'sale', NULL, 1700000000000 + i * 1000, 1700000000000 + i * 1000 FROM n")
                .arg(ledgerLines));
    });
    // Takes every 5000th product, 0 to 45000, so the bill's rows lie far apart in the tables.
    // first() relies on those ids having been written above.
    for (int i = 0; i < billLines; ++i) {
        const int index = i * (products / billLines);
        const Product product = Product::fromMap(
            db.query(QStringLiteral("SELECT * FROM products WHERE id = ?"), {productId(index)}).first());
        const ProductBatch batch = ProductBatch::fromMap(
            db.query(QStringLiteral("SELECT * FROM product_batches WHERE id = ?"), {batchId(index)}).first());
        // The last value runs 1, 2, 3 and starts again, so the lines are not all alike.
        bill.append(PosCartItem{product.copyWith({batch}), batch, 1 + i % 3});
    }
}

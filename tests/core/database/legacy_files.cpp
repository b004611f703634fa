/*
 * Writes SQLite files in the form earlier releases left them, as input for tests. Versions 1 and 3
 * are built from literal CREATE TABLE scripts, while 5 and 8 start from the schema the program
 * creates and have later parts removed. Both ways end in write(), which adds the rows, then the
 * caller's extra SQL, and stamps user_version last. For 5 and 8 the schema step must run first,
 * because their row script creates no tables. For 1 and 3 the target must not hold the tables yet,
 * since the scripts have no IF NOT EXISTS.
 */
#include "legacy_files.h"

#include "core/database/schema_bootstrapper.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The first release: integer ids, no soft delete on most tables, no GST columns, no godowns, stock
// still kept on the product, and a SKU that was not yet required.
const char* const kVersion1Tables = R"(
CREATE TABLE units (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, abbreviation TEXT NOT NULL,
  created_at INTEGER, updated_at INTEGER);
CREATE TABLE categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, description TEXT,
  created_at INTEGER, updated_at INTEGER);
CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, phone TEXT NOT NULL,
  email TEXT, address TEXT, created_at INTEGER, updated_at INTEGER);
CREATE TABLE suppliers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, contact_person TEXT,
  phone TEXT NOT NULL, address TEXT, email TEXT, created_at INTEGER, updated_at INTEGER);
CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, sku TEXT UNIQUE,
  category TEXT, stock REAL NOT NULL DEFAULT 0, created_at INTEGER, updated_at INTEGER);
CREATE TABLE product_batches (id INTEGER PRIMARY KEY AUTOINCREMENT, product_id INTEGER NOT NULL,
  batch_number TEXT NOT NULL, expiry_date TEXT, cost_price REAL NOT NULL DEFAULT 0,
  selling_price REAL NOT NULL DEFAULT 0, current_stock REAL NOT NULL DEFAULT 0, created_at INTEGER,
  updated_at INTEGER, deleted_at INTEGER, FOREIGN KEY (product_id) REFERENCES products(id));
CREATE TABLE purchases (id INTEGER PRIMARY KEY AUTOINCREMENT, supplier_id INTEGER NOT NULL,
  invoice_number TEXT NOT NULL UNIQUE, purchase_date TEXT NOT NULL, total_amount REAL NOT NULL,
  base_amount REAL NOT NULL, tax_amount REAL NOT NULL, payment_method TEXT NOT NULL DEFAULT 'cash',
  status TEXT NOT NULL DEFAULT 'pending', user_id INTEGER, created_at INTEGER, updated_at INTEGER,
  FOREIGN KEY (supplier_id) REFERENCES suppliers(id));
CREATE TABLE purchase_items (id INTEGER PRIMARY KEY AUTOINCREMENT, purchase_id INTEGER NOT NULL,
  product_id INTEGER NOT NULL, batch_id INTEGER, quantity REAL NOT NULL, unit_price REAL NOT NULL,
  subtotal REAL NOT NULL, created_at INTEGER, updated_at INTEGER, deleted_at INTEGER,
  FOREIGN KEY (purchase_id) REFERENCES purchases(id), FOREIGN KEY (product_id) REFERENCES products(id));
CREATE TABLE sales (id INTEGER PRIMARY KEY AUTOINCREMENT, customer_id INTEGER, invoice_number TEXT NOT NULL UNIQUE,
  sale_date TEXT NOT NULL, total_amount REAL NOT NULL, base_amount REAL NOT NULL, tax_amount REAL NOT NULL,
  payment_method TEXT NOT NULL DEFAULT 'cash', status TEXT NOT NULL DEFAULT 'pending', user_id INTEGER,
  created_at INTEGER, updated_at INTEGER);
CREATE TABLE sale_items (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id INTEGER NOT NULL, product_id INTEGER NOT NULL,
  batch_id INTEGER, quantity REAL NOT NULL, unit_price REAL NOT NULL, subtotal REAL NOT NULL,
  created_at INTEGER, updated_at INTEGER, deleted_at INTEGER);
CREATE TABLE sales_returns (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id INTEGER NOT NULL,
  return_number TEXT NOT NULL UNIQUE, return_date TEXT NOT NULL, total_amount REAL NOT NULL,
  base_amount REAL NOT NULL, tax_amount REAL NOT NULL, status TEXT NOT NULL DEFAULT 'pending', user_id INTEGER,
  remarks TEXT, created_at INTEGER, updated_at INTEGER, deleted_at INTEGER);
CREATE TABLE sales_return_items (id INTEGER PRIMARY KEY AUTOINCREMENT, sales_return_id INTEGER NOT NULL,
  sale_item_id INTEGER NOT NULL, product_id INTEGER NOT NULL, batch_id INTEGER, quantity REAL NOT NULL,
  unit_price REAL NOT NULL, subtotal REAL NOT NULL, condition TEXT NOT NULL DEFAULT 'good',
  created_at INTEGER, updated_at INTEGER, deleted_at INTEGER);
CREATE TABLE ledger_entries (id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT NOT NULL, reference TEXT NOT NULL,
  account TEXT NOT NULL, description TEXT NOT NULL, debit REAL NOT NULL DEFAULT 0, credit REAL NOT NULL DEFAULT 0,
  balance REAL NOT NULL DEFAULT 0, reference_type TEXT, reference_id INTEGER, created_at INTEGER,
  updated_at INTEGER, deleted_at INTEGER);
CREATE TABLE inventory_movements (id INTEGER PRIMARY KEY AUTOINCREMENT, product_id INTEGER NOT NULL,
  batch_id INTEGER, type TEXT NOT NULL, reference_id INTEGER, reference_type TEXT, quantity REAL NOT NULL,
  remarks TEXT, date TEXT NOT NULL, user_id INTEGER, created_at INTEGER, updated_at INTEGER);
)";

// One small trade whose figures agree: 50 bought at 80 make 4000, 10 sold at 100 make 1000, and
// the 40 left stand both in products.stock and in the batch's current_stock. The inserts name no
// columns, so values go by position and their count must match kVersion1Tables; a column added
// there needs a value here. Parents come before children, so the order also holds with foreign
// keys enforced. No sales return is written, which leaves those two tables empty.
const char* const kVersion1Rows = R"(
INSERT INTO units VALUES (1, 'Piece', 'pc', 1000, 1000);
INSERT INTO categories VALUES (1, 'Beverages', NULL, 1000, 1000);
INSERT INTO customers VALUES (1, 'Asha', '9800000001', NULL, NULL, 1000, 1000);
INSERT INTO suppliers VALUES (1, 'Hill Traders', NULL, '9800000002', NULL, NULL, 1000, 1000);
INSERT INTO products VALUES (1, 'Green Tea', 'TEA-1', 'Beverages', 40, 1000, 1000);
INSERT INTO product_batches VALUES (1, 1, 'B-1', NULL, 80, 100, 40, 1000, 1000, NULL);
INSERT INTO purchases VALUES (1, 1, 'PUR-1', '2024-04-02', 4000, 4000, 0, 'credit', 'completed', 2, 1000, 1000);
INSERT INTO purchase_items VALUES (1, 1, 1, 1, 50, 80, 4000, 1000, 1000, NULL);
INSERT INTO sales VALUES (1, 1, 'INV-1', '2024-04-03', 1000, 1000, 0, 'cash', 'completed', 2, 1000, 1000);
INSERT INTO sale_items VALUES (1, 1, 1, 1, 10, 100, 1000, 1000, 1000, NULL);
INSERT INTO ledger_entries VALUES (1, '2024-04-03', 'INV-1', 'Sales', 'Sale INV-1', 0, 1000, 0, 'sale', 1,
  1000, 1000, NULL);
INSERT INTO inventory_movements VALUES (1, 1, 1, 'sale', 1, 'sale', -10, NULL, '2024-04-03', 2, 1000, 1000);
)";

// The release before text ids: the soft-delete and GST columns are in, the four GST tables (already
// keyed by text) exist, and godowns have appeared.
const char* const kVersion3Tables = R"(
CREATE TABLE units (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, abbreviation TEXT NOT NULL,
  created_at INTEGER, updated_at INTEGER);
CREATE TABLE categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, description TEXT,
  created_at INTEGER, updated_at INTEGER);
CREATE TABLE godowns (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, code TEXT UNIQUE,
  created_at INTEGER, updated_at INTEGER);
CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, phone TEXT NOT NULL,
  email TEXT, address TEXT, created_at INTEGER, updated_at INTEGER, deleted_at INTEGER, gstin TEXT,
  gst_registration_type TEXT DEFAULT 'UNREGISTERED', state_code TEXT, state_name TEXT, pincode TEXT);
CREATE TABLE suppliers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, contact_person TEXT,
  phone TEXT NOT NULL, address TEXT, email TEXT, created_at INTEGER, updated_at INTEGER, deleted_at INTEGER,
  gstin TEXT, registration_type TEXT DEFAULT 'REGULAR', state_code TEXT, state_name TEXT, pincode TEXT);
CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, sku TEXT UNIQUE,
  category TEXT, stock REAL NOT NULL DEFAULT 0, created_at INTEGER, updated_at INTEGER,
  unit TEXT DEFAULT 'Piece', deleted_at INTEGER, hsn_code TEXT, gst_rate REAL NOT NULL DEFAULT 0);
CREATE TABLE product_batches (id INTEGER PRIMARY KEY AUTOINCREMENT, product_id INTEGER NOT NULL,
  godown_id INTEGER, batch_number TEXT NOT NULL, expiry_date TEXT, cost_price REAL NOT NULL DEFAULT 0,
  selling_price REAL NOT NULL DEFAULT 0, current_stock REAL NOT NULL DEFAULT 0, created_at INTEGER,
  updated_at INTEGER, deleted_at INTEGER, FOREIGN KEY (product_id) REFERENCES products(id));
CREATE TABLE purchases (id INTEGER PRIMARY KEY AUTOINCREMENT, supplier_id INTEGER NOT NULL,
  invoice_number TEXT NOT NULL UNIQUE, purchase_date TEXT NOT NULL, total_amount REAL NOT NULL,
  base_amount REAL NOT NULL, tax_amount REAL NOT NULL, payment_method TEXT NOT NULL DEFAULT 'cash',
  status TEXT NOT NULL DEFAULT 'pending', user_id INTEGER, created_at INTEGER, updated_at INTEGER,
  deleted_at INTEGER, gst_registration_id INTEGER, supplier_gstin TEXT,
  supply_type TEXT NOT NULL DEFAULT 'INTRA_STATE', FOREIGN KEY (supplier_id) REFERENCES suppliers(id));
CREATE TABLE purchase_items (id INTEGER PRIMARY KEY AUTOINCREMENT, purchase_id INTEGER NOT NULL,
  product_id INTEGER NOT NULL, batch_id INTEGER, quantity REAL NOT NULL, unit_price REAL NOT NULL,
  subtotal REAL NOT NULL, created_at INTEGER, updated_at INTEGER, deleted_at INTEGER, hsn_code TEXT,
  gst_rate REAL NOT NULL DEFAULT 0);
CREATE TABLE sales (id INTEGER PRIMARY KEY AUTOINCREMENT, customer_id INTEGER, invoice_number TEXT NOT NULL UNIQUE,
  sale_date TEXT NOT NULL, total_amount REAL NOT NULL, base_amount REAL NOT NULL, tax_amount REAL NOT NULL,
  payment_method TEXT NOT NULL DEFAULT 'cash', status TEXT NOT NULL DEFAULT 'pending', user_id INTEGER,
  created_at INTEGER, updated_at INTEGER, deleted_at INTEGER, gst_registration_id INTEGER,
  customer_gstin TEXT, taxable_amount REAL NOT NULL DEFAULT 0);
CREATE TABLE sale_items (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id INTEGER NOT NULL, product_id INTEGER NOT NULL,
  batch_id INTEGER, quantity REAL NOT NULL, unit_price REAL NOT NULL, subtotal REAL NOT NULL,
  created_at INTEGER, updated_at INTEGER, deleted_at INTEGER, hsn_code TEXT, gst_rate REAL NOT NULL DEFAULT 0);
CREATE TABLE sales_returns (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id INTEGER NOT NULL,
  return_number TEXT NOT NULL UNIQUE, return_date TEXT NOT NULL, total_amount REAL NOT NULL,
  base_amount REAL NOT NULL, tax_amount REAL NOT NULL, status TEXT NOT NULL DEFAULT 'pending', user_id INTEGER,
  remarks TEXT, created_at INTEGER, updated_at INTEGER, deleted_at INTEGER,
  document_type TEXT NOT NULL DEFAULT 'CREDIT_NOTE', credit_note_number TEXT, original_sale_id INTEGER);
CREATE TABLE sales_return_items (id INTEGER PRIMARY KEY AUTOINCREMENT, sales_return_id INTEGER NOT NULL,
  sale_item_id INTEGER NOT NULL, product_id INTEGER NOT NULL, batch_id INTEGER, quantity REAL NOT NULL,
  unit_price REAL NOT NULL, subtotal REAL NOT NULL, condition TEXT NOT NULL DEFAULT 'good',
  created_at INTEGER, updated_at INTEGER, deleted_at INTEGER, hsn_code TEXT);
CREATE TABLE ledger_entries (id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT NOT NULL, reference TEXT NOT NULL,
  account TEXT NOT NULL, description TEXT NOT NULL, debit REAL NOT NULL DEFAULT 0, credit REAL NOT NULL DEFAULT 0,
  balance REAL NOT NULL DEFAULT 0, reference_type TEXT, reference_id INTEGER, created_at INTEGER,
  updated_at INTEGER, deleted_at INTEGER);
CREATE TABLE inventory_movements (id INTEGER PRIMARY KEY AUTOINCREMENT, product_id INTEGER NOT NULL,
  batch_id INTEGER, type TEXT NOT NULL, reference_id INTEGER, reference_type TEXT, quantity REAL NOT NULL,
  remarks TEXT, date TEXT NOT NULL, user_id INTEGER, approved_by INTEGER, created_at INTEGER, updated_at INTEGER,
  deleted_at INTEGER);
CREATE TABLE gst_registrations (id TEXT PRIMARY KEY, legal_name TEXT NOT NULL, gstin TEXT,
  state_code TEXT NOT NULL, state_name TEXT NOT NULL, is_active INTEGER NOT NULL DEFAULT 1,
  created_at INTEGER, updated_at INTEGER, deleted_at INTEGER);
CREATE TABLE gst_tax_rates (id TEXT PRIMARY KEY, rate REAL NOT NULL, cgst_rate REAL NOT NULL,
  sgst_rate REAL NOT NULL, igst_rate REAL NOT NULL, cess_rate REAL NOT NULL DEFAULT 0, description TEXT,
  is_active INTEGER NOT NULL DEFAULT 1, created_at INTEGER, updated_at INTEGER);
CREATE TABLE gst_documents (id TEXT PRIMARY KEY, gst_registration_id TEXT, document_type TEXT NOT NULL,
  document_number TEXT NOT NULL UNIQUE, document_date TEXT NOT NULL, financial_year TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'ACTIVE', source_table TEXT NOT NULL, source_id TEXT NOT NULL,
  created_at INTEGER, updated_at INTEGER);
CREATE TABLE gst_adjustments (id TEXT PRIMARY KEY, gst_registration_id TEXT, adjustment_date TEXT NOT NULL,
  financial_year TEXT NOT NULL, tax_period TEXT NOT NULL, adjustment_type TEXT NOT NULL,
  reference_type TEXT, reference_id TEXT, created_by TEXT, created_at INTEGER, updated_at INTEGER);
)";

// Rows that exercise every kind of reference the re-keying rewrites. Keys that survive the re-keying
// (SKU, invoice and batch numbers, ledger references, descriptions) let the tests find them again.
const char* const kVersion3Rows = R"(
INSERT INTO units VALUES (1, 'Piece', 'pc', 1000, 1000);
INSERT INTO categories VALUES (1, 'Beverages', NULL, 1000, 1000);
INSERT INTO godowns VALUES (2, 'Back room', 'G2', 1000, 1000);
INSERT INTO gst_registrations VALUES ('01hq3zk5b1mnvxw3y8c2d4e6fg', 'Tea House', '27ABCDE1234F1Z5', '27', 'Maharashtra',
  1, 1000, 1000, NULL);
INSERT INTO gst_tax_rates VALUES ('01HQ3ZK5B1MNVXW3Y8C2D4E6R0', 18, 9, 9, 18, 0, 'Standard', 1, 1000, 1000);
INSERT INTO customers (id, name, phone) VALUES (3, 'Asha', '9800000001');
INSERT INTO suppliers (id, name, phone) VALUES (2, 'Hill Traders', '9800000002');
INSERT INTO products (id, name, sku, category, stock, unit, hsn_code, gst_rate)
  VALUES (5, 'Green Tea', 'TEA-5', 'Beverages', 40, 'Box', '0902', 5);
INSERT INTO products (id, name, sku, stock) VALUES (6, 'Black Tea', 'TEA-6', 0);
INSERT INTO product_batches (id, product_id, godown_id, batch_number, cost_price, selling_price, current_stock)
  VALUES (7, 5, 2, 'B-7', 80, 100, 40);
INSERT INTO product_batches (id, product_id, godown_id, batch_number) VALUES (8, 6, 0, 'B-8');
INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, total_amount, base_amount, tax_amount,
  gst_registration_id, user_id) VALUES (4, 2, 'PUR-4', '2024-04-02', 4000, 4000, 0, '01hq3zk5b1mnvxw3y8c2d4e6fg', 9);
INSERT INTO purchase_items (id, purchase_id, product_id, batch_id, quantity, unit_price, subtotal)
  VALUES (1, 4, 5, NULL, 50, 80, 4000);
INSERT INTO sales (id, customer_id, invoice_number, sale_date, total_amount, base_amount, tax_amount,
  gst_registration_id, user_id) VALUES (12, 3, 'INV-12', '2024-04-03', 1000, 1000, 0, '01hq3zk5b1mnvxw3y8c2d4e6fg', 9);
INSERT INTO sales (id, customer_id, invoice_number, sale_date, total_amount, base_amount, tax_amount)
  VALUES (13, NULL, 'INV-13', '2024-04-03', 10, 10, 0);
INSERT INTO sales (id, customer_id, invoice_number, sale_date, total_amount, base_amount, tax_amount)
  VALUES (14, 0, 'INV-14', '2024-04-03', 10, 10, 0);
INSERT INTO sales (id, customer_id, invoice_number, sale_date, total_amount, base_amount, tax_amount)
  VALUES (15, '', 'INV-15', '2024-04-03', 10, 10, 0);
INSERT INTO sale_items (id, sale_id, product_id, batch_id, quantity, unit_price, subtotal)
  VALUES (21, 12, 5, 7, 10, 100, 1000);
INSERT INTO sales_returns (id, sale_id, return_number, return_date, total_amount, base_amount, tax_amount,
  original_sale_id, user_id) VALUES (31, 12, 'CN-31', '2024-04-05', 100, 100, 0, NULL, 9);
INSERT INTO sales_returns (id, sale_id, return_number, return_date, total_amount, base_amount, tax_amount,
  original_sale_id) VALUES (32, 12, 'CN-32', '2024-04-05', 100, 100, 0, 13);
INSERT INTO sales_return_items (id, sales_return_id, sale_item_id, product_id, batch_id, quantity, unit_price,
  subtotal) VALUES (41, 31, 21, 5, 7, 1, 100, 100);
INSERT INTO ledger_entries (id, date, reference, account, description, reference_type, reference_id)
  VALUES (51, '2024-04-03', 'L-POS', 'Sales', 'x', 'POS_SALE', 12),
         (52, '2024-04-03', 'L-ADJ', 'Stock', 'x', 'adjustment', 12),
         (53, '2024-04-03', 'L-PUR', 'Purchases', 'x', 'purchase', 4),
         (54, '2024-04-03', 'L-GONE', 'Sales', 'x', 'sale', 99),
         (55, '2024-04-03', 'L-RET', 'Returns', 'x', 'sale_return', 31),
         (56, '2024-04-03', 'L-NONE', 'Cash', 'x', NULL, 12);
INSERT INTO inventory_movements (id, product_id, batch_id, type, reference_id, reference_type, quantity, remarks,
  date, user_id, approved_by) VALUES (61, 5, 7, 'sale', 12, 'sale', -10, 'M-SALE', '2024-04-03', 9, 4),
                                     (62, 6, NULL, 'adjustment', 3, 'Manual', 2, 'M-ADJ', '2024-04-03', NULL, NULL);
INSERT INTO gst_documents (id, gst_registration_id, document_type, document_number, document_date, financial_year,
  source_table, source_id) VALUES
  ('01HQ3ZK5B1MNVXW3Y8C2D4E6D1', '01hq3zk5b1mnvxw3y8c2d4e6fg', 'TAX_INVOICE', 'D-SALE', '2024-04-03', '2024-25',
   'sales', '12'),
  ('01HQ3ZK5B1MNVXW3Y8C2D4E6D2', NULL, 'TAX_INVOICE', 'D-CAPS', '2024-04-03', '2024-25', 'SALES', '12'),
  ('01HQ3ZK5B1MNVXW3Y8C2D4E6D3', NULL, 'PURCHASE_VOUCHER', 'D-PUR', '2024-04-02', '2024-25', 'purchases', 4),
  ('01HQ3ZK5B1MNVXW3Y8C2D4E6D4', NULL, 'CREDIT_NOTE', 'D-RET', '2024-04-05', '2024-25', 'sales_returns', '31');
INSERT INTO gst_adjustments (id, gst_registration_id, adjustment_date, financial_year, tax_period, adjustment_type,
  reference_type, reference_id, created_by) VALUES
  ('01HQ3ZK5B1MNVXW3Y8C2D4E6A1', '01hq3zk5b1mnvxw3y8c2d4e6fg', '2024-04-30', '2024-25', '2024-04', 'ITC_REVERSAL',
   'sale', 12, 9);
)";

// Rows of a file that already has text ids: one sale of each payment kind, and purchases that either
// still need their payment columns filled or already carry them.
const char* const kVersion5Rows = R"(
INSERT INTO products (id, name, sku) VALUES ('P1', 'Green Tea', 'TEA-1');
INSERT INTO product_batches (id, product_id, batch_number) VALUES ('B1', 'P1', 'B-1');
INSERT INTO suppliers (id, name, phone) VALUES ('SUP1', 'Hill Traders', '9800000002');
INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, tax_amount, payment_method)
  VALUES ('S-CREDIT', 'INV-C', '2024-04-03', 250, 250, 0, 'credit'),
         ('S-CASH', 'INV-K', '2024-04-03', 250, 250, 0, 'cash');
INSERT INTO purchases (id, supplier_id, invoice_number, purchase_date, total_amount, base_amount, tax_amount,
  payment_method, paid_amount, due_amount, payment_status)
  VALUES ('PU-PART', 'SUP1', 'PUR-P', '2024-04-02', 250, 250, 0, 'credit', 100, 150, 'partial'),
         ('PU-CREDIT', 'SUP1', 'PUR-C', '2024-04-02', 250, 250, 0, 'credit', 0, 0, 'paid'),
         ('PU-UPI', 'SUP1', 'PUR-U', '2024-04-02', 250, 250, 0, 'upi', 0, 0, 'paid');
INSERT INTO inventory_movements (id, product_id, batch_id, type, quantity, date)
  VALUES ('M1', 'P1', 'B1', 'purchase', 10, '2024-04-02');
)";

// Shared last step of the four writers. The script may create tables or only add rows, so the file
// may be new or may already hold a schema from currentSchemaWithout(). extraSql is the caller's
// own addition, and the file ends up with user_version equal to the given number.
void write(const QString& path, const QString& script, int version, const QString& extraSql) {
    // SQLite creates a missing file but not a missing directory, so the parent is made first. For
    // a bare file name QFileInfo gives ".", and mkpath accepts a directory that exists already.
    QDir().mkpath(QFileInfo(path).path());
    // The connection is local to this call. writeVersion5() and writeVersion8() therefore reach
    // the same file through two connections in turn, which an in-memory database would not
    // survive.
    SqlConnection db(path);
    // One transaction: a fixture of many statements would otherwise pay a disk sync for each.
    withTransaction(db, [&](SqlConnection& c) {
        // Tables and standard rows go in before extraSql, so that an extra statement can change
        // them or refer to them by their fixed ids.
        c.executeScript(script);
        if (!extraSql.isEmpty())
            c.executeScript(extraSql);
        c.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
    });
}

// A current file taken back to what an earlier release wrote: the later tables, columns and indexes
// removed again.
void currentSchemaWithout(const QString& path, const QString& removals) {
    QDir().mkpath(QFileInfo(path).path());
    SqlConnection db(path);
    // SQLite treats CREATE, DROP and ALTER TABLE as transactional, so the full schema is not
    // committed on its own before the removals have run.
    withTransaction(db, [&](SqlConnection& c) {
        // The whole schema has to exist first, as the statements below name indexes, tables and
        // columns without IF EXISTS. Since this calls the program's own definitions, these
        // fixtures follow changes to them, whereas the version 1 and 3 scripts stay as written.
        // What the removals do not name keeps its current form.
        SchemaBootstrapper::createSchema(c, 9);
        // These three indexes go for versions 5 and 8 alike, and must go before the caller's
        // removals. SQLite refuses to drop a column that an index uses, so
        // idx_product_batches_donor_id has to be gone before donor_id. Dropping partner_transfers
        // takes its indexes along, so a DROP INDEX after it would fail on a missing name.
        c.executeScript(
            QStringLiteral(
                "DROP INDEX idx_partner_transfers_donor; DROP INDEX idx_partner_transfers_receiver;"
                "DROP INDEX idx_product_batches_donor_id;") +
            removals);
    });
}
} // namespace

// The standard rows use id 1 throughout, so extra rows in the same tables need another id; if it
// is left out, AUTOINCREMENT gives 2. Extra SQL must keep to the columns of this release:
// product_batches has deleted_at, for example, but sales does not.
void LegacyFiles::writeVersion1(const QString& path, const QString& extraSql) {
    // The tables come first in the joined text because the inserts depend on them. QLatin1String
    // turns each byte into one character, so the scripts have to stay plain ASCII; a UTF-8 name
    // would come out garbled.
    write(path, QLatin1String(kVersion1Tables) + QLatin1String(kVersion1Rows), 1, extraSql);
}

// Ids differ between the main tables, so a reference resolved against the wrong table shows up: 12
// is only a sale, 5 only a product, 7 only a batch, 31 only a return. Some references have no row
// behind them: batch 8 has godown_id 0, sale 14 has customer_id 0, and ledger entry L-GONE names
// sale 99. L-ADJ and L-NONE also hold 12, but with the type adjustment and with no type, so the
// number alone does not make them point at sale 12.
void LegacyFiles::writeVersion3(const QString& path, const QString& extraSql) {
    // Column affinity decides what these rows store. gst_registration_id is declared INTEGER in
    // purchases and sales, yet the registration key stays text because it does not read as a
    // number. In the other direction gst_documents.source_id is TEXT, so the unquoted 4 of D-PUR
    // is stored as '4', like the quoted '12' of D-SALE. D-CAPS has SALES as its source_table, so a
    // case-sensitive match would treat it differently from D-SALE.
    write(path, QLatin1String(kVersion3Tables) + QLatin1String(kVersion3Rows), 3, extraSql);
}

// The result lacks partner transfers, batch donors, the movement condition and the payment columns
// of sales. purchases keeps its own paid_amount, due_amount and payment_status, and kVersion5Rows
// fills them there. extraSql runs against the reduced schema, so it cannot name a removed table or
// column.
void LegacyFiles::writeVersion5(const QString& path, const QString& extraSql) {
    // ALTER TABLE DROP COLUMN removes one column at a time, hence a statement for each. SQLite
    // refuses it for a column that is indexed, unique or part of the primary key, so a new index
    // on one of these columns would have to be dropped first as well.
    currentSchemaWithout(path, QStringLiteral("DROP TABLE partner_transfers;"
                                              "ALTER TABLE product_batches DROP COLUMN donor_id;"
                                              "ALTER TABLE inventory_movements DROP COLUMN condition;"
                                              "ALTER TABLE sales DROP COLUMN paid_amount;"
                                              "ALTER TABLE sales DROP COLUMN due_amount;"
                                              "ALTER TABLE sales DROP COLUMN payment_status;"));
    // Of the purchases, PUR-P is settled in part, with 100 paid and 150 due out of 250, while
    // PUR-C and PUR-U carry 0, 0 and 'paid' against the same total. The two sales of 250, one on
    // credit and one in cash, name no payment columns, so the same insert works whether sales has
    // them or not.
    write(path, QLatin1String(kVersion5Rows), 5, extraSql);
}

// Both shapes are stamped 8, so the version number does not tell whether partner_transfers has the
// two phone columns; only the table itself shows it. Unlike in version 5, the transfers table,
// donor_id and the payment columns of sales are kept.
void LegacyFiles::writeVersion8(const QString& path, bool withTransferPhones, const QString& extraSql) {
    // With the phones kept, the three index drops are the only difference from the schema
    // createSchema() makes. The indexes on partner_transfers cover the business ids and status,
    // not the phones.
    currentSchemaWithout(path, withTransferPhones
                                   ? QString()
                                   : QStringLiteral("ALTER TABLE partner_transfers DROP COLUMN "
                                                    "donor_business_phone;"
                                                    "ALTER TABLE partner_transfers DROP COLUMN "
                                                    "receiver_business_phone;"));
    // The version 5 sales leave out the payment columns, which exist here and take the schema's
    // defaults. The transfer gives an id and the six columns the expected schema lists as required
    // without a default, which is enough for both shapes; status, for one, becomes 'pending'.
    // Naming a phone column in this insert would break the shape that lacks them.
    write(path,
          QLatin1String(kVersion5Rows) +
              QStringLiteral("INSERT INTO partner_transfers (id, donor_business_id, receiver_business_id, "
                             "product_name, product_sku, batch_number, quantity) "
                             "VALUES ('T1', 1, 2, 'Green Tea', 'TEA-1', 'B-1', 3);"),
          8, extraSql);
}

#include "expected_schema.h"

#include "core/database/sql_connection.h"

namespace {
// One table of the expected schema, with its column list packed into a single string literal.
struct TableColumns {
    const char* table;
    // Entries are separated by exactly space, bar, space, because columns() splits on those three
    // characters. Adjacent literals join with nothing between them, so a literal continued on the
    // next line must end in a bar and a space. Within an entry the markers keep the order nn,
    // default, pk in which actualColumns() appends them: a required key reads "row_id TEXT nn pk",
    // a required number with a default "gst_rate REAL nn =0".
    const char* columns;
};

// Tables stand in creation order and columns in declaration order, since the actual readers sort
// by rowid and cid. Position matters: line_number comes after deleted_at in the three item tables,
// and moving it would make the lists differ. A key column carries nn only where NOT NULL is
// declared, because SQLite does not imply it for a TEXT primary key; hence "id TEXT pk" beside
// "table_name TEXT nn pk". Defaults are SQL text with its quotes, as in ='TAXABLE' against =0.
const TableColumns kTables[] = {
    {"units", "id TEXT pk | inventory TEXT | name TEXT nn | abbreviation TEXT nn | created_at INTEGER | "
              "updated_at INTEGER | deleted_at INTEGER"},
    {"categories", "id TEXT pk | inventory TEXT | name TEXT nn | description TEXT | created_at INTEGER | "
                   "updated_at INTEGER | deleted_at INTEGER"},
    {"godowns", "id TEXT pk | name TEXT nn | code TEXT | location TEXT | description TEXT | "
                "is_active INTEGER =1 | created_at INTEGER | updated_at INTEGER | deleted_at INTEGER"},
    {"customers",
     "id TEXT pk | inventory TEXT | name TEXT nn | phone TEXT nn | email TEXT | address TEXT | "
     "gstin TEXT | gst_registration_type TEXT ='UNREGISTERED' | state_code TEXT | state_name TEXT | "
     "pincode TEXT | created_at INTEGER | updated_at INTEGER | deleted_at INTEGER"},
    {"suppliers",
     "id TEXT pk | inventory TEXT | name TEXT nn | contact_person TEXT | phone TEXT nn | "
     "address TEXT | email TEXT | gstin TEXT | registration_type TEXT ='REGULAR' | state_code TEXT | "
     "state_name TEXT | pincode TEXT | created_at INTEGER | updated_at INTEGER | deleted_at INTEGER"},
    {"products",
     "id TEXT pk | name TEXT nn | sku TEXT nn | category TEXT | unit TEXT | hsn_code TEXT | "
     "sac_code TEXT | tax_category TEXT nn ='TAXABLE' | gst_rate REAL nn =0 | cess_rate REAL nn =0 | "
     "created_at INTEGER | updated_at INTEGER | deleted_at INTEGER"},
    {"product_batches",
     "id TEXT pk | product_id TEXT nn | godown_id TEXT | godown_name TEXT | batch_number TEXT nn | "
     "manufacture_date TEXT | expiry_date TEXT | cost_price REAL nn =0 | selling_price REAL nn =0 | "
     "mrp REAL | opening_stock REAL nn =0 | current_stock REAL nn =0 | reorder_level REAL nn =0 | "
     "include_tax INTEGER nn =0 | gst_rate REAL nn =0 | cess_rate REAL nn =0 | "
     "is_primary INTEGER nn =1 | donor_id TEXT | created_at INTEGER | updated_at INTEGER | "
     "deleted_at INTEGER"},
    {"partner_transfers",
     "id TEXT pk | donor_business_id INTEGER nn | receiver_business_id INTEGER nn | "
     "donor_user_id INTEGER | receiver_user_id INTEGER | source_product_id TEXT | "
     "source_batch_id TEXT | target_product_id TEXT | target_batch_id TEXT | "
     "donor_business_name TEXT | donor_business_phone TEXT | receiver_business_name TEXT | "
     "receiver_business_phone TEXT | product_name TEXT nn | product_sku TEXT nn | category TEXT | "
     "unit TEXT | hsn_code TEXT | tax_category TEXT nn ='TAXABLE' | gst_rate REAL nn =0 | "
     "cess_rate REAL nn =0 | batch_number TEXT nn | manufacture_date TEXT | expiry_date TEXT | "
     "quantity REAL nn | transfer_cost_price REAL nn =0 | suggested_selling_price REAL nn =0 | "
     "mrp REAL | status TEXT nn ='pending' | rejection_reason TEXT | notes TEXT | "
     "responded_at INTEGER | remaining_stock REAL nn =0 | sold_quantity REAL nn =0 | "
     "created_at INTEGER | updated_at INTEGER | deleted_at INTEGER"},
    {"purchases",
     "id TEXT pk | inventory TEXT | supplier_id TEXT nn | invoice_number TEXT nn | "
     "purchase_date TEXT nn | gst_registration_id TEXT | document_type TEXT nn ='TAX_INVOICE' | "
     "supplier_gstin TEXT | supplier_name_snapshot TEXT | supplier_state_code TEXT | "
     "supplier_state_name TEXT | supply_type TEXT nn ='INTRA_STATE' | "
     "place_of_supply_state_code TEXT | place_of_supply_state_name TEXT | "
     "reverse_charge INTEGER nn =0 | taxable_amount REAL nn =0 | cgst_amount REAL nn =0 | "
     "sgst_amount REAL nn =0 | igst_amount REAL nn =0 | cess_amount REAL nn =0 | "
     "itc_eligibility TEXT nn ='ELIGIBLE' | total_amount REAL nn | currency_code TEXT | "
     "currency_symbol TEXT | base_amount REAL nn | tax_amount REAL nn | include_tax INTEGER nn =0 | "
     "status TEXT nn ='pending' | payment_method TEXT nn ='cash' | paid_amount REAL nn =0 | "
     "due_amount REAL nn =0 | payment_status TEXT nn ='paid' | user_id TEXT | created_at INTEGER | "
     "updated_at INTEGER | deleted_at INTEGER"},
    {"purchase_items",
     "id TEXT pk | inventory TEXT | purchase_id TEXT nn | product_id TEXT nn | batch_id TEXT nn ='' | "
     "quantity REAL nn | unit_price REAL nn | subtotal REAL nn | hsn_code TEXT | "
     "tax_category TEXT nn ='TAXABLE' | discount_type TEXT nn ='NONE' | discount_value REAL nn =0 | "
     "discount_amount REAL nn =0 | taxable_value REAL nn =0 | gst_rate REAL nn =0 | "
     "cgst_rate REAL nn =0 | cgst_amount REAL nn =0 | sgst_rate REAL nn =0 | sgst_amount REAL nn =0 | "
     "igst_rate REAL nn =0 | igst_amount REAL nn =0 | cess_rate REAL nn =0 | cess_amount REAL nn =0 | "
     "tax_amount REAL nn =0 | total_amount REAL nn =0 | itc_eligibility TEXT nn ='ELIGIBLE' | "
     "itc_cgst_amount REAL nn =0 | itc_sgst_amount REAL nn =0 | itc_igst_amount REAL nn =0 | "
     "itc_cess_amount REAL nn =0 | currency_code TEXT | currency_symbol TEXT | created_at INTEGER | "
     "updated_at INTEGER | deleted_at INTEGER | line_number INTEGER"},
    {"sales", "id TEXT pk | customer_id TEXT | inventory TEXT | invoice_number TEXT nn | sale_date TEXT nn | "
              "gst_registration_id TEXT | document_type TEXT nn ='TAX_INVOICE' | "
              "supply_type TEXT nn ='INTRA_STATE' | place_of_supply_state_code TEXT | "
              "place_of_supply_state_name TEXT | customer_gstin TEXT | customer_name_snapshot TEXT | "
              "customer_state_code TEXT | customer_state_name TEXT | reverse_charge INTEGER nn =0 | "
              "taxable_amount REAL nn =0 | cgst_amount REAL nn =0 | sgst_amount REAL nn =0 | "
              "igst_amount REAL nn =0 | cess_amount REAL nn =0 | round_off REAL nn =0 | "
              "discount_type TEXT nn ='NONE' | discount_value REAL nn =0 | discount_amount REAL nn =0 | "
              "total_amount REAL nn | total_cost REAL nn =0 | currency_code TEXT | currency_symbol TEXT | "
              "base_amount REAL nn | tax_amount REAL nn | include_tax INTEGER nn =0 | "
              "payment_method TEXT nn ='cash' | paid_amount REAL nn =0 | due_amount REAL nn =0 | "
              "payment_status TEXT nn ='paid' | status TEXT nn ='pending' | user_id TEXT | "
              "created_at INTEGER | updated_at INTEGER | deleted_at INTEGER"},
    {"sale_items",
     "id TEXT pk | inventory TEXT | sale_id TEXT nn | product_id TEXT nn | batch_id TEXT nn ='' | "
     "quantity REAL nn | unit_price REAL nn | subtotal REAL nn | hsn_code TEXT | "
     "tax_category TEXT nn ='TAXABLE' | discount_type TEXT nn ='NONE' | discount_value REAL nn =0 | "
     "discount_amount REAL nn =0 | taxable_value REAL nn =0 | gst_rate REAL nn =0 | "
     "cgst_rate REAL nn =0 | cgst_amount REAL nn =0 | sgst_rate REAL nn =0 | sgst_amount REAL nn =0 | "
     "igst_rate REAL nn =0 | igst_amount REAL nn =0 | cess_rate REAL nn =0 | cess_amount REAL nn =0 | "
     "tax_amount REAL nn =0 | total_amount REAL nn =0 | created_at INTEGER | updated_at INTEGER | "
     "deleted_at INTEGER | line_number INTEGER"},
    {"sales_returns",
     "id TEXT pk | sale_id TEXT nn | return_number TEXT nn | return_date TEXT nn | condition TEXT | "
     "document_type TEXT nn ='CREDIT_NOTE' | credit_note_number TEXT | original_invoice_number TEXT | "
     "original_invoice_date TEXT | original_sale_id TEXT | customer_gstin TEXT | "
     "customer_name_snapshot TEXT | customer_state_code TEXT | customer_state_name TEXT | "
     "supply_type TEXT nn ='INTRA_STATE' | place_of_supply_state_code TEXT | "
     "place_of_supply_state_name TEXT | reverse_charge INTEGER nn =0 | taxable_amount REAL nn =0 | "
     "cgst_amount REAL nn =0 | sgst_amount REAL nn =0 | igst_amount REAL nn =0 | "
     "cess_amount REAL nn =0 | total_amount REAL nn | base_amount REAL nn | tax_amount REAL nn | "
     "status TEXT nn ='pending' | user_id TEXT | remarks TEXT | created_at INTEGER | "
     "updated_at INTEGER | deleted_at INTEGER"},
    {"sales_return_items",
     "id TEXT pk | sales_return_id TEXT nn | sale_item_id TEXT nn | product_id TEXT nn | "
     "batch_id TEXT nn ='' | quantity REAL nn | unit_price REAL nn | cost_price REAL | "
     "subtotal REAL nn | hsn_code TEXT | tax_category TEXT nn ='TAXABLE' | "
     "discount_type TEXT nn ='NONE' | discount_value REAL nn =0 | discount_amount REAL nn =0 | "
     "taxable_value REAL nn =0 | gst_rate REAL nn =0 | cgst_rate REAL nn =0 | "
     "cgst_amount REAL nn =0 | sgst_rate REAL nn =0 | sgst_amount REAL nn =0 | igst_rate REAL nn =0 | "
     "igst_amount REAL nn =0 | cess_rate REAL nn =0 | cess_amount REAL nn =0 | "
     "tax_amount REAL nn =0 | total_amount REAL nn =0 | condition TEXT nn ='good' | "
     "created_at INTEGER | updated_at INTEGER | deleted_at INTEGER | line_number INTEGER"},
    {"ledger_entries",
     "id TEXT pk | inventory TEXT | date TEXT nn | reference TEXT nn | account TEXT nn | "
     "description TEXT nn | debit REAL nn =0 | credit REAL nn =0 | balance REAL nn =0 | "
     "currency_code TEXT | currency_symbol TEXT | reference_type TEXT | reference_id TEXT | "
     "created_at INTEGER | updated_at INTEGER | deleted_at INTEGER"},
    {"inventory_movements",
     "id TEXT pk | product_id TEXT nn | batch_id TEXT nn ='' | type TEXT nn | reference_id TEXT | "
     "reference_type TEXT | adjustment_type TEXT | adjustment_direction TEXT | "
     "approval_status TEXT nn ='pending' | approved_by TEXT | approved_at INTEGER | condition TEXT | "
     "quantity REAL nn | remarks TEXT | date TEXT nn | user_id TEXT | created_at INTEGER | "
     "updated_at INTEGER | deleted_at INTEGER"},
    {"gst_registrations",
     "id TEXT pk | legal_name TEXT nn | trade_name TEXT | gstin TEXT | pan TEXT | "
     "registration_type TEXT nn ='REGULAR' | business_type TEXT | state_code TEXT nn | "
     "state_name TEXT nn | address TEXT | pincode TEXT | tax_periodicity TEXT nn ='MONTHLY' | "
     "is_active INTEGER nn =1 | created_at INTEGER | updated_at INTEGER | deleted_at INTEGER"},
    {"gst_tax_rates",
     "id TEXT pk | rate REAL nn | cgst_rate REAL nn | sgst_rate REAL nn | igst_rate REAL nn | "
     "cess_rate REAL nn =0 | effective_from TEXT | effective_to TEXT | description TEXT | "
     "is_active INTEGER nn =1 | created_at INTEGER | updated_at INTEGER"},
    {"gst_documents",
     "id TEXT pk | gst_registration_id TEXT | document_type TEXT nn | document_number TEXT nn | "
     "document_date TEXT nn | financial_year TEXT nn | series TEXT | status TEXT nn ='ACTIVE' | "
     "source_table TEXT nn | source_id TEXT nn | created_at INTEGER | updated_at INTEGER"},
    {"gst_adjustments",
     "id TEXT pk | gst_registration_id TEXT | adjustment_date TEXT nn | financial_year TEXT nn | "
     "tax_period TEXT nn | adjustment_type TEXT nn | taxable_amount REAL nn =0 | "
     "cgst_amount REAL nn =0 | sgst_amount REAL nn =0 | igst_amount REAL nn =0 | "
     "cess_amount REAL nn =0 | description TEXT | reference_type TEXT | reference_id TEXT | "
     "created_by TEXT | created_at INTEGER | updated_at INTEGER"},
    {"sync_outbox",
     "id TEXT pk | business_id INTEGER | table_name TEXT nn | row_id TEXT nn | operation TEXT nn | "
     "payload TEXT nn | created_at INTEGER nn | status TEXT nn ='PENDING' | "
     "attempt_count INTEGER nn =0 | last_attempt_at INTEGER | last_error TEXT"},
    {"sync_meta", "key TEXT pk | value TEXT nn | updated_at INTEGER nn"},
    {"sync_conflicts",
     "table_name TEXT nn pk | row_id TEXT nn pk | reason TEXT nn | set_aside_at INTEGER nn"},
    {"sync_refill_rows", "table_name TEXT nn pk | row_id TEXT nn pk"},
};

// One foreign key over a single column. The target column has no field because id is taken for
// granted; actualReferences() marks a key that points elsewhere.
struct Reference {
    const char* table;
    const char* column;
    const char* target;
};

// Grouped by table in the order of kTables, then by order of declaration, which is how
// actualReferences() returns them. A column that merely holds an id has no entry:
// sale_items.batch_id and sales_returns.original_sale_id, for instance, carry no constraint, and
// declaring one would add a line to the actual list with no partner here.
const Reference kReferences[] = {
    {"product_batches", "product_id", "products"},
    {"purchases", "supplier_id", "suppliers"},
    {"purchases", "gst_registration_id", "gst_registrations"},
    {"purchase_items", "purchase_id", "purchases"},
    {"purchase_items", "product_id", "products"},
    {"sales", "customer_id", "customers"},
    {"sales", "gst_registration_id", "gst_registrations"},
    {"sale_items", "sale_id", "sales"},
    {"sale_items", "product_id", "products"},
    {"sales_returns", "sale_id", "sales"},
    {"sales_return_items", "sales_return_id", "sales_returns"},
    {"sales_return_items", "product_id", "products"},
    {"gst_documents", "gst_registration_id", "gst_registrations"},
    {"gst_adjustments", "gst_registration_id", "gst_registrations"},
};

struct Index {
    const char* name;
    const char* table;
    // Key columns in index order, joined by a comma without a space, as actualIndexes() joins
    // them. "sale_date,invoice_number" and its reverse are different indexes.
    const char* columns;
};

// Listed in creation order across the whole file, not by table, so the product_batches index
// stands last, after those of partner_transfers. Indexes that SQLite builds itself for UNIQUE and
// PRIMARY KEY do not belong here: actualIndexes() skips them, and the UNIQUE ones are covered by
// kUniqueColumns.
const Index kIndexes[] = {
    {"idx_sales_invoice_date", "sales", "sale_date,invoice_number"},
    {"idx_sales_customer_gstin", "sales", "customer_gstin"},
    {"idx_sales_pos_state", "sales", "place_of_supply_state_code"},
    {"idx_sale_items_sale_id", "sale_items", "sale_id"},
    {"idx_sale_items_hsn", "sale_items", "hsn_code"},
    {"idx_sale_items_gst_rate", "sale_items", "gst_rate"},
    {"idx_purchases_date", "purchases", "purchase_date,invoice_number"},
    {"idx_purchases_supplier_gstin", "purchases", "supplier_gstin"},
    {"idx_purchase_items_purchase_id", "purchase_items", "purchase_id"},
    {"idx_purchase_items_hsn", "purchase_items", "hsn_code"},
    {"idx_purchase_items_gst_rate", "purchase_items", "gst_rate"},
    {"idx_sales_returns_date", "sales_returns", "return_date"},
    {"idx_sales_returns_credit_note", "sales_returns", "credit_note_number"},
    {"idx_sales_returns_original_sale", "sales_returns", "original_sale_id"},
    {"idx_gst_documents_doc_num", "gst_documents", "document_number"},
    {"idx_gst_documents_date_type", "gst_documents", "document_date,document_type"},
    {"idx_sync_outbox_status", "sync_outbox", "status,created_at"},
    {"idx_sync_outbox_table_row", "sync_outbox", "table_name,row_id"},
    {"idx_partner_transfers_donor", "partner_transfers", "donor_business_id,status"},
    {"idx_partner_transfers_receiver", "partner_transfers", "receiver_business_id,status"},
    {"idx_product_batches_donor_id", "product_batches", "donor_id"},
};

// Finished lines, in table order and then declaration order, so godowns(name) precedes
// godowns(code). A constraint over two columns would be one entry with both names inside the
// brackets, because actualUniqueColumns() writes one line per constraint.
const char* const kUniqueColumns[] = {
    "categories(name)",
    "godowns(name)",
    "godowns(code)",
    "products(sku)",
    "purchases(invoice_number)",
    "sales(invoice_number)",
    "sales_returns(return_number)",
    "gst_documents(document_number)",
};
} // namespace

QStringList ExpectedSchema::tableNames() {
    QStringList names;
    for (const auto& t : kTables)
        names.append(QString::fromLatin1(t.table));
    return names;
}

// Finds the table by a linear, case-sensitive match and splits its string into one entry per
// column. sync_meta gives three: "key TEXT pk", "value TEXT nn" and "updated_at INTEGER nn".
QStringList ExpectedSchema::columns(const QString& table) {
    for (const auto& t : kTables) {
        if (table == QLatin1String(t.table))
            return QString::fromLatin1(t.columns).split(QStringLiteral(" | "));
    }
    // An unlisted name yields an empty list, and actualColumns() does the same for a table the
    // file lacks. The two then compare equal, so the table names need a comparison of their own.
    return {};
}

QStringList ExpectedSchema::references() {
    QStringList lines;
    // The three-argument arg() fills the places in one pass, so a percent sign inside a name is
    // not taken for a place marker. The first entry becomes "product_batches.product_id ->
    // products".
    for (const auto& r : kReferences)
        lines.append(QStringLiteral("%1.%2 -> %3")
                         .arg(QLatin1String(r.table), QLatin1String(r.column), QLatin1String(r.target)));
    return lines;
}

// The spacing has to stay the same as in actualIndexes(), because the comparison is by text.
QStringList ExpectedSchema::indexes() {
    QStringList lines;
    for (const auto& i : kIndexes)
        lines.append(QStringLiteral("%1 on %2(%3)")
                         .arg(QLatin1String(i.name), QLatin1String(i.table), QLatin1String(i.columns)));
    return lines;
}

// The sqlite_ filter drops SQLite's internal tables, such as the sqlite_sequence table that
// AUTOINCREMENT brings in. In LIKE a bare underscore matches any one character; the ESCAPE clause
// makes the one after derived literal, so derived_x is left out while a table called derivedx
// would be kept. New rows of sqlite_master get the next higher rowid, so sorting by it gives
// creation order.
QStringList ExpectedSchema::actualTableNames(SqlConnection& db) {
    QStringList names;
    for (const auto& row :
         db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                 "AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'derived\\_%' ESCAPE '\\' "
                                 "ORDER BY rowid")))
        names.append(row.value(QStringLiteral("name")).toText());
    return names;
}

QStringList ExpectedSchema::actualColumns(SqlConnection& db, const QString& table) {
    QStringList lines;
    // The quotes round notnull are needed because NOTNULL is an SQLite keyword. cid is the
    // column's position in the table, counted from 0.
    for (const auto& row : db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                                   "FROM pragma_table_info(?) ORDER BY cid"),
                                    {table})) {
        QString line = row.value(QStringLiteral("name")).toText() + QLatin1Char(' ') +
                       row.value(QStringLiteral("type")).toText();
        if (row.value(QStringLiteral("notnull")).toInteger() != 0)
            line += QStringLiteral(" nn");
        // SQLite reports the default as its SQL expression, not its value: DEFAULT 0 gives "=0"
        // and DEFAULT 'cash' gives "='cash'" with the quotes. A column without a default reports
        // null and gets no marker.
        if (!row.value(QStringLiteral("dflt_value")).isNull())
            line += QStringLiteral(" =") + row.value(QStringLiteral("dflt_value")).toText();
        // pk is 0 outside the primary key and otherwise the column's place in it, counted from 1.
        // The two columns of sync_refill_rows report non-zero places, so the test marks both; the
        // place itself is not written.
        if (row.value(QStringLiteral("pk")).toInteger() != 0)
            line += QStringLiteral(" pk");
        lines.append(line);
    }
    return lines;
}

QStringList ExpectedSchema::actualReferences(SqlConnection& db) {
    QStringList lines;
    for (const QString& table : actualTableNames(db)) {
        // SQLite numbers a table's foreign keys from the last declared, so descending id restores
        // the written order: in purchases supplier_id has id 1 and gst_registration_id id 0, and
        // supplier_id comes first, as in kReferences. The names from, table and to are keywords
        // and must be quoted.
        for (const auto& row :
             db.query(QStringLiteral("SELECT \"from\", \"table\", \"to\", on_update, on_delete "
                                     "FROM pragma_foreign_key_list(?) ORDER BY id DESC"),
                      {table})) {
            // A reference must point at the id and take SQLite's default actions.
            QString line = QStringLiteral("%1.%2 -> %3")
                               .arg(table, row.value(QStringLiteral("from")).toText(),
                                    row.value(QStringLiteral("table")).toText());
            // The suffix makes the line differ from its expected form and says why. A customer key
            // with cascading deletes would read "sales.customer_id -> customers (to id, on update
            // NO ACTION, on delete CASCADE)".
            if (row.value(QStringLiteral("to")).toText() != QLatin1String("id") ||
                row.value(QStringLiteral("on_update")).toText() != QLatin1String("NO ACTION") ||
                row.value(QStringLiteral("on_delete")).toText() != QLatin1String("NO ACTION"))
                line += QStringLiteral(" (to %1, on update %2, on delete %3)")
                            .arg(row.value(QStringLiteral("to")).toText(),
                                 row.value(QStringLiteral("on_update")).toText(),
                                 row.value(QStringLiteral("on_delete")).toText());
            lines.append(line);
        }
    }
    return lines;
}

// SQLite names its automatic indexes with the prefix sqlite_autoindex_, so the name filter leaves
// those made by CREATE INDEX. Rowid order runs over the whole file, which is the order kIndexes
// has to follow. The line shows name, table and columns only; uniqueness, sort direction and a
// WHERE clause do not appear in it.
QStringList ExpectedSchema::actualIndexes(SqlConnection& db) {
    QStringList lines;
    for (const auto& row : db.query(QStringLiteral(
             "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' "
             "AND name NOT LIKE 'sqlite_autoindex_%' AND name NOT LIKE 'derived\\_%' ESCAPE '\\' "
             "ORDER BY rowid"))) {
        const QString name = row.value(QStringLiteral("name")).toText();
        QStringList columns;
        // seqno is the column's place within the index, so the outbox index comes out as
        // "status,created_at" although the table declares created_at first.
        for (const auto& c :
             db.query(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {name}))
            columns.append(c.value(QStringLiteral("name")).toText());
        lines.append(
            QStringLiteral("%1 on %2(%3)")
                .arg(name, row.value(QStringLiteral("tbl_name")).toText(), columns.join(QLatin1Char(','))));
    }
    return lines;
}

QStringList ExpectedSchema::uniqueColumns() {
    QStringList lines;
    for (const char* line : kUniqueColumns)
        lines.append(QString::fromLatin1(line));
    return lines;
}

// Keeps indexes with origin u, which come from UNIQUE constraints; origin pk stands for a primary
// key and c for CREATE INDEX. An index made by CREATE UNIQUE INDEX is thus not counted here and
// appears in actualIndexes() instead.
QStringList ExpectedSchema::actualUniqueColumns(SqlConnection& db) {
    QStringList lines;
    for (const QString& table : actualTableNames(db)) {
        // SQLite numbers a table's indexes from the last created, so read them in reverse.
        const auto indexes =
            db.query(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE origin = 'u' "
                                    "ORDER BY seq DESC"),
                     {table});
        for (const auto& index : indexes) {
            // An automatic index name holds the table and a number but not the columns, so these
            // are looked up for each index. godowns has two such constraints and gives two lines,
            // name before code.
            QStringList columns;
            for (const auto& c :
                 db.query(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                          {index.value(QStringLiteral("name"))}))
                columns.append(c.value(QStringLiteral("name")).toText());
            lines.append(QStringLiteral("%1(%2)").arg(table, columns.join(QLatin1Char(','))));
        }
    }
    return lines;
}

#include "core/database/derived_tables.h"

#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/enums/b2c_large_invoice.h"
#include "core/enums/gst_supply_kind.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {
struct DerivedObject {
    const char* type;
    const char* name;
    const char* sql;
};

// The digest of the day summaries' definition the file's summaries were filled by (summaryDigest).
const char* const kDefinitionTableSql = "CREATE TABLE derived_summary_definition (digest)";

// Summary columns have no declared type, so each keeps the value and storage class its query gave.
// A stale day is one whose summaries no longer match its lines. The HSN table, a year of which holds
// a row per day and code, is read from its date index alone.
const DerivedObject kObjects[] = {
    {"table", "derived_stale_sale_days",
     "CREATE TABLE derived_stale_sale_days (sale_date PRIMARY KEY) WITHOUT ROWID"},
    {"table", "derived_summary_definition", kDefinitionTableSql},
    {"table", "derived_sale_day_b2c",
     "CREATE TABLE derived_sale_day_b2c (sale_date, place_of_supply_state_name, supply_type, gst_rate, "
     "supply_kind, b2c_large, invoice_count, gross_amount, total_taxable, total_cgst, total_sgst, "
     "total_igst, "
     "total_cess, total_value)"},
    {"index", "derived_sale_day_b2c_date",
     "CREATE INDEX derived_sale_day_b2c_date ON derived_sale_day_b2c(sale_date)"},
    {"table", "derived_sale_day_hsn",
     "CREATE TABLE derived_sale_day_hsn (sale_date, hsn_code, gst_rate, product_id, total_qty, "
     "total_taxable, "
     "total_cgst, total_sgst, total_igst, total_cess, total_value)"},
    {"index", "derived_sale_day_hsn_date",
     "CREATE INDEX derived_sale_day_hsn_date ON derived_sale_day_hsn(sale_date, hsn_code, gst_rate, "
     "product_id, total_qty, total_taxable, total_cgst, total_sgst, total_igst, total_cess, total_value)"},
    // A long period's HSN groups are read in group order from this one, without sorting its days.
    {"index", "derived_sale_day_hsn_groups",
     "CREATE INDEX derived_sale_day_hsn_groups ON derived_sale_day_hsn(hsn_code, gst_rate, sale_date, "
     "product_id, total_qty, total_taxable, total_cgst, total_sgst, total_igst, total_cess, total_value)"},
    {"table", "derived_sale_day_rates",
     "CREATE TABLE derived_sale_day_rates (sale_date, gst_rate, total_tax, total_taxable, total_cgst, "
     "total_sgst, total_igst, total_cess, total_value)"},
    {"index", "derived_sale_day_rates_date",
     "CREATE INDEX derived_sale_day_rates_date ON derived_sale_day_rates(sale_date)"},
    // The value of each kind of supply (GstSupplyKind) by supply type and whether the buyer is
    // registered: the rows of the outward supplies and the nil-rated, exempt and non-GST table.
    {"table", "derived_sale_day_kinds",
     "CREATE TABLE derived_sale_day_kinds (sale_date, supply_type, registered, supply_kind, total_taxable)"},
    // The live sales of each day that have no live line yet (their header came in before them).
    {"table", "derived_sale_day_output",
     "CREATE TABLE derived_sale_day_output (sale_date, inter, agreeing, doc, tax, cgst, sgst, igst, cess)"},
    {"index", "derived_sale_day_output_date",
     "CREATE INDEX derived_sale_day_output_date ON derived_sale_day_output(sale_date, inter, agreeing, doc, "
     "tax, cgst, sgst, igst, cess)"},
    {"table", "derived_sale_day_lineless",
     "CREATE TABLE derived_sale_day_lineless (sale_date, lineless, sales)"},
    {"index", "derived_sale_day_lineless_date",
     "CREATE INDEX derived_sale_day_lineless_date ON derived_sale_day_lineless(sale_date, lineless, sales)"},
    {"index", "derived_sale_day_kinds_date",
     "CREATE INDEX derived_sale_day_kinds_date ON derived_sale_day_kinds(sale_date, supply_type, registered, "
     "supply_kind, total_taxable)"},
    // The B2B table reads registered buyers' live sales in date order, every column it shows from the
    // index itself, and each invoice's live lines with their amounts from the next one (deleted_at too,
    // which the join names, so the lines are never read from the table).
    {"index", "derived_sales_b2b",
     "CREATE INDEX derived_sales_b2b ON sales(sale_date, invoice_number, id, deleted_at, customer_gstin, "
     "customer_name_snapshot, customer_id, place_of_supply_state_name, total_amount, taxable_amount, "
     "cgst_amount, sgst_amount, igst_amount, cess_amount) WHERE deleted_at IS NULL AND "
     "customer_gstin IS NOT NULL AND TRIM(customer_gstin) != ''"},
    {"index", "derived_sale_items_rate",
     "CREATE INDEX derived_sale_items_rate ON sale_items(sale_id, gst_rate, taxable_value, cgst_amount, "
     "sgst_amount, igst_amount, cess_amount, deleted_at, tax_category, tax_amount) WHERE deleted_at IS NULL"},
    // The B2C large table reads the few live inter-state sales to unregistered buyers above the lower
    // of the two limits, in date order; a query names these conditions as they stand here.
    {"index", "derived_sales_b2c_large",
     "CREATE INDEX derived_sales_b2c_large ON sales(sale_date, invoice_number, id) WHERE deleted_at IS NULL "
     "AND (customer_gstin IS NULL OR TRIM(customer_gstin) = '') AND "
     "UPPER(COALESCE(supply_type, 'INTRA_STATE')) = 'INTER_STATE' AND total_amount > 100000"},
    // The sales history lists the newest sales first without sorting a year of them.
    {"index", "derived_sales_created", "CREATE INDEX derived_sales_created ON sales(created_at)"},
    // The ledger and the stock log list the newest first the same way: sorting a busy shop's lines
    // held as much memory again as the list itself.
    {"index", "derived_ledger_entries_created",
     "CREATE INDEX derived_ledger_entries_created ON ledger_entries(created_at)"},
    // The voucher number counts the day's voucher references from the few lines that bear one, not
    // from a walk over every line of the ledger.
    {"index", "derived_ledger_entries_vouchers",
     "CREATE INDEX derived_ledger_entries_vouchers ON ledger_entries(reference) WHERE reference LIKE 'JV-%'"},
    {"index", "derived_inventory_movements_created",
     "CREATE INDEX derived_inventory_movements_created ON inventory_movements(created_at)"},
    // A product's change finds the days of its lines.
    {"index", "derived_sale_items_product",
     "CREATE INDEX derived_sale_items_product ON sale_items(product_id)"},
    // A product's batches: the batch number check of a new batch, an edit's primary batches and the
    // narrowed catalogue read them without a walk over every batch of the file.
    {"index", "derived_product_batches_product",
     "CREATE INDEX derived_product_batches_product ON product_batches(product_id)"},
    // A pulled page's stock rebuild reads the movements of the batches it touched.
    {"index", "derived_inventory_movements_batch",
     "CREATE INDEX derived_inventory_movements_batch ON inventory_movements(batch_id)"},
    // Every pulled page looks for the rejected transfers still owed their restore by each transfer's own
    // movements; a query names the condition as it stands here.
    {"index", "derived_inventory_movements_partner",
     "CREATE INDEX derived_inventory_movements_partner ON inventory_movements(reference_id) WHERE "
     "reference_type = 'partner_transfer'"},
    // It also asks whether each such transfer holds its restore, whatever reference type the restore was
    // written with; StockMovementPosting::transferRestoredSql names the condition as it stands here.
    {"index", "derived_inventory_movements_restores",
     "CREATE INDEX derived_inventory_movements_restores ON inventory_movements(reference_id) WHERE "
     "type = 'transfer_restored' OR adjustment_type = 'partner_transfer_restored'"},
    {"trigger", "derived_sales_insert",
     "CREATE TRIGGER derived_sales_insert AFTER INSERT ON sales BEGIN "
     "INSERT OR IGNORE INTO derived_stale_sale_days VALUES (NEW.sale_date); END"},
    {"trigger", "derived_sales_update",
     "CREATE TRIGGER derived_sales_update AFTER UPDATE ON sales WHEN OLD.id IS NOT NEW.id OR "
     "OLD.sale_date IS NOT NEW.sale_date OR OLD.deleted_at IS NOT NEW.deleted_at OR "
     "OLD.customer_gstin IS NOT NEW.customer_gstin OR "
     "OLD.place_of_supply_state_name IS NOT NEW.place_of_supply_state_name OR "
     "OLD.supply_type IS NOT NEW.supply_type OR OLD.total_amount IS NOT NEW.total_amount BEGIN "
     "INSERT OR IGNORE INTO derived_stale_sale_days VALUES (OLD.sale_date); "
     "INSERT OR IGNORE INTO derived_stale_sale_days VALUES (NEW.sale_date); END"},
    {"trigger", "derived_sales_delete",
     "CREATE TRIGGER derived_sales_delete AFTER DELETE ON sales BEGIN "
     "INSERT OR IGNORE INTO derived_stale_sale_days VALUES (OLD.sale_date); END"},
    {"trigger", "derived_sale_items_insert",
     "CREATE TRIGGER derived_sale_items_insert AFTER INSERT ON sale_items BEGIN "
     "INSERT OR IGNORE INTO derived_stale_sale_days SELECT sale_date FROM sales WHERE id = NEW.sale_id; END"},
    {"trigger", "derived_sale_items_update",
     "CREATE TRIGGER derived_sale_items_update AFTER UPDATE ON sale_items BEGIN "
     "INSERT OR IGNORE INTO derived_stale_sale_days SELECT sale_date FROM sales "
     "WHERE id IN (OLD.sale_id, NEW.sale_id); END"},
    {"trigger", "derived_sale_items_delete",
     "CREATE TRIGGER derived_sale_items_delete AFTER DELETE ON sale_items BEGIN "
     "INSERT OR IGNORE INTO derived_stale_sale_days SELECT sale_date FROM sales WHERE id = OLD.sale_id; END"},
    // Lines without an HSN code of their own take the product's, and a line whose product row is
    // missing is left out of the HSN groups.
    {"trigger", "derived_products_insert",
     "CREATE TRIGGER derived_products_insert AFTER INSERT ON products BEGIN "
     "INSERT OR IGNORE INTO derived_stale_sale_days SELECT s.sale_date FROM sale_items si "
     "INNER JOIN sales s ON s.id = si.sale_id WHERE si.product_id = NEW.id; END"},
    {"trigger", "derived_products_update",
     "CREATE TRIGGER derived_products_update AFTER UPDATE ON products WHEN OLD.id IS NOT NEW.id OR "
     "OLD.hsn_code IS NOT NEW.hsn_code BEGIN "
     "INSERT OR IGNORE INTO derived_stale_sale_days SELECT s.sale_date FROM sale_items si "
     "INNER JOIN sales s ON s.id = si.sale_id WHERE si.product_id IN (OLD.id, NEW.id); END"},
    {"trigger", "derived_products_delete",
     "CREATE TRIGGER derived_products_delete AFTER DELETE ON products BEGIN "
     "INSERT OR IGNORE INTO derived_stale_sale_days SELECT s.sale_date FROM sale_items si "
     "INNER JOIN sales s ON s.id = si.sale_id WHERE si.product_id = OLD.id; END"},
};

// The numbered documents: each number's serial is found through an index of its series and serial.
struct NumberedColumn {
    const char* table;
    const char* column;
    const char* index;
};
const NumberedColumn kNumberedColumns[] = {
    {"sales", "invoice_number", "derived_sales_invoice_serial"},
    {"sales_returns", "return_number", "derived_sales_returns_return_serial"},
    {"purchases", "invoice_number", "derived_purchases_invoice_serial"},
};

// Every derived object as its name and the statement that makes it.
const QList<QPair<QString, QString>>& allObjects() {
    static const QList<QPair<QString, QString>> objects = [] {
        QList<QPair<QString, QString>> list;
        for (const DerivedObject& object : kObjects)
            list.append({QString::fromLatin1(object.name), QString::fromLatin1(object.sql)});
        for (const NumberedColumn& numbered : kNumberedColumns) {
            const QString column = QString::fromLatin1(numbered.column);
            list.append(
                {QString::fromLatin1(numbered.index),
                 QStringLiteral("CREATE INDEX %1 ON %2(%3, %4)")
                     .arg(QLatin1String(numbered.index), QLatin1String(numbered.table),
                          DerivedTables::numberSeriesSql(column), DerivedTables::numberSerialSql(column))});
        }
        return list;
    }();
    return objects;
}

const char* const kBaseTables[] = {"sales",           "sale_items",          "products",
                                   "product_batches", "inventory_movements", "purchases",
                                   "sales_returns",   "ledger_entries"};

// Each summary's groups of a set of days, summed from their live lines exactly as the reports group
// them: the SELECT up to its day condition, then its grouping after the day. In the order of
// DerivedTables::SaleDaySummary.
struct DaySums {
    QString table;
    QString select;
    QString groups;
    // The table's own group columns, and its other columns folded over many days, in the table's order.
    QString keys;
    QString folded;
    // The date as the folding names it: the HSN table is folded in group order from its groups index
    // (the unary plus keeps the date index, which would need a sort of every day's groups, out of it).
    QString foldedDate = QStringLiteral("sale_date");
    // A second grouping over the first one's rows ("%1"), for a summary of documents' sums.
    QString regrouped = QString();
};
const QList<DaySums>& daySums() {
    static const QString kind = GstSupplyKinds::sql(QStringLiteral("si"));
    // A large invoice's lines are grouped apart: the B2C groups leave them to their own table.
    static const QString large = B2cLargeInvoice::sql(QStringLiteral("s"));
    static const QString lineless = QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM sale_items si WHERE si.sale_id = s.id AND si.deleted_at IS NULL)");
    static const QList<DaySums> sums{
        {QStringLiteral("derived_sale_day_b2c"),
         QStringLiteral(
             "SELECT s.sale_date, s.place_of_supply_state_name, s.supply_type, si.gst_rate, %1, %2, "
             "COUNT(DISTINCT s.id), SUM(si.unit_price * si.quantity), SUM(si.taxable_value), "
             "SUM(si.cgst_amount), SUM(si.sgst_amount), SUM(si.igst_amount), SUM(si.cess_amount), "
             "SUM(si.total_amount) FROM sale_items si INNER JOIN sales s ON s.id = si.sale_id "
             "WHERE s.deleted_at IS NULL AND si.deleted_at IS NULL AND "
             "(s.customer_gstin IS NULL OR TRIM(s.customer_gstin) = '')")
             .arg(kind, large),
         QStringLiteral("s.place_of_supply_state_name, s.supply_type, si.gst_rate, %1, %2").arg(kind, large),
         QStringLiteral("place_of_supply_state_name, supply_type, gst_rate, supply_kind, b2c_large"),
         QStringLiteral("SUM(invoice_count) AS invoice_count, SUM(gross_amount) AS gross_amount, "
                        "SUM(total_taxable) AS total_taxable, SUM(total_cgst) AS total_cgst, SUM(total_sgst) "
                        "AS total_sgst, SUM(total_igst) AS total_igst, SUM(total_cess) AS total_cess, "
                        "SUM(total_value) AS total_value")},
        {QStringLiteral("derived_sale_day_hsn"),
         QStringLiteral(
             "SELECT s.sale_date, COALESCE(si.hsn_code, p.hsn_code, 'N/A'), si.gst_rate, MAX(p.id), "
             "SUM(si.quantity), SUM(si.taxable_value), SUM(si.cgst_amount), SUM(si.sgst_amount), "
             "SUM(si.igst_amount), SUM(si.cess_amount), SUM(si.total_amount) FROM sale_items si "
             "INNER JOIN sales s ON s.id = si.sale_id INNER JOIN products p ON p.id = si.product_id "
             "WHERE s.deleted_at IS NULL AND si.deleted_at IS NULL"),
         QStringLiteral("COALESCE(si.hsn_code, p.hsn_code, 'N/A'), si.gst_rate"),
         QStringLiteral("hsn_code, gst_rate"),
         QStringLiteral("MAX(product_id) AS product_id, SUM(total_qty) AS total_qty, SUM(total_taxable) AS "
                        "total_taxable, SUM(total_cgst) AS total_cgst, SUM(total_sgst) AS total_sgst, "
                        "SUM(total_igst) AS total_igst, SUM(total_cess) AS total_cess, SUM(total_value) AS "
                        "total_value"),
         QStringLiteral("+sale_date")},
        {QStringLiteral("derived_sale_day_rates"),
         QStringLiteral("SELECT s.sale_date, si.gst_rate, SUM(si.tax_amount), SUM(si.taxable_value), "
                        "SUM(si.cgst_amount), SUM(si.sgst_amount), SUM(si.igst_amount), SUM(si.cess_amount), "
                        "SUM(si.total_amount) FROM sale_items si INNER JOIN sales s ON s.id = si.sale_id "
                        "WHERE s.deleted_at IS NULL AND si.deleted_at IS NULL"),
         QStringLiteral("si.gst_rate"), QStringLiteral("gst_rate"),
         QStringLiteral(
             "SUM(total_tax) AS total_tax, SUM(total_taxable) AS total_taxable, SUM(total_cgst) AS "
             "total_cgst, SUM(total_sgst) AS total_sgst, SUM(total_igst) AS total_igst, "
             "SUM(total_cess) AS total_cess, SUM(total_value) AS total_value")},
        {QStringLiteral("derived_sale_day_kinds"),
         QStringLiteral("SELECT s.sale_date, s.supply_type, %1, %2, SUM(si.taxable_value) FROM sale_items si "
                        "INNER JOIN sales s ON s.id = si.sale_id WHERE s.deleted_at IS NULL AND "
                        "si.deleted_at IS NULL")
             .arg(DerivedTables::registeredBuyerSql(QStringLiteral("s.customer_gstin")), kind),
         QStringLiteral("s.supply_type, %1, %2")
             .arg(DerivedTables::registeredBuyerSql(QStringLiteral("s.customer_gstin")), kind),
         QStringLiteral("supply_type, registered, supply_kind"),
         QStringLiteral("SUM(total_taxable) AS total_taxable")},
        // Each sale's output tax is its lines' sums (see GstLiabilityTotals): the sales whose heads agree
        // summed together by supply type, each other sale in a row of its own for the set-off's rules.
        {QStringLiteral("derived_sale_day_output"),
         QStringLiteral(
             "SELECT s.sale_date, s.rowid AS doc, UPPER(COALESCE(s.supply_type, 'INTRA_STATE')) = "
             "'INTER_STATE' AS inter, SUM(si.tax_amount) AS tax, SUM(si.cgst_amount) AS cgst, "
             "SUM(si.sgst_amount) AS sgst, SUM(si.igst_amount) AS igst, SUM(si.cess_amount) AS cess "
             "FROM sales s CROSS JOIN sale_items si ON si.sale_id = s.id AND si.deleted_at IS NULL "
             "WHERE s.deleted_at IS NULL"),
         QStringLiteral("s.rowid"), QStringLiteral("inter, agreeing, doc"),
         QStringLiteral(
             "SUM(tax) AS tax, SUM(cgst) AS cgst, SUM(sgst) AS sgst, SUM(igst) AS igst, SUM(cess) AS "
             "cess"),
         QStringLiteral("sale_date"),
         QStringLiteral(
             "SELECT sale_date, inter, agreeing, CASE WHEN agreeing THEN NULL ELSE doc END, SUM(tax), "
             "SUM(cgst), SUM(sgst), SUM(igst), SUM(cess) FROM (SELECT *, CASE WHEN inter THEN igst > 0 "
             "ELSE cgst > 0 AND sgst > 0 AND ABS(cgst - sgst) < 0.02 END AS agreeing FROM (%1)) "
             "GROUP BY sale_date, inter, agreeing, 4")},
        {QStringLiteral("derived_sale_day_lineless"),
         QStringLiteral("SELECT s.sale_date, %1, COUNT(*) FROM sales s WHERE s.deleted_at IS NULL")
             .arg(lineless),
         lineless, QStringLiteral("lineless"), QStringLiteral("SUM(sales) AS sales")},
    };
    return sums;
}

// The rows of `sums` for the days `dayCondition` (on s.sale_date) picks, as the summary table holds them.
QString daySumsSql(const DaySums& sums, const QString& dayCondition) {
    const QString grouped = sums.select + QLatin1String(" AND ") + dayCondition +
                            QLatin1String(" GROUP BY s.sale_date, ") + sums.groups;
    return sums.regrouped.isEmpty() ? grouped : sums.regrouped.arg(grouped);
}

// Days summed per transaction while filling, so the progress moves and a stop loses little.
constexpr int kDaysPerStep = 30;

const QString kDefinitionTable = QStringLiteral("derived_summary_definition");

DerivedTables::Progress& progressHandler() {
    static DerivedTables::Progress handler;
    return handler;
}

// The steps of one preparation as the progress handler hears them: the first at once, the last also
// when the preparation stops early, so a progress shown never stays up.
class Steps {
public:
    explicit Steps(int total) : _total(total) { report(); }
    ~Steps() {
        if (_done < _total) {
            _done = _total;
            report();
        }
    }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    void advance(int steps) {
        _done = std::min(_total, _done + steps);
        report();
    }

private:
    void report() const {
        if (_total > 0 && progressHandler())
            progressHandler()(_done, _total);
    }
    int _total;
    int _done = 0;
};

struct PresentObject {
    QString type;
    QString sql;
};

// Each derived object in the file by name.
QHash<QString, PresentObject> presentObjects(SqlConnection& db) {
    QHash<QString, PresentObject> objects;
    for (const RowMap& row : db.query(QStringLiteral(
             "SELECT name, type, sql FROM sqlite_master WHERE name LIKE 'derived\\_%' ESCAPE '\\'")))
        objects.insert(
            row.value(QStringLiteral("name")).toText(),
            {row.value(QStringLiteral("type")).toText(), row.value(QStringLiteral("sql")).toText()});
    return objects;
}

// The day summaries' own objects: their tables (the stale days and the definition's too) and the
// triggers that mark days stale. An index, on a summary or not, is only a way of reading.
bool isSummaryObject(const DerivedObject& object) {
    return qstrcmp(object.type, "index") != 0;
}

QStringList summaryTables() {
    QStringList tables;
    for (const DerivedObject& object : kObjects)
        if (qstrcmp(object.type, "table") == 0)
            tables.append(QString::fromLatin1(object.name));
    return tables;
}

// The table an index statement of allObjects is on.
QString indexedTable(const QString& sql) {
    const qsizetype on = sql.indexOf(QLatin1String(" ON ")) + 4;
    return sql.mid(on, sql.indexOf(QLatin1Char('('), on) - on);
}

// What one preparation of a file has to do, read from the file before anything is written.
struct Plan {
    QHash<QString, PresentObject> present;
    // The day summaries are made again and refilled: their definition is not the one they were filled by.
    bool summaries = false;
    // The file was filled before it kept its summaries' digest, by the objects of today: it gets the
    // digest alone.
    bool digestOnly = false;
    QStringList obsolete;
    QStringList indexes;
    int days = 0;

    int objects() const {
        int summaryObjects = 0;
        for (const DerivedObject& object : kObjects)
            summaryObjects += isSummaryObject(object) ? 1 : 0;
        return static_cast<int>(obsolete.size() + indexes.size()) +
               (summaries ? summaryObjects : (digestOnly ? 1 : 0));
    }
};

// The day summaries' definition: their objects' statements and the statements that fill them. A file
// whose summaries were filled by another one is filled again.
QString summaryDigest() {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const DerivedObject& object : kObjects) {
        if (isSummaryObject(object))
            digest.addData(QByteArray(object.sql) + '\n');
    }
    for (const DaySums& sums : daySums())
        digest.addData(daySumsSql(sums, QStringLiteral("s.sale_date = ?")).toUtf8() + '\n');
    return QString::fromLatin1(digest.result().toHex());
}

Plan planFor(SqlConnection& db) {
    Plan plan;
    plan.present = presentObjects(db);
    bool summariesAsToday = true;
    for (const DerivedObject& object : kObjects) {
        const QString name = QString::fromLatin1(object.name);
        if (isSummaryObject(object) && name != kDefinitionTable)
            summariesAsToday = summariesAsToday && plan.present.value(name).sql == QLatin1String(object.sql);
    }
    const bool digestKept = plan.present.value(kDefinitionTable).sql == QLatin1String(kDefinitionTableSql);
    if (!summariesAsToday)
        plan.summaries = true;
    else if (!plan.present.contains(kDefinitionTable))
        plan.digestOnly = true;
    else
        plan.summaries =
            !digestKept ||
            db.queryValue(QStringLiteral("SELECT digest FROM derived_summary_definition")).toText() !=
                summaryDigest();
    const QStringList tables = summaryTables();
    QSet<QString> known;
    for (const auto& [name, sql] : allObjects()) {
        known.insert(name);
        if (!sql.startsWith(QLatin1String("CREATE INDEX")))
            continue;
        if (plan.present.value(name).sql != sql || (plan.summaries && tables.contains(indexedTable(sql))))
            plan.indexes.append(name);
    }
    for (auto it = plan.present.begin(); it != plan.present.end(); ++it) {
        if (!known.contains(it.key()))
            plan.obsolete.append(it.key());
    }
    plan.days = static_cast<int>(
        (plan.summaries ? db.queryValue(QStringLiteral("SELECT COUNT(DISTINCT sale_date) FROM sales"))
                        : db.queryValue(QStringLiteral("SELECT COUNT(*) FROM derived_stale_sale_days")))
            .toInteger(0));
    return plan;
}

// Drops what no definition of today names and, when the summaries' definition changed, makes every
// summary table and trigger again with every sale day stale: in one transaction, so no read and no
// write ever meets the summaries emptied but not yet stale.
void makeSummaries(SqlConnection& db, const Plan& plan) {
    if (plan.obsolete.isEmpty() && !plan.summaries && !plan.digestOnly)
        return;
    withTransaction(db, [&](SqlConnection& tx) {
        for (const QString& name : plan.obsolete)
            tx.executeScript(QStringLiteral("DROP %1 IF EXISTS %2")
                                 .arg(plan.present.value(name).type, sqlQuoteIdentifier(name)));
        if (plan.summaries) {
            for (const DerivedObject& object : kObjects) {
                if (isSummaryObject(object))
                    tx.executeScript(QStringLiteral("DROP %1 IF EXISTS %2")
                                         .arg(QLatin1String(object.type), QLatin1String(object.name)));
            }
            for (const DerivedObject& object : kObjects) {
                if (isSummaryObject(object))
                    tx.executeScript(QString::fromLatin1(object.sql));
            }
            tx.execute(
                QStringLiteral("INSERT INTO derived_stale_sale_days SELECT DISTINCT sale_date FROM sales"));
        } else if (plan.digestOnly) {
            tx.executeScript(QString::fromLatin1(kDefinitionTableSql));
        }
        if (plan.summaries || plan.digestOnly)
            tx.execute(QStringLiteral("INSERT INTO derived_summary_definition VALUES (?)"),
                       {summaryDigest()});
    });
}

void refresh(SqlConnection& db, Steps* steps) {
    QList<SqlValue> days;
    for (const RowMap& row : db.query(QStringLiteral("SELECT sale_date FROM derived_stale_sale_days")))
        days.append(row.value(QStringLiteral("sale_date")));
    if (days.isEmpty())
        return;
    const int total = static_cast<int>(days.size());
    if (steps)
        qInfo().noquote() << QStringLiteral("Summing %1 sale days for the GST reports").arg(total);
    for (int start = 0; start < total; start += kDaysPerStep) {
        withTransaction(db, [&](SqlConnection& tx) {
            for (int i = start; i < std::min(total, start + kDaysPerStep); ++i) {
                const QList<SqlValue> day{days.at(i)};
                for (const DaySums& sums : daySums()) {
                    tx.execute(QStringLiteral("DELETE FROM %1 WHERE sale_date = ?").arg(sums.table), day);
                    tx.execute(QStringLiteral("INSERT INTO %1 ").arg(sums.table) +
                                   daySumsSql(sums, QStringLiteral("s.sale_date = ?")),
                               day);
                }
                tx.execute(QStringLiteral("DELETE FROM derived_stale_sale_days WHERE sale_date = ?"), day);
            }
        });
        if (steps)
            steps->advance(std::min(kDaysPerStep, total - start));
    }
}
} // namespace

void DerivedTables::setProgressHandler(Progress progress) {
    progressHandler() = std::move(progress);
}

void DerivedTables::prepare(SqlConnection& db) {
    for (const char* table : kBaseTables) {
        if (!db.tableExists(QString::fromLatin1(table)))
            return;
    }
    // SQLite keeps each object's statement as it was given, so an object made by an older definition
    // is told from today's by its statement alone, and only it is made again.
    const Plan plan = planFor(db);
    const int objects = plan.objects();
    if (objects == 0) {
        refresh(db, nullptr);
        return;
    }
    Steps steps(objects + plan.days);
    makeSummaries(db, plan);
    steps.advance(objects - static_cast<int>(plan.indexes.size()));
    QHash<QString, QString> statements;
    for (const auto& [name, sql] : allObjects())
        statements.insert(name, sql);
    for (const QString& index : plan.indexes) {
        withTransaction(db, [&](SqlConnection& tx) {
            tx.executeScript(QStringLiteral("DROP INDEX IF EXISTS %1").arg(sqlQuoteIdentifier(index)));
            tx.executeScript(statements.value(index));
        });
        steps.advance(1);
    }
    refresh(db, &steps);
}

void DerivedTables::refreshSaleDays(SqlConnection& db) {
    refresh(db, nullptr);
}

DerivedTables::SaleDaySource DerivedTables::saleDaySource(SqlConnection& db, SaleDaySummary summary,
                                                          const QString& startDate, const QString& endDate) {
    const DaySums& sums = daySums().at(static_cast<int>(summary));
    SqlConditions period;
    period.period(QStringLiteral("sale_date"), startDate, endDate);
    QList<SqlValue> stale;
    for (const RowMap& row :
         db.query(QStringLiteral("SELECT sale_date FROM derived_stale_sale_days") + period.where(),
                  period.values()))
        stale.append(row.value(QStringLiteral("sale_date")));
    if (stale.isEmpty())
        return {sums.table, {}};
    // The up-to-date days folded into one row per group, the period's first such day standing for them
    // all, so the caller's grouping and its period hold for them as for a stale day's rows.
    QString days = QStringLiteral("?");
    for (qsizetype i = 1; i < stale.size(); ++i)
        days += QStringLiteral(", ?");
    SqlConditions upToDate;
    upToDate.period(sums.foldedDate, startDate, endDate)
        .add(sums.foldedDate + QStringLiteral(" NOT IN (") + days + QLatin1Char(')'));
    SaleDaySource source;
    source.sql = QStringLiteral("(SELECT MIN(sale_date) AS sale_date, %1, %2 FROM %3")
                     .arg(sums.keys, sums.folded, sums.table) +
                 upToDate.where() + QStringLiteral(" GROUP BY ") + sums.keys + QStringLiteral(" UNION ALL ") +
                 daySumsSql(sums, QStringLiteral("s.sale_date IN (") + days + QLatin1Char(')')) +
                 QLatin1Char(')');
    // The period's bounds, the stale days left out of the first part, then those summed in the second.
    source.values = upToDate.values() + stale + stale;
    return source;
}

QStringList DerivedTables::objectNames() {
    QStringList names;
    for (const auto& object : allObjects())
        names.append(object.first);
    return names;
}

QString DerivedTables::registeredBuyerSql(const QString& gstinColumn) {
    return QStringLiteral("(%1 IS NOT NULL AND TRIM(%1) != '')").arg(gstinColumn);
}

QString DerivedTables::numberSeriesSql(const QString& column) {
    return QStringLiteral("substr(%1, 1, %2)").arg(column, secondHyphenSql(column));
}

QString DerivedTables::numberSerialSql(const QString& column) {
    return QStringLiteral("CAST(substr(%1, %2 + 1) AS INTEGER)").arg(column, secondHyphenSql(column));
}

QString DerivedTables::secondHyphenSql(const QString& column) {
    return QStringLiteral("(instr(%1, '-') + instr(substr(%1, instr(%1, '-') + 1), '-'))").arg(column);
}

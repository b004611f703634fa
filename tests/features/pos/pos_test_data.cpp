/*
 * Fills the application's database with the rows a sale test starts from and reads back the rows a
 * sale leaves behind. The SQL here runs on the connection of the AppDatabase singleton, so the
 * database must be open before a helper is called. Registrations are inserted directly, while
 * customers and products go through the repository and the catalogue fixture. The reading helpers
 * return plain numbers or rows in rowid order for the tests to compare.
 */
#include "pos_test_data.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/utils/id_generator.h"
#include "features/customer/data/customer_repository.h"
#include "features/party/data/party_fields.h"
#include "support/catalogue_fixture.h"

SqlConnection& PosTestData::db() {
    return *AppDatabase::instance().database();
}

// GSTIN, address and pincode are left out; a test that prints them updates the row by the returned
// id.
QString PosTestData::addRegistration(const QString& stateCode, bool active) {
    const QString id = IdGenerator::generate();
    db().insert(QStringLiteral("gst_registrations"),
                RowMap{{QStringLiteral("id"), id},
                       {QStringLiteral("legal_name"), QStringLiteral("Registered Seller")},
                       {QStringLiteral("state_code"), stateCode},
                       {QStringLiteral("state_name"), QStringLiteral("Seller State")},
                       {QStringLiteral("is_active"), active ? 1 : 0}});
    return id;
}

Customer PosTestData::addCustomer(const QString& name, const std::optional<QString>& stateCode,
                                  const std::optional<QString>& gstin) {
    PartyFields fields;
    fields.name = name;
    fields.phone = QStringLiteral("9800000000");
    fields.gstin = gstin;
    fields.stateCode = stateCode;
    const Customer customer = CustomerRepository().create(fields);
    // Null and a filled code come back as created; a present but empty one goes on to the update.
    if (!stateCode || !stateCode->isEmpty())
        return customer;
    // The form stores a blank code as NULL; rows from other devices can still carry an empty one.
    db().execute(QStringLiteral("UPDATE customers SET state_code = '' WHERE id = ?"), {*customer.id});
    // Read again so that the returned customer carries the empty code now stored, not what
    // create() returned.
    return Customer::fromMap(
        db().query(QStringLiteral("SELECT * FROM customers WHERE id = ?"), {*customer.id}).first());
}

Product PosTestData::addProduct(const ProductRecipe& recipe) {
    // "Gel Pen" becomes "SKU-GEL PEN", so names that differ just in case share a SKU.
    NewProduct input = CatalogueFixture::draft(QStringLiteral("SKU-") + recipe.name.toUpper());
    input.name = recipe.name;
    input.hsnCode = recipe.hsnCode;
    input.taxCategory = TaxCategory::fromString(recipe.taxCategory);
    input.gstRate = recipe.gstRate;
    input.cessRate = recipe.cessRate;
    input.sellingPrice = recipe.sellingPrice;
    input.costPrice = recipe.costPrice;
    input.openingStock = recipe.stock;
    input.batchNumber = QStringLiteral("B-") + recipe.name;
    return CatalogueFixture::create(input);
}

double PosTestData::batchStock(const QString& batchId) {
    return db()
        .queryValue(QStringLiteral("SELECT current_stock FROM product_batches WHERE id = ?"), {batchId})
        .toDouble();
}

int PosTestData::count(const QString& table) {
    // A table name cannot be bound as a parameter, so it is quoted into the statement.
    return static_cast<int>(
        db().queryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sqlQuoteIdentifier(table)))
            .toInteger());
}

QList<RowMap> PosTestData::rows(const QString& table, const QStringList& columns) {
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(sqlQuoteIdentifier(column));
    // One arg() call with both values fills them in a single pass, so a "%2" inside a column name
    // stays as it is.
    return db().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                          .arg(quoted.join(QStringLiteral(", ")), sqlQuoteIdentifier(table)));
}

QList<RowMap> PosTestData::saleOutbox() {
    return db().query(QStringLiteral(
        "SELECT table_name, row_id, operation, payload, status FROM sync_outbox WHERE table_name IN "
        "('sales', 'sale_items', 'inventory_movements', 'gst_documents', 'ledger_entries') ORDER BY rowid"));
}

/*
 * Fills an empty rate table with the fixed GST slabs, in one transaction and under one timestamp.
 * A table that already has a row is left as it is, so a repeated call adds nothing and edited
 * rates survive. The step to schema version 3 calls it right after creating the table, and
 * FieldCheck::gstRate later reads the active rows.
 */
#include "core/database/gst_tax_rates_seeder.h"

#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"

namespace {
// In each slab cgst and sgst are half of rate and igst is the whole: 18 gives 9 + 9 within a
// state, or 18 between states. A new slab must keep that split, since nothing here checks it.
struct Slab {
    double rate;
    double cgst;
    double sgst;
    double igst;
    const char* description;
};

const Slab kSlabs[] = {
    {0, 0, 0, 0, "Nil Rated (0%)"},
    {0.25, 0.125, 0.125, 0.25, "Special Rate (0.25%) - Precious Stones"},
    {3, 1.5, 1.5, 3, "Special Rate (3%) - Gold & Silver"},
    {5, 2.5, 2.5, 5, "Standard Low (5%)"},
    {12, 6, 6, 12, "Standard Middle (12%)"},
    {18, 9, 9, 18, "Standard Standard (18%)"},
    {28, 14, 14, 28, "Standard High (28%)"},
};
} // namespace

void GstTaxRatesSeeder::seed(SqlConnection& db) {
    SqlTransaction transaction(db);
    if (db.queryValue(QStringLiteral("SELECT COUNT(*) FROM gst_tax_rates")).toInteger(0) >= 1) {
        transaction.commit();
        return;
    }
    // One moment for the whole seed, so the slabs read as one batch.
    const qint64 now = Platform::clock().nowMs();
    for (const Slab& slab : kSlabs) {
        // Ids are generated on each seeding, so the same slab has different ids in two separately
        // seeded files.
        db.insert(QStringLiteral("gst_tax_rates"), RowMap{
                                                       {QStringLiteral("id"), IdGenerator::generate()},
                                                       {QStringLiteral("rate"), slab.rate},
                                                       {QStringLiteral("cgst_rate"), slab.cgst},
                                                       {QStringLiteral("sgst_rate"), slab.sgst},
                                                       {QStringLiteral("igst_rate"), slab.igst},
                                                       {QStringLiteral("cess_rate"), 0.0},
                                                       {QStringLiteral("effective_from"), "2017-07-01"},
                                                       {QStringLiteral("description"), slab.description},
                                                       {QStringLiteral("is_active"), 1},
                                                       {QStringLiteral("created_at"), now},
                                                       {QStringLiteral("updated_at"), now},
                                                   });
    }
    transaction.commit();
}

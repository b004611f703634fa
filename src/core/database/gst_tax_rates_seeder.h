#pragma once

class SqlConnection;

// The GST rate slabs every file starts with.
class GstTaxRatesSeeder {
public:
    // Inserts the seven slabs unless gst_tax_rates already holds a row (active or not). Must run
    // inside the caller's transaction.
    static void seed(SqlConnection& db);
};

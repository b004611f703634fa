/*
 * Builds a page of made-up rows in two forms at once: the JSON objects grouped by table, as the
 * merge takes them, and a flat list of table and row for plain inserts. Both come from the same
 * objects, with rowOf turning each into its stored form, so the two ways of writing a page can be
 * compared.
 */
#include "pulled_page.h"

#include <QJsonArray>

namespace {
// The row as the merge stores it: times in milliseconds, truth values as 0 or 1.
RowMap rowOf(const QJsonObject& object) {
    RowMap row;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The order matters only for keys ending in "_at": a bool is taken first, and any other
        // value there is read as seconds and multiplied by 1000.
        if (it.value().isBool())
            row.set(it.key(), it.value().toBool() ? 1 : 0);
        else if (it.key().endsWith(QLatin1String("_at")))
            row.set(it.key(), static_cast<qint64>(it.value().toDouble()) * 1000);
        else
            row.set(it.key(), SqlValue::fromJson(it.value()));
    }
    return row;
}
} // namespace

PulledPage PulledPage::make(int rowCount, int firstGroup) {
    PulledPage page;
    QJsonArray products;
    QJsonArray batches;
    QJsonArray movements;
    // A group is ten rows: a product, a batch and eight movements. A remainder is dropped, so 505
    // gives 50 groups and 500 rows, and fewer than 10 gives none.
    const int groups = rowCount / 10;
    const qint64 createdAt = 1767225600;
    for (int g = firstGroup; g < firstGroup + groups; ++g) {
        const QString product = QStringLiteral("P%1").arg(g, 8, 10, QLatin1Char('0'));
        const QString batch = QStringLiteral("B%1").arg(g, 8, 10, QLatin1Char('0'));
        const QJsonObject productRow{{"id", product},           {"name", "Product " + product},
                                     {"sku", "SKU-" + product}, {"gst_rate", 18},
                                     {"created_at", createdAt}, {"updated_at", createdAt}};
        const QJsonObject batchRow{
            {"id", batch},          {"product_id", product}, {"batch_number", "1"},
            {"cost_price", 40.5},   {"selling_price", 55},   {"opening_stock", 100},
            {"current_stock", 100}, {"is_primary", true},    {"created_at", createdAt}};
        products.append(productRow);
        batches.append(batchRow);
        // The product goes in before the batch and movements that name it, as the plain inserts
        // keep this order with foreign keys on.
        page.rows.append({"products", rowOf(productRow)});
        page.rows.append({"product_batches", rowOf(batchRow)});
        for (int m = 0; m < 8; ++m) {
            // The group number keeps movement ids apart between groups; movements 0 and 4 are
            // purchases, the other six sales.
            const QJsonObject movement{{"id", QStringLiteral("M%1-%2").arg(g).arg(m)},
                                       {"product_id", product},
                                       {"batch_id", batch},
                                       {"type", m % 4 == 0 ? "purchase" : "sale"},
                                       {"quantity", 2},
                                       {"date", "2026-01-01"},
                                       {"created_at", createdAt}};
            movements.append(movement);
            page.rows.append({"inventory_movements", rowOf(movement)});
        }
    }
    page.cloudUpdates =
        QJsonObject{{"products", products}, {"product_batches", batches}, {"inventory_movements", movements}};
    return page;
}

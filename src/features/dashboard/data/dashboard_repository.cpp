/*
 * Reads all dashboard figures in one call, each with its own query on the application database.
 * Totals and counts skip rows marked with deleted_at, and the two product lists arrive already
 * sorted and limited, so the page shows them as they come.
 */
#include "features/dashboard/data/dashboard_repository.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"

DashboardMetrics DashboardRepository::getDashboardMetrics() {
    auto db = AppDatabase::instance().database();
    // One reading of the date supplies both year and month; in March 2025 the pattern is 2025-03%,
    // with the month padded to two digits as in the ISO text.
    const QDate today = Platform::clock().today();
    // Business dates are ISO texts, so the year-month prefix selects the current calendar month.
    const QString monthPattern =
        QStringLiteral("%1-%2%").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0'));

    DashboardMetrics m;
    m.monthSales = db->queryValue(QStringLiteral("SELECT SUM(total_amount) as total FROM sales "
                                                 "WHERE sale_date LIKE ? AND deleted_at IS NULL"),
                                  {monthPattern})
                       .toDouble();
    m.monthPurchases = db->queryValue(QStringLiteral("SELECT SUM(total_amount) as total FROM purchases "
                                                     "WHERE purchase_date LIKE ? AND deleted_at IS NULL"),
                                      {monthPattern})
                           .toDouble();
    // A batch of 10 pieces at cost 4.5 adds 45.
    m.stockValue = db->queryValue(QStringLiteral("SELECT SUM(current_stock * cost_price) as total_val "
                                                 "FROM product_batches WHERE deleted_at IS NULL"))
                       .toDouble();
    m.customerCount =
        db->queryValue(QStringLiteral("SELECT COUNT(*) as count FROM customers WHERE deleted_at IS NULL"))
            .toInteger();
    m.productCount =
        db->queryValue(QStringLiteral("SELECT COUNT(*) as count FROM products WHERE deleted_at IS NULL"))
            .toInteger();

    // The join keeps products without a live batch: they count as stock 0 against the default
    // minimum 5 and are listed. The batch's deleted_at test belongs in ON, since in WHERE it would
    // drop products whose batches are all deleted. With batches of 3 and 4 pieces and reorder
    // levels 5 and 8, the total 7 is compared with the highest level, 8, so the product is listed.
    const auto lowRows = db->query(QStringLiteral(
        "SELECT p.id, p.name, p.sku, COALESCE(MAX(b.reorder_level), 5.0) as min_stock_level, "
        "COALESCE(SUM(b.current_stock), 0) as total_stock "
        "FROM products p LEFT JOIN product_batches b ON b.product_id = p.id AND b.deleted_at IS NULL "
        "WHERE p.deleted_at IS NULL GROUP BY p.id "
        "HAVING total_stock <= COALESCE(MAX(b.reorder_level), 5.0) ORDER BY total_stock ASC LIMIT 10"));
    for (const RowMap& row : lowRows)
        m.lowStockProducts.append({row[QStringLiteral("name")].toText(), row[QStringLiteral("sku")].toText(),
                                   row[QStringLiteral("total_stock")].toDouble(),
                                   row[QStringLiteral("min_stock_level")].toDouble()});

    // There is no date condition, so the ranking spans all months, unlike the sales total above.
    const auto topRows = db->query(QStringLiteral(
        "SELECT p.id, p.name, p.sku, SUM(si.quantity) as total_qty, SUM(si.subtotal) as total_rev "
        "FROM sale_items si INNER JOIN products p ON p.id = si.product_id "
        "WHERE si.deleted_at IS NULL GROUP BY p.id ORDER BY total_qty DESC LIMIT 5"));
    // The values fill the struct by position; quantity and revenue are both doubles, so a swap
    // would still compile.
    for (const RowMap& row : topRows)
        m.topSellingProducts.append({row[QStringLiteral("name")].toText(),
                                     row[QStringLiteral("total_qty")].toDouble(),
                                     row[QStringLiteral("total_rev")].toDouble()});
    return m;
}

/*
 * Turns a route into a newly made page. A constant hash maps each route to a function that creates
 * its page, so looking up a route constructs nothing but the page asked for. build() calls the
 * function it finds and falls back to the dashboard otherwise.
 */
#include "navigation/route_pages.h"

#include "features/category/presentation/pages/category_list_page.h"
#include "features/customer/presentation/pages/customer_list_page.h"
#include "features/dashboard/presentation/pages/dashboard_page.h"
#include "features/dues/presentation/pages/dues_page.h"
#include "features/godown/presentation/pages/godown_list_page.h"
#include "features/inventory/presentation/pages/inventory_page.h"
#include "features/ledger/presentation/pages/ledger_page.h"
#include "features/partnership/presentation/pages/partnerships_page.h"
#include "features/pos/presentation/pages/pos_page.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/purchase/presentation/pages/purchase_list_page.h"
#include "features/reports/presentation/pages/reports_page.h"
#include "features/sales/presentation/pages/sales_history_page.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/supplier/presentation/pages/supplier_list_page.h"
#include "features/unit/presentation/pages/unit_list_page.h"

#include <QHash>
#include <QString>

namespace {
using Factory = QWidget* (*)();

// One instance per page class gives the table a plain function pointer of a common type. The page
// is made without a parent, so it lives until the caller adopts or deletes it.
template <class Page> QWidget* make() {
    return new Page;
}

const QHash<QString, Factory>& factories() {
    // One line per screen: {QStringLiteral("/route"), make<ItsPage>},
    // clang-format off
    static const QHash<QString, Factory> table = {
        {QStringLiteral("/"), make<DashboardPage>},
        {QStringLiteral("/dues"), make<DuesPage>},
        {QStringLiteral("/ledger"), make<LedgerPage>},
        {QStringLiteral("/pos"), make<PosPage>},
        {QStringLiteral("/reports"), make<ReportsPage>},
        {QStringLiteral("/settings"), make<SettingsPage>},
        {QStringLiteral("/suppliers"), make<SupplierListPage>},
        {QStringLiteral("/customers"), make<CustomerListPage>},
        {QStringLiteral("/inventory"), make<InventoryPage>},
        {QStringLiteral("/sales"), make<SalesHistoryPage>},
        {QStringLiteral("/purchases"), make<PurchaseListPage>},
        {QStringLiteral("/partnerships"), make<PartnershipsPage>},
        {QStringLiteral("/products"), make<ProductListPage>},
        {QStringLiteral("/categories"), make<CategoryListPage>},
        {QStringLiteral("/units"), make<UnitListPage>},
        {QStringLiteral("/godowns"), make<GodownListPage>},
    };
    // clang-format on
    return table;
}
} // namespace

QWidget* RoutePages::build(const QString& route) {
    // For a missing key value() returns a default Factory, a null pointer, so this one test covers
    // the lookup. Keys match whole: "/products" finds its page, while "/products/12" does not and
    // gets the dashboard.
    if (const Factory factory = factories().value(route))
        return factory();
    return new DashboardPage;
}

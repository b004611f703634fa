/*
 * Holds the sidebar's destinations in one constant table, built on the first call and handed out
 * by reference from then on.
 */
#include "navigation/drawer_item.h"

const QList<DrawerItem>& DrawerItem::all() {
    // Each row gives key, label, route, icon and section in the order of the struct's fields; all
    // are strings, so a swapped pair still compiles. Rows of one section stand together, and a new
    // row belongs beside its section's others to keep it so.
    static const QList<DrawerItem> items = {
        {"dashboard", "Dashboard", "/", "dashboard", "Overview"},
        {"products", "Products", "/products", "inventory_2", "Inventory"},
        {"categories", "Categories", "/categories", "category", "Inventory"},
        {"units", "Units", "/units", "straighten", "Inventory"},
        {"inventory", "Inventory", "/inventory", "swap_vertical_circle", "Inventory"},
        {"godowns", "Godowns", "/godowns", "warehouse", "Inventory"},
        {"pos", "POS Terminal", "/pos", "point_of_sale", "Transactions"},
        {"sales", "Sales History", "/sales", "receipt_long", "Transactions"},
        {"purchases", "Purchases", "/purchases", "shopping_cart", "Transactions"},
        {"customers", "Customers", "/customers", "groups", "People"},
        {"suppliers", "Suppliers", "/suppliers", "local_shipping", "People"},
        {"ledger", "Ledgers", "/ledger", "account_balance_wallet", "Financials"},
        {"dues", "Dues & Credit", "/dues", "pending_actions", "Financials"},
        {"reports", "Reports", "/reports", "insights", "Financials"},
        {"partnerships", "Partnerships", "/partnerships", "handshake", "Business"},
        {"settings", "Settings", "/settings", "settings", "Business"},
    };
    return items;
}

/*
 * Holds the constant catalogue of reports and finds a report by its id. catalogue() builds the
 * groups from literals through group(), and item() searches them in order. ReportsProvider and
 * ReportsPage compare against the same id strings, so an id changed here must be changed there
 * too.
 */
#include "features/reports/presentation/providers/report_group.h"

namespace {
// Each inner list must hold four strings in the order id, title, icon, description, because they
// are read by index. The group's name is not repeated in the lists: it is put in between icon and
// description, where ReportItem has its group member.
ReportGroup group(const char* name, const char* icon,
                  std::initializer_list<std::initializer_list<const char*>> items) {
    // The name is set before the loop, since each item copies it from here.
    ReportGroup made{QString::fromUtf8(name), QString::fromUtf8(icon), {}};
    for (const auto& fields : items) {
        const auto* f = fields.begin();
        made.items.append({QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QString::fromUtf8(f[2]),
                           made.name, QString::fromUtf8(f[3])});
    }
    return made;
}
} // namespace

const QList<ReportGroup>& ReportGroup::catalogue() {
    // Built on the first call and kept until the program ends, so references to the groups and
    // their items stay valid for callers that hold them.
    static const QList<ReportGroup> groups{
        group("Sales", "point_of_sale",
              {{"sales_summary", "Sales Summary", "summarize",
                "High-level sales revenue, invoice counts, and payment modes breakdown."},
               {"sales_register", "Sales Register", "receipt_long",
                "Itemized sales transaction log with customer, tax, and total values."},
               {"product_profitability", "Product Profitability", "trending_up",
                "Margin analysis, cost of goods sold, and gross profitability per SKU."}}),
        group("Inventory", "inventory_2",
              {{"current_stock", "Current Stock", "warehouse",
                "Current real-time stock balances across all items and godowns."},
               {"low_stock", "Low Stock", "warning_amber",
                "Items below or nearing their reorder levels requiring procurement."},
               {"stock_movement", "Stock Movement", "compare_arrows",
                "Chronological audit trail of stock ins, outs, and physical adjustments."},
               {"expiry", "Expiry", "event_busy",
                "Batch expiry tracking, shelf life aging, and expired item risk."}}),
        group("Purchases", "shopping_cart",
              {{"purchase_register", "Purchase Register", "list_alt",
                "Chronological supplier bills, taxable procurement, and payment statuses."}}),
        group("Parties", "people",
              {{"customer_outstanding", "Customer Outstanding", "account_circle",
                "Receivables aging and credit dues from retail & wholesale customers."},
               {"supplier_outstanding", "Supplier Outstanding", "local_shipping",
                "Payables ledger and outstanding balances owed to suppliers."}}),
        group("Financial", "account_balance_wallet",
              {{"profit_and_loss", "Profit & Loss", "analytics",
                "Estimated income statement from revenue, COGS, and operating expenses."}}),
        group("GST & Tax", "receipt",
              {{"gst_summary", "GST Summary", "pie_chart",
                "Taxable sales/purchases, output GST, eligible ITC, and estimated net tax payable."},
               {"gstr1", "GSTR-1", "outbox",
                "Monthly outward supplies return: B2B, B2C, HSN and rate-wise summaries, credit notes."},
               {"gstr3b", "GSTR-3B", "account_balance",
                "Summary tax return: output tax liability, eligible/ineligible ITC, and net tax payable."},
               {"document_summary", "Document Summary", "format_list_numbered",
                "Invoice and credit note series numbers, total issued, and cancellations count."}}),
    };
    return groups;
}

// A plain search from the first group on: "gstr1" passes five groups and is found as the second
// item of the sixth. The result refers into the static catalogue and is not a copy.
const ReportItem& ReportGroup::item(const QString& id) {
    for (const ReportGroup& g : catalogue()) {
        for (const ReportItem& i : g.items) {
            if (i.id == id)
                return i;
        }
    }
    // An unknown id ends here, which needs the first group to exist and to have at least one
    // report.
    return catalogue().first().items.first();
}

#pragma once

#include "core/enums/gst_supply_kind.h"
#include "core/services/gst_tax_liability_summary.h"

#include <array>

class QString;

// The amounts of one sale or credit note that its output tax is taken from.
struct GstOutputDocument {
    bool interState = false;
    double tax = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double cess = 0;
};

// The amounts of one purchase line that its input tax credit is taken from.
struct GstCreditLine {
    bool interState = false;
    bool eligible = true;
    double taxable = 0;
    double tax = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double cess = 0;
    double itcCgst = 0;
    double itcSgst = 0;
    double itcIgst = 0;
    double itcCess = 0;
};

// A period's tax heads, summed document by document in the order they are read, then handed to the
// set-off. Purchase lines barred from credit are summed apart, as the credit they would have given.
class GstLiabilityTotals {
public:
    void addSale(const GstOutputDocument& sale) { _sales.addOutput(sale); }
    // The summed amounts of sales of one supply type whose heads agree (an inter-state one with IGST
    // above 0; an intra-state one with CGST and SGST above 0 and within 0.02 of each other): each
    // would be taken as stored, so their sum is.
    void addAgreeingSales(const GstOutputDocument& sales) { _sales.addAgreeing(sales); }
    void addReturn(const GstOutputDocument& creditNote) { _returns.addOutput(creditNote); }
    // The value of sale lines of one kind (of credit-note lines, negative) in the outward supplies.
    void addSupplyValue(GstSupplyKind kind, double value) { _supplies[std::size_t(kind)] += value; }
    void addPurchaseLine(const GstCreditLine& line);

    // The set-off of the sums, with the credit that was not eligible beside it.
    GstTaxLiabilitySummary summary() const;

    // "INTER_STATE" in any case. A missing supply type counts as intra-state, a missing eligibility
    // as eligible: callers pass those defaults for NULL.
    static bool isInterState(const QString& supplyType);
    static bool isEligible(const QString& eligibility);

private:
    struct Heads {
        double taxable = 0;
        double cgst = 0;
        double sgst = 0;
        double igst = 0;
        double cess = 0;
        void splitIntraState(double total);
        void addOutput(const GstOutputDocument& d);
        void addAgreeing(const GstOutputDocument& d);
        // The line's credit per head: its stored credit amounts when there are any, else its own tax.
        void addCredit(const GstCreditLine& line);
    };
    Heads _sales;
    Heads _returns;
    Heads _credit;
    Heads _ineligible;
    std::array<double, 5> _supplies{};
};

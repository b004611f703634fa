#pragma once

// The period sums the tax-liability set-off starts from; the report query builds them.
struct GstTaxLiabilityInput {
    double salesCgst = 0;
    double salesSgst = 0;
    double salesIgst = 0;
    double salesCess = 0;
    // Tax of the period's credit notes.
    double returnCgst = 0;
    double returnSgst = 0;
    double returnIgst = 0;
    double returnCess = 0;
    // Eligible input tax credit of the period's purchases.
    double itcCgst = 0;
    double itcSgst = 0;
    double itcIgst = 0;
    double itcCess = 0;
    // Taxable value of the period's purchase lines.
    double itcTaxable = 0;
    // Value of the taxable supplies at a rate above 0 less their credit notes, not below 0.
    double outwardTaxable = 0;
};

#pragma once

// A period's output tax per head, the input tax credit against it, and how the credit sets the tax
// off: what the GST summary and GSTR-3B both show. Every total is a field of its own so that readers
// never add amounts up differently.
struct GstSetOff {
    // Sales less credit notes per head, never below 0.
    double outputCgst = 0;
    double outputSgst = 0;
    double outputIgst = 0;
    double outputCess = 0;
    double totalOutputTax = 0;
    double itcCgst = 0;
    double itcSgst = 0;
    double itcIgst = 0;
    double itcCess = 0;
    double totalItc = 0;
    // Liability met from credit.
    double paidViaItcCgst = 0;
    double paidViaItcSgst = 0;
    double paidViaItcIgst = 0;
    double paidViaItcCess = 0;
    double totalPaidViaItc = 0;
    double cashPayableCgst = 0;
    double cashPayableSgst = 0;
    double cashPayableIgst = 0;
    double cashPayableCess = 0;
    double totalCashPayable = 0;
    // Credit left over after the set-off.
    double closingItcCgst = 0;
    double closingItcSgst = 0;
    double closingItcIgst = 0;
    double closingItcCess = 0;
    double totalClosingItc = 0;
};

#pragma once

#include <QtGlobal>

// A period's credit notes that the GSTR-1 credit-note table does not list, by the table they are
// netted in: those on taxable supplies to unregistered buyers on invoices that are not large (B2C
// Summary), and those on nil-rated, exempt or non-GST supplies (their own table).
struct CreditNotesNetted {
    qint64 inB2cSummary = 0;
    qint64 inNilRated = 0;

    bool any() const { return inB2cSummary > 0 || inNilRated > 0; }
};

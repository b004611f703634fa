#pragma once

#include "core/database/row_map.h"

#include <QString>

#include <optional>

class SqlConnection;
struct Sale;

// How a written sale is billed, decided here for every screen that shows it (the receipt, the sales
// history's detail): a tax invoice (or bill of supply) only when billed under a registration with a
// GSTIN, else a cash memo; and the place of supply it may name.
struct SaleBilling {
    bool taxInvoice = false;
    // "27 - Maharashtra": the sale's place of supply, else the seller's state; "-" when neither is known.
    // None on a cash memo to a buyer without a state of their own: the seller's state was not known when
    // its tax was worked out (as for Bihar), so a walk-in's place of supply would be a guess.
    std::optional<QString> placeOfSupply;
    // The registration that names the seller: the one the sale was billed under, else the active one;
    // none when the file has neither.
    std::optional<RowMap> seller;

    // Throws SqlError on a failed read.
    static SaleBilling of(SqlConnection& db, const Sale& sale);
};

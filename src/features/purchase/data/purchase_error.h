#pragma once

#include "core/database/store_refusal.h"

// A bill that was refused before anything was written, with the sentence the user reads.
class PurchaseError : public StoreRefusal {
public:
    using StoreRefusal::StoreRefusal;
};

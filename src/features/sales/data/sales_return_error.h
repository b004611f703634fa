#pragma once

#include "core/database/store_refusal.h"

// A return that was refused before anything was written, with the sentence the user reads.
class SalesReturnError : public StoreRefusal {
public:
    using StoreRefusal::StoreRefusal;
};

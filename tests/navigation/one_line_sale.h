#pragma once

#include "features/sales/data/sale_with_details.h"

// A sale of three Green Tea 100g at 50 each, for the dialogs opened on a sale.
SaleWithDetails oneLineSale();

#pragma once

#include "core/services/gst_line_calculation_result.h"
#include "features/purchase/data/purchase_draft_item.h"

#include <QMetaType>
#include <QString>

// One line of the bill being entered: the draft the bill is recorded from, its key in the form (two
// lines of one product and batch stay two lines) and its tax as the bill will compute it.
struct PurchaseFormLine {
    QString key;
    PurchaseDraftItem item;
    GstLineCalculationResult gst;
};

Q_DECLARE_METATYPE(PurchaseFormLine)

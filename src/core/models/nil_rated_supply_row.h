#pragma once

#include <QString>

// One row of GSTR-1's table of nil-rated, exempted and non-GST outward supplies: the period's supplies
// of one supply type to registered or to unregistered buyers, net of the period's credit notes on
// them. A taxable supply at 0 % counts as nil-rated.
struct NilRatedSupplyRow {
    bool interState = false;
    bool registered = false;
    double nilRated = 0;
    double exempted = 0;
    double nonGst = 0;

    // "Inter-State supplies to registered persons", as the return names its rows.
    QString description() const;
};

#pragma once

#include <QString>

// Which row of the return's outward supplies a sale line belongs to: taxable at a rate above 0,
// zero-rated, nil-rated (a taxable line at 0 % too), exempt or non-GST. Stored nowhere: it follows
// from a line's tax category and GST rate.
enum class GstSupplyKind { taxable = 0, zeroRated = 1, nilRated = 2, exempt = 3, nonGst = 4 };

namespace GstSupplyKinds {
// An SQL expression giving the kind (as its number) of the line whose columns `alias` names; the tax
// category is read as TaxCategory reads it (trimmed, any case, unknown texts taxable).
QString sql(const QString& alias);
} // namespace GstSupplyKinds

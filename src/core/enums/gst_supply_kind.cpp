#include "core/enums/gst_supply_kind.h"

#include "core/enums/tax_category.h"

namespace GstSupplyKinds {
QString sql(const QString& alias) {
    const auto stored = [](TaxCategory category) { return category.value(); };
    // Nearly every line is stored as taxable at a rate: that case is one comparison, where trimming and
    // upper-casing every line of a year's return costs about a third of its read.
    return QStringLiteral("(CASE WHEN %1.tax_category = '%11' AND %1.gst_rate > 0 THEN %10 "
                          "ELSE CASE UPPER(TRIM(%1.tax_category)) WHEN '%2' THEN %3 WHEN '%4' THEN %5 "
                          "WHEN '%6' THEN %7 WHEN '%8' THEN %9 ELSE CASE WHEN %1.gst_rate > 0 THEN %10 "
                          "ELSE %5 END END END)")
        .arg(alias, stored(TaxCategory::zeroRated), QString::number(int(GstSupplyKind::zeroRated)),
             stored(TaxCategory::nilRated), QString::number(int(GstSupplyKind::nilRated)),
             stored(TaxCategory::exempt), QString::number(int(GstSupplyKind::exempt)),
             stored(TaxCategory::nonGst), QString::number(int(GstSupplyKind::nonGst)))
        .arg(int(GstSupplyKind::taxable))
        .arg(stored(TaxCategory::taxable));
}
} // namespace GstSupplyKinds

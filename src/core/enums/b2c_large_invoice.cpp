/*
 * Builds the condition from one alias; a sale dated 2024-08-01 takes the lower limit, and a total
 * equal to the limit does not qualify.
 */
#include "core/enums/b2c_large_invoice.h"

QString B2cLargeInvoice::sql(const QString& alias) {
    return QStringLiteral(
               "((%1.customer_gstin IS NULL OR TRIM(%1.customer_gstin) = '') AND "
               "UPPER(COALESCE(%1.supply_type, 'INTRA_STATE')) = 'INTER_STATE' AND "
               "%1.total_amount > CASE WHEN %1.sale_date < '2024-08-01' THEN 250000 ELSE 100000 END)")
        .arg(alias);
}

/*
 * Reads the name and GSTIN for a report's preamble from a registration that is active and not
 * deleted, with a blank result when there is none.
 */
#include "features/reports/data/report_business.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"

ReportBusiness ReportBusiness::active() {
    const QList<RowMap> rows = AppDatabase::instance().database()->query(
        QStringLiteral("SELECT trade_name, legal_name, gstin FROM gst_registrations WHERE is_active = 1 AND "
                       "deleted_at IS NULL LIMIT 1"));
    if (rows.isEmpty())
        return {};
    const RowMap& row = rows.first();
    // The legal name steps in when the trade name yields no text, then an empty string.
    return {row.value(QStringLiteral("trade_name"))
                .toTrimmedText()
                .value_or(row.value(QStringLiteral("legal_name")).toTrimmedText().value_or(QString())),
            row.value(QStringLiteral("gstin")).toTrimmedText()};
}

#include "features/reports/data/report_business.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"

namespace {
std::optional<QString> nonBlank(const SqlValue& value) {
    if (value.isNull() || value.toText().trimmed().isEmpty())
        return std::nullopt;
    return value.toText().trimmed();
}
} // namespace

ReportBusiness ReportBusiness::active() {
    const QList<RowMap> rows = AppDatabase::instance().database()->query(
        QStringLiteral("SELECT trade_name, legal_name, gstin FROM gst_registrations WHERE is_active = 1 AND "
                       "deleted_at IS NULL LIMIT 1"));
    if (rows.isEmpty())
        return {};
    const RowMap& row = rows.first();
    return {nonBlank(row.value(QStringLiteral("trade_name")))
                .value_or(nonBlank(row.value(QStringLiteral("legal_name"))).value_or(QString())),
            nonBlank(row.value(QStringLiteral("gstin")))};
}

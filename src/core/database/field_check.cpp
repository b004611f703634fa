/*
 * Refuses unfit numbers by throwing StoreRefusal with a text that begins with the field's name.
 * The amount, quantity, stock and percent checks hand their bounds to inRange, while gstRate
 * compares with the rates in the file and falls back to percent when none is active.
 */
#include "core/database/field_check.h"

#include "core/database/sql_connection.h"
#include "core/database/store_refusal.h"
#include "core/utils/number_format.h"

#include <QStringList>

#include <cmath>

namespace {
[[noreturn]] void refuse(const QString& field, const QString& rule) {
    throw StoreRefusal(field + QLatin1Char(' ') + rule);
}

void inRange(const QString& field, double value, double low, bool lowAllowed, double high,
             const QString& highText) {
    // Must come first: every comparison with NaN is false, so NaN would pass both bounds below.
    FieldCheck::number(field, value);
    // The messages speak of 0, so low has to be 0. A quantity of 0 is refused, a stock level of 0
    // passes.
    if (value < low || (!lowAllowed && value == low))
        refuse(field, lowAllowed ? QStringLiteral("must not be negative.")
                                 : QStringLiteral("must be greater than 0."));
    if (value > high)
        refuse(field, QStringLiteral("must not be more than ") + highText + QLatin1Char('.'));
}
} // namespace

void FieldCheck::number(const QString& field, double value) {
    if (!std::isfinite(value))
        refuse(field, QStringLiteral("must be a number."));
}

void FieldCheck::amount(const QString& field, double value) {
    inRange(field, value, 0, true, kMaxAmount, NumberFormat::money(kMaxAmount));
}

// An unset value passes unchecked.
void FieldCheck::amount(const QString& field, const std::optional<double>& value) {
    if (value)
        amount(field, *value);
}

void FieldCheck::quantity(const QString& field, double value) {
    inRange(field, value, 0, false, kMaxQuantity, NumberFormat::decimal(kMaxQuantity));
}

void FieldCheck::stockLevel(const QString& field, double value) {
    inRange(field, value, 0, true, kMaxQuantity, NumberFormat::decimal(kMaxQuantity));
}

void FieldCheck::percent(const QString& field, double value) {
    inRange(field, value, 0, true, 100, NumberFormat::decimal(100) + QLatin1Char('%'));
}

void FieldCheck::gstRate(SqlConnection& db, const QString& field, double value) {
    number(field, value);
    QStringList slabs;
    bool known = false;
    db.forEachRow(QStringLiteral("SELECT DISTINCT rate FROM gst_tax_rates WHERE is_active = 1 ORDER BY rate"),
                  {}, [&](const RowMap& row) {
                      const double rate = row.value(QStringLiteral("rate")).toDouble();
                      // The tolerance absorbs rounding in stored doubles: 18.0000000001 matches
                      // 18, 18.01 does not.
                      known = known || std::fabs(rate - value) < 1e-9;
                      slabs.append(NumberFormat::decimal(rate) + QLatin1Char('%'));
                  });
    // Without this exit a file with no active rate would refuse every value.
    if (slabs.isEmpty()) {
        percent(field, value);
        return;
    }
    if (!known)
        refuse(field, QStringLiteral("must be one of the GST rates of this business: ") +
                          slabs.join(QStringLiteral(", ")) + QLatin1Char('.'));
}

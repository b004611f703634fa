/*
 * Turns a date into its April-to-March year label, and a label back into that year's first and
 * last moments.
 */
#include "core/utils/financial_year_util.h"

#include <QStringList>

#include <stdexcept>

QString FinancialYearUtil::getFinancialYear(const QDate& date) {
    // January to March belong to the year begun the previous April: 10 Feb 2026 gives 2025 here
    // and "2025-26" in the end.
    const int first = date.month() > 3 ? date.year() : date.year() - 1;
    // Two digits, zero-padded below: 1999 gives "1999-00".
    const int second = (((first + 1) % 100) + 100) % 100;
    return QStringLiteral("%1-%2").arg(first).arg(second, 2, 10, QLatin1Char('0'));
}

QPair<QDateTime, QDateTime> FinancialYearUtil::getFinancialYearRange(const QString& label) {
    const QStringList parts = label.split(QLatin1Char('-'));
    if (parts.size() != 2)
        throw std::invalid_argument("Invalid financial year label: " + label.toStdString());
    bool ok = false;
    const int first = parts.at(0).toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument("Invalid financial year label: " + label.toStdString());
    return {QDateTime(QDate(first, 4, 1), QTime(0, 0, 0, 0)),
            QDateTime(QDate(first + 1, 3, 31), QTime(23, 59, 59, 0))};
}

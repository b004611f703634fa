#pragma once

#include <QDateTime>
#include <QPair>
#include <QString>

// The Indian financial year, 1 April to 31 March, labelled "2025-26".
class FinancialYearUtil {
public:
    static QString getFinancialYear(const QDate& date);
    static QString getFinancialYear(const QDateTime& dateTime) { return getFinancialYear(dateTime.date()); }
    // Start 1 April 00:00:00.000 and end 31 March 23:59:59.000, local time. Throws std::invalid_argument
    // when the first part of the label is not a decimal number.
    static QPair<QDateTime, QDateTime> getFinancialYearRange(const QString& label);
};

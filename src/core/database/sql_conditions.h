#pragma once

#include "core/database/sql_value.h"

#include <QList>
#include <QString>
#include <QStringList>

// The WHERE clause of a list or report query with its bound values, in the order the conditions are
// added. Clauses and column names come from the caller's code; only the values come from input.
class SqlConditions {
public:
    // A condition without a value.
    SqlConditions& add(const QString& clause);
    // `clause` with one "?" bound to `value`, left out when the value is empty.
    SqlConditions& addIfGiven(const QString& clause, const QString& value);
    // "column = ?" for a list filter; nothing when the filter is blank or "all". The value is trimmed.
    SqlConditions& matching(const QString& column, const QString& filter);
    // Dates from startDate and up to endDate, each left out when empty.
    SqlConditions& period(const QString& column, const QString& startDate, const QString& endDate);
    // Any of `columns` containing the trimmed search text; nothing when it is blank.
    SqlConditions& containing(const QStringList& columns, const QString& searchText);

    // " WHERE a AND b", or nothing without conditions.
    QString where() const;
    const QList<SqlValue>& values() const { return _values; }

private:
    QStringList _clauses;
    QList<SqlValue> _values;
};

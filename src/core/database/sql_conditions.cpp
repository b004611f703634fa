/*
 * Collects clause texts and their values in two lists that must stay in step: question marks are
 * bound by position, so values are appended in the order their clauses place them. where() joins
 * the clauses with AND, and values() has to be bound together with that text.
 */
#include "core/database/sql_conditions.h"

SqlConditions& SqlConditions::add(const QString& clause) {
    // The clause must hold no question mark, since no value is stored for it and the later ones
    // would shift.
    _clauses.append(clause);
    return *this;
}

SqlConditions& SqlConditions::addIfGiven(const QString& clause, const QString& value) {
    if (!value.isEmpty()) {
        _clauses.append(clause);
        _values.append(value);
    }
    return *this;
}

SqlConditions& SqlConditions::matching(const QString& column, const QString& filter) {
    const QString value = filter.trimmed();
    if (value == QLatin1String("all"))
        return *this;
    return addIfGiven(column + QStringLiteral(" = ?"), value);
}

SqlConditions& SqlConditions::period(const QString& column, const QString& startDate,
                                     const QString& endDate) {
    addIfGiven(column + QStringLiteral(" >= ?"), startDate);
    return addIfGiven(column + QStringLiteral(" <= ?"), endDate);
}

SqlConditions& SqlConditions::containing(const QStringList& columns, const QString& searchText) {
    const QString search = searchText.trimmed();
    if (search.isEmpty() || columns.isEmpty())
        return *this;
    const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
    QStringList matches;
    for (const QString& column : columns) {
        matches.append(column + QStringLiteral(" LIKE ?"));
        _values.append(pattern);
    }
    // AND binds tighter than OR, hence the parentheses: columns a and b give (a LIKE ? OR b LIKE
    // ?), with the pattern stored twice.
    _clauses.append(QLatin1Char('(') + matches.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    return *this;
}

QString SqlConditions::where() const {
    return _clauses.isEmpty() ? QString()
                              : QStringLiteral(" WHERE ") + _clauses.join(QStringLiteral(" AND "));
}

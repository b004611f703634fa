#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Tells whether a text holds a search text the way SqlConditions::containing's SQL does, without a
// query: SQLite's LIKE against "%" + trimmed search + "%". ASCII letters match either case, every
// other character only itself; a "%" typed in the search stands for any run of characters and a "_"
// for any one character, exactly as SQLite reads them. Lists held in memory filter with it, so a
// keystroke narrows them at once and gives the rows the query would.
class ContainsMatcher {
public:
    explicit ContainsMatcher(const QString& searchText);

    // A blank search narrows nothing.
    bool isBlank() const { return _blank; }
    bool matches(QStringView text) const;
    // The search between its "%" signs, letters folded to lower case; a "_" in them stands for any
    // character. Every other character of them is in every text the search lets through.
    const QList<QString>& segments() const { return _segments; }

private:
    // Position just past the first match of `segment` at or after `from`, or -1.
    static qsizetype find(QStringView text, qsizetype from, QStringView segment);
    static qsizetype matchAt(QStringView text, qsizetype at, QStringView segment);

    bool _blank = true;
    // The search between its "%" signs, letters folded to lower case; empty pieces dropped.
    QList<QString> _segments;
};

#pragma once

#include <QStringList>

#include <functional>

class SqlConnection;

// Tables, indexes and triggers of this program's own that make the GST reports and the pulled-stock
// rebuild fast on a busy shop's file. They are not part of the shared schema: they are never pushed,
// never counted in its version, and are made when a file is opened (rebuilt there when any is
// missing). Every name starts with "derived_".
//
// Indexes of the numbered documents' series and serials make the next document number cheap.
//
// Per-day summaries of the sale lines (B2C groups, HSN groups, rate groups) are kept by triggers on
// sales, sale_items and products that mark the sale days a write touched as stale; a stale day is
// summed again from its lines before the reports read the summaries.
class DerivedTables {
public:
    // Called while a file's summaries are first filled: days summed so far, days in all.
    using Progress = std::function<void(int done, int total)>;
    static void setProgressHandler(Progress progress);

    // Creates what is missing, filling the summaries of an existing file, then brings stale days up to
    // date. A file without the shared schema's sales tables is left alone.
    static void prepare(SqlConnection& db);
    // Sums the stale days again. Cheap when nothing was written since the last call.
    static void refreshSaleDays(SqlConnection& db);

    static QStringList objectNames();

    // A document number's series as this program numbers its documents, the text up to and including
    // the second hyphen ("INV-K7P-" of "INV-K7P-0000012"; shorter when there are fewer hyphens), and
    // the serial after it as SQLite casts that text to an integer. An index of each numbered column
    // holds both, so the highest serial of a series is one index step however many documents it has;
    // a query must spell the expressions exactly as these give them.
    static QString numberSeriesSql(const QString& column);
    static QString numberSerialSql(const QString& column);

private:
    // 1-based position of the number's second hyphen; of its only one when it has one, else 0.
    static QString secondHyphenSql(const QString& column);
};

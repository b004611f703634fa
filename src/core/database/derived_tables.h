#pragma once

#include "core/database/sql_value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class SqlConnection;

// Tables, indexes and triggers of this program's own that make the GST reports and the pulled-stock
// rebuild fast on a busy shop's file. They are not part of the shared schema: they are never pushed,
// never counted in its version, and are made when a file is opened (there, each one missing or made by
// another statement is made again, alone). Every name starts with "derived_".
//
// Indexes of the numbered documents' series and serials make the next document number cheap.
//
// Per-day summaries of the sale lines (B2C groups, HSN groups, rate groups, the value of each kind of
// supply, the sales still without lines) are kept by triggers on sales, sale_items and products that mark the
// sale days a write touched as stale. The writing connection sums a stale day again from its lines
// (refreshSaleDays); a read, which never writes, sums the stale days of its own moment of the file from their
// lines as it goes (saleDaySource).
class DerivedTables {
public:
    // Called on the preparing thread while prepare makes objects and fills summaries: the steps done
    // (objects made or dropped, days summed) and the steps in all. The first call comes before the first
    // step; the last one has done == total, also when the preparation stopped early.
    using Progress = std::function<void(int done, int total)>;
    static void setProgressHandler(Progress progress);

    // Drops the derived objects of no definition of today's, makes each index that is missing or was
    // made by another statement, and, only when the day summaries' own definition (their tables, the
    // triggers that mark days stale and the statements that sum a day) is not the one the file's
    // summaries were filled by, makes them again and fills them; then brings stale days up to date. A
    // file without the shared schema's sales tables is left alone.
    static void prepare(SqlConnection& db);
    // Sums the stale days again. Cheap when nothing was written since the last call.
    static void refreshSaleDays(SqlConnection& db);

    enum class SaleDaySummary { b2c, hsn, rates, kinds, output, lineless };
    // What a read takes in place of a per-day summary table (in FROM, its values bound before the
    // caller's own): the table itself while no day of the period is stale in the moment of the file
    // the read sees; else the period's up-to-date days, folded into one row per group, beside the stale
    // days summed from their lines exactly as a refresh would store them. The caller narrows it to the
    // period on sale_date and groups it; the columns are the table's.
    struct SaleDaySource {
        QString sql;
        QList<SqlValue> values;
    };
    static SaleDaySource saleDaySource(SqlConnection& db, SaleDaySummary summary, const QString& startDate,
                                       const QString& endDate);

    static QStringList objectNames();

    // 1 when the GSTIN column holds a GSTIN (not blanks only), else 0: the buyer is registered.
    static QString registeredBuyerSql(const QString& gstinColumn);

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

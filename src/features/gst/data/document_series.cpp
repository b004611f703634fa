#include "features/gst/data/document_series.h"

#include "core/database/derived_tables.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/platform/platform.h"
#include "core/platform/random_source.h"
#include "features/sync/data/sync_meta_repository.h"

namespace {
// No I or O, which a cashier reading a number aloud would take for 1 and 0.
const QString kAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
constexpr int kCodeLength = 3;
constexpr int kDrawLimit = 1000;

struct Numbered {
    const char* prefix;
    const char* table;
    const char* column;
};

Numbered numberedOf(DocumentSeries::Kind kind) {
    switch (kind) {
    case DocumentSeries::Kind::saleInvoice:
        return {"INV", "sales", "invoice_number"};
    case DocumentSeries::Kind::creditNote:
        return {"CN", "sales_returns", "return_number"};
    case DocumentSeries::Kind::purchaseBill:
        return {"PUR", "purchases", "invoice_number"};
    }
    return {"INV", "sales", "invoice_number"};
}

bool isCode(const QString& text) {
    if (text.size() != kCodeLength)
        return false;
    for (const QChar c : text) {
        if (!kAlphabet.contains(c))
            return false;
    }
    return true;
}
} // namespace

std::optional<QString> DocumentSeries::storedCode() {
    const std::optional<QString> stored = SyncMetaRepository::instance().getString(codeKey);
    if (!stored || !isCode(*stored))
        return std::nullopt;
    return stored;
}

bool DocumentSeries::codeIsUsed(SqlConnection& tx, const QString& code) {
    for (const Kind kind : {Kind::saleInvoice, Kind::creditNote, Kind::purchaseBill}) {
        const Numbered numbered = numberedOf(kind);
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 GLOB ? LIMIT 1")
                                .arg(QLatin1String(numbered.table), QLatin1String(numbered.column));
        if (!tx.queryValue(sql,
                           {QLatin1String(numbered.prefix) + QLatin1Char('-') + code + QStringLiteral("-*")})
                 .isNull())
            return true;
    }
    return !tx.queryValue(QStringLiteral("SELECT 1 FROM gst_documents WHERE document_number GLOB ? LIMIT 1"),
                          {QStringLiteral("*-") + code + QStringLiteral("-*")})
                .isNull();
}

QString DocumentSeries::code(SqlConnection& tx) {
    if (const std::optional<QString> stored = storedCode())
        return *stored;
    // A code already in this business's documents belongs to another device (or an earlier file).
    for (int draw = 0; draw < kDrawLimit; ++draw) {
        QString candidate;
        for (int i = 0; i < kCodeLength; ++i)
            candidate += kAlphabet.at(static_cast<int>(Platform::random().nextInt(kAlphabet.size())));
        if (codeIsUsed(tx, candidate))
            continue;
        SyncMetaRepository::instance().setString(codeKey, candidate, &tx);
        return candidate;
    }
    throw SqlError(QStringLiteral("No free document series code is left for this business."));
}

QString DocumentSeries::series(SqlConnection& tx, Kind kind) {
    return QLatin1String(numberedOf(kind).prefix) + QLatin1Char('-') + code(tx);
}

QString DocumentSeries::nextNumber(SqlConnection& tx, Kind kind) {
    const Numbered numbered = numberedOf(kind);
    const QString prefix = series(tx, kind) + QLatin1Char('-');
    // The highest serial, not a count: a typed supplier bill number of the same form must not be
    // repeated. GLOB is case-sensitive like the series comparison. Every number of the prefix has the
    // prefix's two hyphens as its first two (a code holds none), so its series is the prefix and its
    // serial the text after it: the series and serial index gives the highest in one step, not a walk
    // over a year of numbers. The pattern is built in SQL, not bound whole: SQLite prepares a statement
    // again at every run when a bound pattern could change its plan.
    const QString column = QLatin1String(numbered.column);
    const QString sql =
        QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE %3 = ?1 AND %4 GLOB ?1 || '[0-9]*'")
            .arg(DerivedTables::numberSerialSql(column), QLatin1String(numbered.table),
                 DerivedTables::numberSeriesSql(column), column);
    const qint64 last = tx.queryValue(sql, {prefix}).toInteger();
    return prefix + QStringLiteral("%1").arg(last + 1, serialDigits, 10, QLatin1Char('0'));
}

QString DocumentSeries::seriesSql(const QString& numberColumn, Kind kind) {
    const QString prefix = QLatin1String(numberedOf(kind).prefix);
    const QString codeClass = QStringLiteral("[A-HJ-NP-Z2-9]");
    return QStringLiteral("CASE WHEN %1 GLOB '%2-%3%3%3-*' THEN substr(%1, 1, %4) ELSE '%2' END")
        .arg(numberColumn, prefix, codeClass)
        .arg(prefix.size() + 1 + kCodeLength);
}

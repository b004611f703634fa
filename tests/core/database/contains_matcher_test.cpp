#include "core/database/contains_matcher.h"
#include "core/database/sql_connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The matcher must let through exactly the texts that the SQL it stands in for lets through, so
// every case is also asked of SQLite itself.
TEST(ContainsMatcherTest, MatchesExactlyWhatSqliteLikeMatches) {
    struct Case {
        const char16_t* text;
        const char16_t* search;
        bool matches;
    };
    const Case cases[] = {
        {u"Basmati Rice", u"rice", true},
        {u"Basmati Rice", u"  RICE ", true},
        {u"Basmati Rice", u"ice b", false},
        {u"Basmati Rice", u"", true},
        {u"", u"a", false},
        {u"", u"%", true},
        // Only ASCII letters fold; other letters match only themselves.
        {u"ÉCLAIR", u"éclair", false},
        {u"ÉCLAIR", u"Éclair", true},
        {u"straße", u"STRASSE", false},
        // "%" and "_" typed in the search are wildcards, as SQLite reads them.
        {u"Soap 50g", u"so%g", true},
        {u"Soap 50g", u"g%so", false},
        {u"Soap 50g", u"50_", true},
        {u"Soap 50", u"50_", false},
        {u"Soap", u"s__p", true},
        {u"Soap", u"s_p", false},
        {u"aXbXc", u"a%b%c", true},
        {u"aab", u"a_b", true},
        {u"100%", u"0%%", true},
        // "_" takes one character, also one outside the basic plane (two UTF-16 units).
        {u"a😀b", u"a_b", true},
        {u"a😀b", u"a__b", false},
        {u"😀", u"😀", true},
        // A backslash is an ordinary character (the query has no ESCAPE).
        {u"C:\\tmp", u"\\t", true},
        {u"a.b", u"a.b", true},
        {u"axb", u"a.b", false},
    };

    QTemporaryDir dir;
    SqlConnection db(dir.filePath(QStringLiteral("like.db")));
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString search = QString::fromUtf16(c.search);
        const QString pattern = QLatin1Char('%') + search.trimmed() + QLatin1Char('%');
        const bool sqlite = db.queryValue(QStringLiteral("SELECT ? LIKE ?"), {text, pattern}).integer() == 1;
        SCOPED_TRACE(text.toStdString() + " / " + search.toStdString());
        EXPECT_EQ(sqlite, c.matches);
        EXPECT_EQ(ContainsMatcher(search).matches(text), c.matches);
    }
    EXPECT_TRUE(ContainsMatcher(QStringLiteral("  ")).isBlank());
    EXPECT_FALSE(ContainsMatcher(QStringLiteral("%")).isBlank());
}

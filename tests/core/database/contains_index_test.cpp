#include "core/database/contains_index.h"
#include "core/database/contains_matcher.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {
using Texts = QList<std::optional<QString>>;

std::vector<QStringView> views(const Texts& texts) {
    std::vector<QStringView> out;
    for (const std::optional<QString>& text : texts)
        out.push_back(text ? QStringView(*text) : QStringView());
    return out;
}

// What the index must answer: the rows with a present text the matcher lets through.
QList<qsizetype> expected(const QList<Texts>& rows, const ContainsMatcher& search) {
    QList<qsizetype> kept;
    for (qsizetype row = 0; row < rows.size(); ++row)
        for (const std::optional<QString>& text : rows.at(row))
            if (search.isBlank() || (text && search.matches(*text))) {
                kept.append(row);
                break;
            }
    return kept;
}
} // namespace

// The index stands in for matching each record's own texts, so after every kind of change (texts
// replaced by longer, shorter or absent ones, rows removed, the buffer compacted) it must let
// through the rows that matching the records directly does.
TEST(ContainsIndexTest, LetsThroughWhatMatchingTheRecordsLetsThroughAcrossChanges) {
    QList<Texts> rows;
    ContainsIndex index;
    for (int i = 0; i < 40; ++i) {
        const Texts texts{QStringLiteral("Product %1").arg(i), QStringLiteral("SKU%1").arg(i),
                          i % 3 == 0 ? std::nullopt
                                     : std::optional<QString>(QStringLiteral("09%1").arg(i % 7))};
        rows.append(texts);
        index.append(views(texts));
    }
    // "renamed 2" finds rows only once their texts were replaced, "rÉ" none: É is not E.
    const QStringList searches{"",   "product 1",  "sku3", "09",        "%", "1%2",
                               "_9", "Product 39", "x",    "renamed 2", "rÉ"};
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(index.size(), rows.size());
        for (const QString& text : searches) {
            SCOPED_TRACE(text.toStdString());
            const ContainsMatcher search(text);
            EXPECT_EQ(index.matching(search), expected(rows, search));
        }
        // Narrowing an earlier result gives the rows of the whole list that remain.
        const QList<qsizetype> ones = index.matching(ContainsMatcher(QStringLiteral("1")));
        EXPECT_EQ(index.matching(ContainsMatcher(QStringLiteral("11")), ones),
                  expected(rows, ContainsMatcher(QStringLiteral("11"))));
    };
    check("appended");

    // Replaced often enough that the replaced texts outgrow the live ones and the buffer compacts.
    for (int round = 0; round < 3; ++round)
        for (qsizetype row = 0; row < rows.size(); row += 2) {
            const Texts texts{QStringLiteral("Renamed %1 %2").arg(row).arg(round), std::nullopt};
            rows[row] = texts;
            index.replace(row, views(texts));
        }
    check("replaced");

    for (const qsizetype row : {qsizetype(39), qsizetype(0), qsizetype(17)}) {
        rows.removeAt(row);
        index.remove(row);
    }
    check("removed");

    // A row whose texts are all absent matches nothing, not even "%".
    const Texts none{std::nullopt};
    rows.append(none);
    index.append(views(none));
    check("absent");

    index.clear();
    rows.clear();
    check("cleared");
}

#include "core/models/row_reader.h"

#include <gtest/gtest.h>

#include <vector>

// A reader's lookups start where the one before ended; whatever order a model reads its columns in,
// each read finds its own column, and a column the row lacks still reads as NULL.
TEST(RowReaderTest, EveryOrderOfLookupsFindsEachColumn) {
    const RowMap row{{QStringLiteral("id"), QStringLiteral("S1")},
                     {QStringLiteral("cgst_rate"), 9.0},
                     {QStringLiteral("sgst_rate"), 9.5},
                     {QStringLiteral("igst_rate"), 18.0},
                     {QStringLiteral("created_at"), qint64(7)}};
    const std::vector<std::vector<const char*>> orders{
        {"id", "cgst_rate", "sgst_rate", "igst_rate", "created_at"},
        {"created_at", "igst_rate", "sgst_rate", "cgst_rate", "id"},
        {"sgst_rate", "missing", "sgst_rate", "id", "igst_rate", "missing", "created_at", "cgst_rate"},
    };
    for (const auto& order : orders) {
        const RowReader reader(row);
        for (const char* column : order) {
            const QString name = QString::fromLatin1(column);
            SCOPED_TRACE(name.toStdString());
            if (name == QLatin1String("id"))
                EXPECT_EQ(reader.text(column), QStringLiteral("S1"));
            else if (name == QLatin1String("created_at"))
                EXPECT_EQ(reader.integer(column), 7);
            else if (name == QLatin1String("missing"))
                EXPECT_FALSE(reader.number(column).has_value());
            else
                EXPECT_EQ(reader.number(column), row.value(name).toDouble());
        }
    }
}

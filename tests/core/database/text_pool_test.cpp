#include "core/database/text_pool.h"

#include <gtest/gtest.h>

// Texts read apart that are equal end up sharing one string, while the difference between a NULL
// column, an empty text and an absent value survives the pooling.
TEST(TextPoolTest, EqualTextsShareOneStringAndNullEmptyAndAbsentStayApart) {
    TextPool pool;
    const QString first = pool.shared(QString::fromLatin1("2024-04-01"));
    QString second = QString::fromLatin1("2024-04-01");
    std::optional<QString> third = QString::fromLatin1("2024-04-01");
    ASSERT_NE(first.constData(), second.constData());
    pool.share(second, third);
    EXPECT_EQ(second.constData(), first.constData());
    EXPECT_EQ(third->constData(), first.constData());

    EXPECT_TRUE(pool.shared(QString()).isNull());
    const QString empty = pool.shared(QStringLiteral(""));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(pool.shared(std::optional<QString>()).has_value());
    EXPECT_EQ(pool.shared(QStringLiteral("29")), QStringLiteral("29"));
}

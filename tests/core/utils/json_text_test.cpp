/*
 * Checks how one JSON value becomes plain text: strings without quotes, whole numbers without a
 * point, arrays and objects as compact JSON.
 */
#include "core/utils/json_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(JsonTextTest, PrintsValuesTheWayTheCloudWroteThem) {
    // An empty string gives an empty text, while null and undefined give std::nullopt, so a blank
    // stays apart from a missing value.
    const QList<QPair<QJsonValue, std::optional<QString>>> cases{
        {QJsonValue(QStringLiteral("B-7")), QStringLiteral("B-7")},
        {QJsonValue(42), QStringLiteral("42")},
        {QJsonValue(-3.0), QStringLiteral("-3")},
        {QJsonValue(9007199254740991.0), QStringLiteral("9007199254740991")},
        {QJsonValue(1.5), QStringLiteral("1.5")},
        {QJsonValue(0.1), QStringLiteral("0.1")},
        {QJsonValue(true), QStringLiteral("true")},
        {QJsonValue(QJsonArray{1, QStringLiteral("a")}), QStringLiteral(R"([1,"a"])")},
        {QJsonValue(QJsonObject{{"k", 1}}), QStringLiteral(R"({"k":1})")},
        {QJsonValue(QString()), QString()},
        {QJsonValue(), std::nullopt},
        {QJsonValue(QJsonValue::Undefined), std::nullopt},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(JsonText::of(value), text) << text.value_or(QStringLiteral("<none>")).toStdString();
}

#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// Writes JSON object text whose key order is part of a contract (outbox payloads, the stored session,
// shortcut overrides). QJsonObject sorts its keys, so it cannot be used for these.
class OrderedJsonWriter {
public:
    using Pairs = QList<QPair<QString, QJsonValue>>;

    // Compact JSON object text with the keys in the given order. Nested arrays and objects are written
    // by Qt's own writer. A number that is not finite (infinite or NaN), at any depth, is refused with
    // std::invalid_argument naming its key: JSON has no such numbers, and null would stand in for it.
    static QString object(const Pairs& pairs);
    static QString value(const QJsonValue& value);

    // The pieces of the same text, for writers that build it straight from their own values: each
    // is written exactly as Qt's JSON writer writes it. A number that is not finite is refused as
    // object() refuses it, naming `name`.
    static void appendString(QString& out, QStringView text);
    static void appendNumber(QString& out, double number, const QString& name);
    static void appendInteger(QString& out, qint64 number);
};

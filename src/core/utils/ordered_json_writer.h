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
    // by Qt's own writer.
    static QString object(const Pairs& pairs);
    static QString value(const QJsonValue& value);
};

#pragma once

#include <QString>

// A number with its noun in the form that agrees with it: "1 item", "2 items", "0 items".
class CountText {
public:
    // The plural is the singular with "s" unless given ("1 batch", "2 batches").
    static QString of(qint64 count, const QString& singular, const QString& plural = QString());
};

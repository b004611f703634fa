#pragma once

#include <QString>
#include <QStringList>

// Qt's JSON objects sort their members, but some answers carry meaning in the order the sender wrote
// them (validation errors, one line per field). This reads that order from the JSON text itself.
class JsonMemberOrder {
public:
    // Names of the members of the object held by the top-level member `member`, in document order.
    // Empty when the text is not an object or the member is not an object.
    static QStringList ofMember(const QString& jsonText, const QString& member);
};

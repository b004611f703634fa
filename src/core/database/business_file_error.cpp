#include "core/database/business_file_error.h"

namespace {
QString sentence(BusinessFileError::Kind kind, const QString& path) {
    if (kind == BusinessFileError::Kind::foreign)
        return QStringLiteral("The file %1 is not a business file of this program. It has been left as "
                              "it is.")
            .arg(path);
    return QStringLiteral("The business file %1 is damaged. Nothing has been written to it, so it can "
                          "still be recovered. A fresh copy of the business can be started from the cloud.")
        .arg(path);
}
} // namespace

BusinessFileError::BusinessFileError(Kind kind, const QString& path)
    : StoreRefusal(sentence(kind, path)), _kind(kind), _path(path) {}

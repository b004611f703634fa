/*
 * Turns the reason a business file was refused into the sentence the user reads. The constructor
 * passes that sentence to StoreRefusal as the message and keeps the kind and path, so a caller can
 * tell the cases apart without reading the text.
 */
#include "core/database/business_file_error.h"

#include <QFileInfo>

namespace {
// The damaged text is the fall-through: a kind added to the enum without a branch here would be
// reported as damaged.
QString sentence(BusinessFileError::Kind kind, const QString& path) {
    if (kind == BusinessFileError::Kind::foreign)
        return QStringLiteral("The file %1 is not a business file of this program. It has been left as "
                              "it is.")
            .arg(path);
    if (kind == BusinessFileError::Kind::readOnly)
        return QStringLiteral("The shop's file %1 cannot be written: it is marked read-only. Allow writing "
                              "to it (or put a writable copy in its place), then sign in again.")
            .arg(path);
    // The folder is derived from the path, so /data/shop.db names /data. Both go into one arg
    // call, which fills them in a single pass: a "%2" inside the path itself stays as it is.
    if (kind == BusinessFileError::Kind::readOnlyFolder)
        return QStringLiteral("The shop's file %1 cannot be written: its folder %2 does not allow writing, "
                              "and the file keeps its journal beside it. Allow writing to the folder, then "
                              "sign in again.")
            .arg(path, QFileInfo(path).absolutePath());
    if (kind == BusinessFileError::Kind::notAFile)
        return QStringLiteral("The shop's file %1 cannot be opened: there is a folder or something else "
                              "that is not a file in its place. Move it away (or put the shop's file "
                              "there), then sign in again.")
            .arg(path);
    return QStringLiteral("The business file %1 is damaged. Nothing has been written to it, so it can "
                          "still be recovered. A fresh copy of the business can be started from the cloud.")
        .arg(path);
}
} // namespace

// The base is built before the members, so the sentence is made from the parameters, not from
// _kind and _path.
BusinessFileError::BusinessFileError(Kind kind, const QString& path)
    : StoreRefusal(sentence(kind, path)), _kind(kind), _path(path) {}

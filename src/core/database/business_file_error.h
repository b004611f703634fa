#pragma once

#include "core/database/store_refusal.h"

#include <QString>

// A business file that is refused when it is opened, before anything is written to it. The file is
// left exactly as it was, so a damaged one can still be recovered.
class BusinessFileError : public StoreRefusal {
public:
    enum class Kind {
        // SQLite's integrity check failed, or the file is not a database at all.
        damaged,
        // A sound SQLite file that does not hold this program's tables.
        foreign,
        // A file marked read-only, or one in a folder that takes no new files (its journal goes
        // beside it).
        readOnly,
        readOnlyFolder,
        // A folder, or anything else that is not a file, where the file should be.
        notAFile,
    };

    BusinessFileError(Kind kind, const QString& path);

    Kind kind() const { return _kind; }
    QString path() const { return _path; }

private:
    Kind _kind;
    QString _path;
};

#pragma once

#include <QFile>
#include <QString>

// The business files, the preferences (with the sealed sign-in) and their folder are readable by
// their owner only: 0600 for files, 0700 for the folder. Folders that exist already are left as
// they are, so a parent the user chose keeps its own rights.
class PrivateFiles {
public:
    static constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions kFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

    // Creates the folder (with missing parents) when it does not exist and makes it the owner's only.
    // False when it does not exist afterwards.
    static bool makeFolder(const QString& folder);
    // Creates an empty file the owner alone may read, unless the path exists.
    static void createFile(const QString& path);
    // Opens the file for writing from its start, for its owner alone: a new one is created so, one that
    // exists is made so before it is emptied. False when it cannot be opened or made private.
    static bool openForWriting(QFile& file);
};

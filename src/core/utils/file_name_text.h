#pragma once

#include <QString>

// Text made into a file name that stays in the folder it is put in: the characters a file system reads
// as a folder, a drive or a wildcard (\ / : * ? " < > |) and blanks each become "_".
class FileNameText {
public:
    static QString safe(const QString& text);
};

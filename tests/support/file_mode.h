#pragma once

#include <QFileDevice>
#include <QString>

// The owner, group and others bits of a file's rights, as a mode such as 0600 reads (Qt also reports
// the user's own rights, which repeat one of them).
QFileDevice::Permissions fileMode(const QString& path);

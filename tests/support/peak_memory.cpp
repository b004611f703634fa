#include "support/peak_memory.h"

#include <QFile>

namespace {
qint64 statusBytes(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}
} // namespace

bool PeakMemory::reset() {
    // "5" resets the peak resident size to the current one.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

qint64 PeakMemory::peakBytes() {
    return statusBytes("VmHWM");
}

qint64 PeakMemory::currentBytes() {
    return statusBytes("VmRSS");
}

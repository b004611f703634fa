#include "process_memory.h"

#include <QFile>

namespace {
// A "Name:   12345 kB" line of /proc/self/status.
double statusMegabytes(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}
} // namespace

double ProcessMemory::residentMegabytes() {
    return statusMegabytes("VmRSS");
}

double ProcessMemory::peakMegabytes() {
    return statusMegabytes("VmHWM");
}

void ProcessMemory::resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

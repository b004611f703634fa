/*
 * Reads the process's resident figures from /proc, and runs one benchmark of the same executable
 * in a child process to take its JSON figures from standard output.
 */
#include "process_memory.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {
// A "Name:   12345 kB" line of /proc/self/status.
double statusMegabytes(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon ends the name, so a longer name with the same beginning is not matched. "VmRSS:
    // 20480 kB" trims to "20480 kB", whose first word gives 20480 / 1024 = 20. A missing line or
    // an unopened file gives 0.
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

QJsonObject ProcessMemory::figuresOfOwnRun(const char* name) {
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // The filter needs a slash after the name, which a benchmark registered with Iterations or Arg
    // has in its full name.
    const QByteArray command =
        "'" + self.toUtf8() + "' --benchmark_filter='^" + name + "/' --benchmark_format=json 2>/dev/null";
    QByteArray output;
    if (FILE* child = popen(command.constData(), "r")) {
        char buffer[4096];
        while (const size_t read = fread(buffer, 1, sizeof buffer, child))
            output.append(buffer, static_cast<qsizetype>(read));
        pclose(child);
    }
    const QJsonArray runs = QJsonDocument::fromJson(output).object().value("benchmarks").toArray();
    return runs.isEmpty() ? QJsonObject() : runs.first().toObject();
}

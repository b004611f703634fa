/*
 * Diverts Qt's log messages into the living object's list: the constructor sets a file-level
 * pointer before it installs the handler, and the destructor restores the earlier handler before
 * clearing the pointer, so no message meets a half-ready state.
 */
#include "captured_messages.h"

#include <QtGlobal>

namespace {
QStringList* g_lines = nullptr;

void record(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (g_lines)
        g_lines->append(message);
}
} // namespace

CapturedMessages::CapturedMessages() {
    g_lines = &_lines;
    _previous = qInstallMessageHandler(record);
}

CapturedMessages::~CapturedMessages() {
    qInstallMessageHandler(_previous);
    g_lines = nullptr;
}

bool CapturedMessages::contains(const QString& text) const {
    return !matching(text).isEmpty();
}

QStringList CapturedMessages::matching(const QString& text) const {
    QStringList found;
    for (const QString& line : _lines)
        if (line.contains(text))
            found.append(line);
    return found;
}

/*
 * Runs the server as a child process and learns its address from its standard output. Port 0 lets
 * the system pick a free one, and start reads lines until one names the address. A process held by
 * pause still counts as running, so resume and stop can reach it.
 */
#include "support/devcloud_runner.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <csignal>

namespace {
constexpr int kStartLimitMs = 20000;
}

DevcloudRunner::DevcloudRunner() {
    // Server-side errors show in the test output.
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

DevcloudRunner::~DevcloudRunner() {
    // The server must end before the members go, because its data folder is removed with them.
    stop();
}

bool DevcloudRunner::start(const QStringList& arguments) {
    if (isRunning())
        return true;
    _baseUrl.clear();
    // The child's standard input is a pipe held by this process, so it closes even when the test
    // crashes.
    _process.start(QStringLiteral(DEVCLOUD_EXECUTABLE),
                   QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                               _data.path(), QStringLiteral("--exit-on-stdin-close")} +
                       arguments);
    if (!_process.waitForStarted(kStartLimitMs)) {
        _error = QStringLiteral("devcloud did not start: %1").arg(_process.errorString());
        return false;
    }
    static const QRegularExpression ready(
        QStringLiteral(R"(^devcloud listening on (http://127\.0\.0\.1:\d+)\s*$)"));
    const QDeadlineTimer deadline(kStartLimitMs);
    while (!deadline.hasExpired()) {
        while (_process.canReadLine()) {
            const QRegularExpressionMatch match = ready.match(QString::fromUtf8(_process.readLine()));
            if (match.hasMatch()) {
                _baseUrl = match.captured(1);
                return true;
            }
        }
        if (_process.state() != QProcess::Running)
            break;
        // Returns on any new output, even half a line; the loop then asks canReadLine again.
        _process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    _error = QStringLiteral("devcloud did not report its port");
    stop();
    return false;
}

void DevcloudRunner::pause() {
    if (isRunning())
        ::kill(static_cast<pid_t>(_process.processId()), SIGSTOP);
}

void DevcloudRunner::resume() {
    if (isRunning())
        ::kill(static_cast<pid_t>(_process.processId()), SIGCONT);
}

void DevcloudRunner::stop() {
    if (_process.state() == QProcess::NotRunning)
        return;
    // A held server would not see the request to end.
    resume();
    _process.terminate();
    // A server that ignores the polite request for five seconds is killed, and the second wait
    // collects it.
    if (!_process.waitForFinished(5000)) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

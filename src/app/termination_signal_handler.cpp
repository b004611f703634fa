/*
 * Carries a signal over to the event loop, where Qt may be called: onSignal writes one byte to a
 * pipe, the notifier wakes on it and closeWindows runs as ordinary code. The pipe and the flag are
 * process-wide because a signal handler receives no object, so two of these objects must not exist
 * at once.
 */
#include "app/termination_signal_handler.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A signal handler may only write to a pipe; the event loop reads the other end.
int g_pipe[2] = {-1, -1};
bool g_terminating = false;
} // namespace

bool TerminationSignalHandler::isTerminating() {
    return g_terminating;
}

TerminationSignalHandler::TerminationSignalHandler(QObject* parent) : QObject(parent) {
    // Without a pipe no handler is installed, so the signals keep the effect they had.
    if (::pipe(g_pipe) != 0)
        return;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    _notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &TerminationSignalHandler::closeWindows);

    struct sigaction action = {};
    action.sa_handler = &TerminationSignalHandler::onSignal;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts are resumed where they can be, instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

TerminationSignalHandler::~TerminationSignalHandler() {
    // The handlers go before the pipe is closed, or a late signal would write to a closed
    // descriptor.
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    g_terminating = false;
}

void TerminationSignalHandler::onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

void TerminationSignalHandler::closeWindows() {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(g_pipe[0], &byte, 1);
    // Set before the windows close, so code run by their close events already sees it through
    // isTerminating.
    g_terminating = true;
    QApplication::closeAllWindows();
}

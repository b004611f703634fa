#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into closing the program's windows, so a session log-out or a
// service stop ends the program the same way as closing its window (exit code 0).
class TerminationSignalHandler : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignalHandler(QObject* parent = nullptr);
    ~TerminationSignalHandler() override;

    // Whether the windows are being closed on such a signal: the system ends the program, nobody is
    // there to answer a question.
    static bool isTerminating();

private:
    static void onSignal(int signal);
    void closeWindows();

    QSocketNotifier* _notifier = nullptr;
};

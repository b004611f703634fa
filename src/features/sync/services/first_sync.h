#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// The first pull after a sign-in, a registration or a restored session, which the screens show while it
// runs. A business file with no pull cursor of its own (whatever sync times the preferences keep) is
// filled at once with everything the cloud holds for the business (a new shop's own GST registration,
// or a second till's catalogue, stock, parties and documents) instead of waiting for the hourly
// scheduler; a file emptied since it last synchronised pulls again from 1 January; a file owed a refill
// runs it at once (its progress is RefillProgress's). When it fails (offline, say) nothing waits for
// it: the failure is shown and the next scheduled or manual pull fetches what is missing.
class FirstSync : public QObject {
    Q_OBJECT
public:
    enum class State { idle, running, failed };

    static inline const QString runningText = QStringLiteral("Fetching your shop's data from the cloud…");

    static FirstSync& instance();

    State state() const { return _state; }
    // The running text, or the failure with what to do; empty while idle.
    const QString& message() const { return _message; }

    // Runs the pull the file needs, if any, and reloads the state holders after it.
    QCoro::Task<> start();
    // Told by every pull that succeeds: one after a failed first pull (scheduled, or started from the
    // settings) has fetched what it missed, so the failure is no longer shown.
    void pullSucceeded();

signals:
    void changed();

private:
    FirstSync() = default;
    void set(State state, const QString& message);

    State _state = State::idle;
    QString _message;
    // Each start counts up, so a run overtaken by the next sign-in reports nothing.
    int _run = 0;
};

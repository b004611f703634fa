#pragma once

#include <QObject>
#include <QString>

// How far the refill a pull runs has come (a file merged before it took the deleted rows it lacked goes
// through the cloud's changes again up to its old cursor, see SyncMergeEngine::refillWhenOwed), for the
// screens: the dashboard's line and the sync status show it while its pages are merged, whoever
// started the pull.
class RefillProgress : public QObject {
    Q_OBJECT
public:
    static RefillProgress& instance();

    bool isRunning() const { return _through > 0; }
    // The share of the changes up to the old cursor merged so far, 0 to 99 while running.
    int percent() const;
    // What the till is doing and what it means for its figures; empty while no refill runs.
    QString text() const;

    // Told by the pull that runs the refill: it goes up to `through`, each page merged reached
    // `cursor`, and it has stopped (passed the old cursor, failed, or its file was closed).
    void begin(qint64 through, qint64 cursor);
    void reach(qint64 cursor);
    void end();

signals:
    void changed();

private:
    RefillProgress() = default;

    qint64 _through = 0;
    qint64 _reached = 0;
};

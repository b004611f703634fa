#pragma once

#include <QObject>

// Lets the one who started a download stop it. A download that is cancelled ends at once with a
// failure result.
class DownloadCancellation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isCancelled() const { return _cancelled; }
    void cancel();

signals:
    void cancelled();

private:
    bool _cancelled = false;
};

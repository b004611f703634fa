#pragma once

#include <QFrame>

class CircularProgress;
class QLabel;

// One line that shows the first pull after a sign-in (FirstSync): a turning circle and "Fetching your
// shop's data from the cloud…" while it runs, the reason and what to do when it failed; the same circle
// and the refill's progress while one runs (RefillProgress); hidden otherwise. It follows FirstSync by
// itself, so a page places it with one line.
class FirstSyncLine : public QFrame {
    Q_OBJECT
public:
    explicit FirstSyncLine(QWidget* parent = nullptr);

    QLabel* textLabel() const { return _text; }

private:
    void follow();

    CircularProgress* _progress;
    QLabel* _icon;
    QLabel* _text;
};

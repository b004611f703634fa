#pragma once

#include <QObject>

// The application's foreground/background state. The core default says "foreground" for the whole
// run; the program installs one that follows the window system's application state.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    enum class State { Resumed, Inactive, Hidden, Paused, Detached };
    Q_ENUM(State)

    State state() const { return _state; }
    bool isForeground() const { return _state == State::Resumed; }
    void setState(State state);

signals:
    void stateChanged(AppLifecycle::State state);

private:
    State _state = State::Resumed;
};

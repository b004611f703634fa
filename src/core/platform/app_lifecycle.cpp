/*
 * Holds the application state and signals real changes only.
 */
#include "core/platform/app_lifecycle.h"

void AppLifecycle::setState(State state) {
    if (state == _state)
        return;
    // Stored before the signal, so slots calling state() see the new value.
    _state = state;
    emit stateChanged(state);
}

#pragma once

#include <Qt>

// A key held down as a keyboard sends it: one press, then `repeats` auto-repeats (each a release and
// a press marked as repeated), then the release. Every event goes to the window that has the keyboard
// at that moment, so it reaches whatever control the previous ones moved the focus to.
void holdKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int repeats = 12);

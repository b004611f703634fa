#pragma once

#include <Qt>

// A key held down as a keyboard sends it: one press, then `repeats` auto-repeats (each a release and
// a press marked as repeated), then the release. Every event goes to the window that has the keyboard
// at that moment, so it reaches whatever control the previous ones moved the focus to; once that
// window has closed, to the window it stood over.
void holdKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int repeats = 12);

// A key held down as X sends it on a busy machine: the press, then after the keyboard's delay, every
// 33 ms, a release and a press at one moment for each repeat, of which the window system flagged only
// some as repeats, then the release. The moments are the window system's, later than any before; the
// program runs its event loop for the 33 ms between two repeats, so work a key started goes on.
void holdKeyUnderLoad(Qt::Key key, int repeats = 12, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// One press and release of a key, as X sends it, a moment after everything before.
void tapKey(Qt::Key key);

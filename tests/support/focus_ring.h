#pragma once

#include <QString>

class QWidget;

// The keyboard's Tab onto a control, seen as a user sees it: Tab pressed where the focus is must land
// on `target`, and the target must then wear the theme's focus ring, in pixels of the ring's colour
// around it that were not there before (at least its outline's length). The window is saved as
// "screenshots/focus/<shot>.png" with the ring on.
void expectTabRings(QWidget* target, const QString& shot);

// The pixels of the focus ring's colour in `target` and 4 pixels around it, as its window shows them.
int ringPixels(const QWidget* target);

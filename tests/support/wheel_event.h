#pragma once

class QWidget;

// Turns the mouse wheel by `notches` (positive: away from the user) over the middle of `widget`, as the
// window system delivers it, so the application hands it on to the parents when the widget leaves it.
void turnWheel(QWidget* widget, int notches);

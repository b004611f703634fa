#pragma once

// What a model says about how a cell or a badge is to be coloured (StateRole); the view's delegate
// picks the colour of the tone from the theme, light or dark.
enum class CellTone {
    plain,
    muted,
    primary,
    success,
    warning,
    error,
};

#pragma once

class QScrollArea;
class QWidget;

// A form in a scrolling area shows the field that takes the focus, whatever moved it there (Tab,
// Enter, a refused check, code): the field comes into view whole, with its label and its notes.
class ScrolledFocus {
public:
    // From now on `area` brings into view each control of its widget that takes the focus.
    static void follow(QScrollArea* area);
    // Brings `widget` into view in every scrolling area around it.
    static void show(QWidget* widget);
};

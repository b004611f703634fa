/*
 * Finds the window a widget is judged by, climbing through stacked dialogs, and tests its width.
 */
#include "core/widgets/responsive_breakpoints.h"

#include <QDialog>
#include <QWidget>

bool ResponsiveBreakpoints::isPhone(const QWidget* context) {
    if (!context)
        return false;
    const QWidget* window = context->window();
    // A dialog without a parent ends the climb and is judged by its own width.
    while (qobject_cast<const QDialog*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return isPhoneWidth(window->width());
}

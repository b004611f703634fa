#include "core/widgets/responsive_breakpoints.h"

#include <QWidget>

bool ResponsiveBreakpoints::isPhone(const QWidget* context) {
    return context && isPhoneWidth(context->window()->width());
}

#include "core/theme/tool_tip_look.h"

#include "core/theme/app_theme.h"

#include <QEvent>
#include <QLabel>

bool ToolTipLook::eventFilter(QObject* watched, QEvent* event) {
    // A new tip is polished, then, placed beside its widget, given an empty sheet of its own (to take
    // that widget's) and measured: the theme's sheet goes back on at each of these, before the measure.
    // A change of theme reaches a tip already shown.
    const QEvent::Type type = event->type();
    if (type != QEvent::Polish && type != QEvent::StyleChange && type != QEvent::ApplicationPaletteChange)
        return false;
    auto* tip = qobject_cast<QLabel*>(watched);
    if (!tip || tip->windowType() != Qt::ToolTip)
        return false;
    const QString sheet = AppTheme::current().toolTipStyleSheet();
    if (tip->styleSheet() != sheet)
        tip->setStyleSheet(sheet);
    return false;
}

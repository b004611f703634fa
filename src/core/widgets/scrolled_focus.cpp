#include "core/widgets/scrolled_focus.h"

#include "core/widgets/date_field.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int kMargin = 8;

// The labelled field around `widget` inside `area` (its caption and notes with it), else the widget.
QWidget* fieldOf(QWidget* widget, const QScrollArea* area) {
    for (QWidget* up = widget; up && up != area->widget(); up = up->parentWidget()) {
        if (qobject_cast<FormTextField*>(up) || qobject_cast<FormDropdownField*>(up) ||
            qobject_cast<DateField*>(up))
            return up;
    }
    return widget;
}

void reveal(QScrollArea* area, QWidget* widget) {
    if (!area->widget() || !area->widget()->isAncestorOf(widget))
        return;
    QWidget* field = fieldOf(widget, area);
    // A field taller than the view shows its top, where the box is.
    if (field != widget && field->height() + 2 * kMargin > area->viewport()->height())
        field = widget;
    // So does a widget taller than the view (a document read from its first line), where the scroll
    // area would show its middle; one whose top is in view stays where it is.
    if (field->height() + 2 * kMargin > area->viewport()->height()) {
        QScrollBar* bar = area->verticalScrollBar();
        const int top = field->mapTo(area->widget(), QPoint(0, 0)).y();
        if (top - kMargin < bar->value() || top + kMargin > bar->value() + area->viewport()->height())
            bar->setValue(top - kMargin);
        return;
    }
    area->ensureWidgetVisible(field, 0, kMargin);
}
} // namespace

void ScrolledFocus::follow(QScrollArea* area) {
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (!now || !area->widget() || !area->widget()->isAncestorOf(now))
            return;
        reveal(area, now);
        // Again once the layouts have run: the form may grow with what moved the focus (a refused
        // check's sentences, a section shown).
        QTimer::singleShot(0, area, [area, focus = QPointer<QWidget>(now)] {
            if (focus && focus->hasFocus())
                reveal(area, focus);
        });
    });
}

void ScrolledFocus::show(QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            reveal(area, widget);
    }
}

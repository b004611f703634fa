#include "navigation/global_key_handlers.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace {
// A key event that no one accepts travels up the parents, passing the application's filters at each
// step; only its first delivery (to the focused control, or to the window when nothing has focus)
// counts, so that each handler sees each key press once.
bool isFirstDelivery(QObject* watched) {
    if (!watched->isWidgetType())
        return false;
    if (QWidget* focus = QApplication::focusWidget())
        return watched == focus;
    return static_cast<QWidget*>(watched)->isWindow();
}
} // namespace

GlobalKeyHandlers& GlobalKeyHandlers::instance() {
    static GlobalKeyHandlers handlers;
    return handlers;
}

int GlobalKeyHandlers::add(Handler handler) {
    if (!_installed && qApp) {
        qApp->installEventFilter(this);
        _installed = true;
    }
    const int id = _nextId++;
    _handlers.append(Entry{id, std::move(handler)});
    return id;
}

void GlobalKeyHandlers::remove(int id) {
    _handlers.removeIf([id](const Entry& entry) { return entry.id == id; });
}

bool GlobalKeyHandlers::focusIsEditableText() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        return !spin->isReadOnly();
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->isEditable();
    return false;
}

bool GlobalKeyHandlers::dialogOrPopupOpen() {
    return QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

bool GlobalKeyHandlers::focusTakesAllKeys() {
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->property("takesAllKeys").toBool();
}

bool GlobalKeyHandlers::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || _handlers.isEmpty() ||
        !isFirstDelivery(watched) || dialogOrPopupOpen() || focusTakesAllKeys())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    bool consumed = false;
    // A handler may remove itself or another (a page going away): walk the ids of this moment and
    // call only those still present.
    QList<int> ids;
    for (const Entry& entry : _handlers)
        ids.append(entry.id);
    for (int id : ids) {
        const auto it = std::find_if(_handlers.cbegin(), _handlers.cend(),
                                     [id](const Entry& entry) { return entry.id == id; });
        if (it == _handlers.cend())
            continue;
        const Handler handler = it->handler;
        consumed = handler(key) || consumed;
    }
    return consumed;
}

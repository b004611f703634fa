/*
 * Records a key for the shortcut dialog by taking over key events in event() while recording is
 * on. A click or setRecording(true) turns it on and takes the focus, and each fresh key press is
 * then reported through keyPressed. The box neither stores that key nor stops by itself: its owner
 * calls setKeyText() and setRecording(false). render() draws whichever state holds.
 */
#include "features/settings/presentation/widgets/key_record_box.h"

#include "core/widgets/app_icons.h"
#include "core/widgets/held_keys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {
const QColor kBlue(0xFF2563EB);
} // namespace

KeyRecordBox::KeyRecordBox(QWidget* parent)
    : QFrame(parent), _icon(new QLabel(this)), _text(new QLabel(this)) {
    setObjectName(QStringLiteral("key_record_box"));
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(_icon);
    _text->setTextFormat(Qt::PlainText);
    row->addWidget(_text, 1);
    render();
}

// Turning recording off leaves the focus on the box, but its keys then take the normal path again.
void KeyRecordBox::setRecording(bool recording) {
    _recording = recording;
    // The application's key handlers rest while the focus is on a box that takes every key.
    setProperty("takesAllKeys", recording);
    if (recording)
        setFocus(Qt::MouseFocusReason);
    render();
}

// While recording, the new text is only stored; the prompt stays until recording ends.
void KeyRecordBox::setKeyText(const QString& key) {
    _key = key;
    render();
}

void KeyRecordBox::render() {
    const QColor muted(0xFF64748B);
    _icon->setPixmap(AppIcons::icon(_recording ? QStringLiteral("touch_app") : QStringLiteral("keyboard"),
                                    _recording ? kBlue : muted, 22)
                         .pixmap(22, 22));
    QFont font = _text->font();
    font.setBold(_recording);
    _text->setFont(font);
    if (_recording) {
        _text->setText(QStringLiteral("Press any key on your keyboard..."));
        _text->setStyleSheet(QStringLiteral("color: %1;").arg(kBlue.name()));
        // The id selector keeps background and border off the two labels inside. The rgba values
        // are kBlue in decimal: 0x25, 0x63, 0xEB are 37, 99, 235.
        setStyleSheet(
            QStringLiteral("#key_record_box { background: rgba(37, 99, 235, 0.10); border: 2px solid %1; "
                           "border-radius: 10px; }")
                .arg(kBlue.name()));
    } else {
        _text->setText(QStringLiteral("Key: ") + _key + QStringLiteral(" (Click to record)"));
        _text->setStyleSheet(QString());
        setStyleSheet(QStringLiteral("#key_record_box { border: 1px solid rgba(100, 116, 139, 0.45); "
                                     "border-radius: 10px; }"));
    }
}

// Keys are caught here and not in keyPressEvent(), because QWidget::event() uses Tab for moving
// the focus before that handler is called.
bool KeyRecordBox::event(QEvent* event) {
    if (_recording) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed here, so no window shortcut or default button takes the key.
            event->accept();
            return true;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Repeats from a key held down are swallowed without a signal, so one press is
            // reported once.
            if (!HeldKeys::isRepeat(key))
                emit keyPressed(key->key(), key->modifiers());
            event->accept();
            return true;
        }
        case QEvent::KeyRelease:
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QFrame::event(event);
}

void KeyRecordBox::mousePressEvent(QMouseEvent* event) {
    setRecording(true);
    event->accept();
}

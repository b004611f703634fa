/*
 * Swaps a button's label for a progress circle while it is busy. setBusy keeps the label in _label
 * meanwhile, and resizeEvent keeps the circle centred.
 */
#include "core/widgets/busy_button.h"

#include "core/widgets/button_text.h"
#include "core/widgets/circular_progress.h"

BusyButton::BusyButton(const QString& text, QWidget* parent)
    : QPushButton(ButtonText::literal(text), parent), _progress(new CircularProgress(16, this)) {
    _progress->setColor(Qt::white);
    _progress->hide();
}

void BusyButton::setBusy(bool busy) {
    // A second setBusy(true) would otherwise overwrite the saved label with the empty text.
    if (busy == _busy)
        return;
    _busy = busy;
    if (busy) {
        setMinimumSize(size()); // the label goes, the button's size stays
        // text() already has its ampersands doubled, so it goes back without ButtonText.
        _label = text();
        setText(QString());
    } else {
        setText(_label);
        setMinimumSize(0, 0);
    }
    setEnabled(!busy);
    _progress->move((width() - _progress->width()) / 2, (height() - _progress->height()) / 2);
    _progress->setVisible(busy);
}

void BusyButton::setProgressColor(const QColor& color) {
    _progress->setColor(color);
}

void BusyButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    _progress->move((width() - _progress->width()) / 2, (height() - _progress->height()) / 2);
}

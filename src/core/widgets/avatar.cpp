/*
 * Draws a tinted shape with an icon or a short text on it. The static paint() does all the drawing
 * and needs no widget; paintEvent only hands it the widget's rectangle and the look that setLook
 * stored. Corners, icon and text are sized from the box, so one look can be drawn at different
 * sizes.
 */
#include "core/widgets/avatar.h"

#include "core/widgets/app_icons.h"

#include <QPainter>

Avatar::Avatar(int size, QWidget* parent) : QWidget(parent), _size(size) {
    setFixedSize(size, size);
}

void Avatar::setLook(const Look& look) {
    _look = look;
    setAccessibleName(look.text);
    update();
}

QString Avatar::initial(const QString& name, const QString& fallback) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    // One user-perceived character: a surrogate pair stays whole.
    const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

void Avatar::paint(QPainter& painter, const QRect& box, const Look& look) {
    // The painter belongs to the caller, so its pen, brush, font and hints are put back at the
    // end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.background);
    if (look.shape == Shape::circle)
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, box.height() / 4.0, box.height() / 4.0);

    painter.setPen(look.foreground);
    if (!look.icon.isEmpty()) {
        painter.setFont(AppIcons::font(box.height() * 11 / 20));
        painter.drawText(box, Qt::AlignCenter, look.icon);
    } else if (!look.text.isEmpty()) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(std::max(8, box.height() * 2 / 5));
        // A 40-pixel square gives 16-pixel text and a room of 30. Text 48 wide is then set at 16 *
        // 30 / 48 = 10 pixels.
        const int room = box.width() - box.height() / 4;
        const int advance = QFontMetrics(font).horizontalAdvance(look.text);
        if (advance > room)
            font.setPixelSize(std::max(6, font.pixelSize() * room / advance));
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, look.text);
    }
    painter.restore();
}

QSize Avatar::sizeHint() const {
    return {_size, _size};
}

void Avatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), _look);
}

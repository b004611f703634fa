/*
 * Paints a checkable button as a sliding switch with an optional title and subtitle beside it.
 * QAbstractButton keeps the checked state and handles the input; the code here supplies the size,
 * the area that can be hit and the drawing. Size hint and painting use the same fonts and gaps, so
 * a change to one has to be made in the other.
 */
#include "core/widgets/toggle_switch.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int trackWidth = 44;
constexpr int trackHeight = 24;
constexpr int gap = 12;
} // namespace

ToggleSwitch::ToggleSwitch(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Without a title the widget is just the switch and keeps its hinted width; with one, a layout
    // may stretch or squeeze the row. The height is fixed either way.
    setSizePolicy(title.isEmpty() ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void ToggleSwitch::setSubtitle(const QString& subtitle) {
    _subtitle = subtitle;
    setAccessibleDescription(subtitle);
    // The second line changes the hinted height, so the layout is told as well as the widget
    // repainted.
    updateGeometry();
    update();
}

QSize ToggleSwitch::sizeHint() const {
    if (text().isEmpty())
        return {trackWidth + 4, trackHeight + 4};
    const QFontMetrics metrics(font());
    // The title is drawn semi-bold: measured so, it is never cut at its own width.
    QFont title = font();
    title.setWeight(QFont::DemiBold);
    const int textWidth =
        std::max(QFontMetrics(title).horizontalAdvance(text()) + 1, metrics.horizontalAdvance(_subtitle));
    const int lines = _subtitle.isEmpty() ? 1 : 2;
    // The last 4 are the 2 pixel margins at both sides of the switch. With a line height of 16,
    // one line gives max(28, 16 + 12) = 28 and two give 32 + 2 + 12 = 46.
    return {textWidth + gap + trackWidth + 4,
            std::max(trackHeight + 4, lines * metrics.height() + (lines - 1) * 2 + 12)};
}

QSize ToggleSwitch::minimumSizeHint() const {
    // A narrow row gives up its text, which is elided when painted, but never the switch or the
    // height.
    return {trackWidth + 4, sizeHint().height()};
}

QRect ToggleSwitch::switchRect() const {
    return {width() - trackWidth - 2, (height() - trackHeight) / 2, trackWidth, trackHeight};
}

bool ToggleSwitch::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    using Role = AppTheme::ColorRole;
    const AppTheme theme = AppTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRect track = switchRect();
    if (!text().isEmpty()) {
        const QRect textArea(0, 0, track.left() - gap, height());
        QFont title = font();
        title.setWeight(QFont::DemiBold);
        const QFontMetrics titleMetrics(title);
        const QFontMetrics subtitleMetrics(font());
        const int block = titleMetrics.height() + (_subtitle.isEmpty() ? 0 : 2 + subtitleMetrics.height());
        // Title, a gap of 2 and subtitle are centred as one block: heights of 17 and 16 make 35,
        // which in a row of 46 starts at y = 5 and puts the subtitle at 24.
        int y = (height() - block) / 2;
        painter.setFont(title);
        painter.setPen(theme.color(Role::onSurface));
        painter.drawText(QRect(0, y, textArea.width(), titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(text(), Qt::ElideRight, textArea.width()));
        if (!_subtitle.isEmpty()) {
            y += titleMetrics.height() + 2;
            painter.setFont(font());
            painter.setPen(theme.color(Role::secondary));
            painter.drawText(QRect(0, y, textArea.width(), subtitleMetrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             subtitleMetrics.elidedText(_subtitle, Qt::ElideRight, textArea.width()));
        }
    }

    QColor trackColor = isChecked() ? theme.color(Role::primary) : theme.color(Role::surfaceContainerHighest);
    if (!isEnabled())
        trackColor.setAlphaF(0.4);
    painter.setPen(isChecked() ? Qt::NoPen : QPen(theme.color(Role::outline), 1));
    painter.setBrush(trackColor);
    // The half pixel inset keeps the 1 pixel outline inside the track and on whole pixels.
    painter.drawRoundedRect(QRectF(track).adjusted(0.5, 0.5, -0.5, -0.5), trackHeight / 2.0,
                            trackHeight / 2.0);

    const int knob = trackHeight - 8;
    // QRect::right() is left + width - 1, hence the + 1. The knob is 16 wide, so it starts 4 from
    // the left when off and 24 when on, which leaves 4 free at the right end of the 44 track.
    const int knobX = isChecked() ? track.right() - 4 - knob + 1 : track.left() + 4;
    painter.setPen(Qt::NoPen);
    // Off, the knob takes the muted text colour: the outline colour is the track's own in either theme.
    painter.setBrush(isChecked() ? theme.color(Role::onPrimary) : theme.color(Role::secondary));
    painter.drawEllipse(QRect(knobX, track.top() + 4, knob, knob));

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme.focusRingColor(), 2));
        painter.drawRoundedRect(QRectF(track).adjusted(-3, -3, 3, 3), trackHeight / 2.0 + 3,
                                trackHeight / 2.0 + 3);
    }
}

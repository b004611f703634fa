/*
 * Paints one clickable row of the settings list by hand and handles its hover, Enter key and
 * tooltip. The setters store state and ask for a repaint; paintEvent() reads that state and works
 * inwards from the right edge, so the title and subtitle get what the badge and chevron leave.
 * trailingWidth() and textRoom() compute the same widths again for the size hint and for deciding
 * whether a text is cut. The spacing numbers in paintEvent() and in those helpers must therefore
 * change together.
 */
#include "features/settings/presentation/widgets/settings_nav_entry.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {
constexpr int kHeight = 64;
constexpr int kTile = 40;
// Left to right: the margin, the tile, the gap before the texts; the gap after them, the chevron
// and the right margin.
constexpr int kTextLeft = 16 + kTile + 14;
constexpr int kChevron = 22;
// kTextLeft comes to 16 + 40 + 14 = 70 and this to 6 + 22 + 12 = 40, so without a badge the texts
// get the entry's width less 110.
constexpr int kTrailing = 6 + kChevron + 12;
const QColor kAmber(0xFFD97706);
const QColor kRed(0xFFDC2626);

// The font comes in by value, so the widget's own font stays as it is. The cast is needed because
// Qt 6 takes the weight as an enum; its values use the same scale as the 400 to 700 passed here.
QFont sized(QFont font, int pixels, int weight) {
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}
} // namespace

// The title is kept as the button's own text, which title() reads back. The fixed vertical policy
// holds the row at the height sizeHint() gives, and strong focus lets both Tab and a click bring
// the keyboard here.
SettingsNavEntry::SettingsNavEntry(const QString& iconLigature, const QColor& accent, const QString& title,
                                   QWidget* parent)
    : QAbstractButton(parent), _icon(iconLigature), _accent(accent) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsNavEntry::setSubtitle(const QString& subtitle) {
    if (_subtitle == subtitle)
        return;
    _subtitle = subtitle;
    setToolTip(subtitle.toHtmlEscaped());
    update();
}

void SettingsNavEntry::setBadge(const QString& badge) {
    _badge = badge;
    update();
}

void SettingsNavEntry::setSelected(bool selected) {
    _selected = selected;
    update();
}

void SettingsNavEntry::setTileLetter(const QString& letter) {
    _letter = letter;
    update();
}

void SettingsNavEntry::setDanger(bool danger) {
    _danger = danger;
    update();
}

QFont SettingsNavEntry::titleFont(bool selected) const {
    return sized(font(), 15, selected ? 700 : 600);
}

QFont SettingsNavEntry::subtitleFont() const {
    return sized(font(), 12, 400);
}

// The 14 is the pill's inner padding, both sides together, and the 8 the gap between pill and
// texts, as paintEvent() draws them. A badge text 30 pixels wide makes 40 + 30 + 14 + 8 = 92.
int SettingsNavEntry::trailingWidth() const {
    if (_badge.isEmpty())
        return kTrailing;
    return kTrailing + QFontMetrics(sized(font(), 10, 700)).horizontalAdvance(_badge) + 14 + 8;
}

// The title is measured in bold even when the entry is not selected, so the hint stays the same as
// the selection moves. Texts 150 pixels wide without a badge give 70 + 150 + 40 + 1 = 261.
QSize SettingsNavEntry::sizeHint() const {
    const int texts = qMax(QFontMetrics(titleFont(true)).horizontalAdvance(text()),
                           QFontMetrics(subtitleFont()).horizontalAdvance(_subtitle));
    return {kTextLeft + texts + trailingWidth() + 1, kHeight};
}

// Goes below zero when a wide badge meets a narrow entry; the callers then find that the text does
// not fit, while paintEvent() clamps its own width to zero.
int SettingsNavEntry::textRoom() const {
    return width() - kTextLeft - trailingWidth();
}

// Measured in the weight now drawn: a title can fit at 600 and be cut once the entry is selected
// and turns 700.
bool SettingsNavEntry::showsWholeTitle() const {
    return QFontMetrics(titleFont(_selected)).horizontalAdvance(text()) <= textRoom();
}

bool SettingsNavEntry::showsWholeText() const {
    return showsWholeTitle() && QFontMetrics(subtitleFont()).horizontalAdvance(_subtitle) <= textRoom();
}

// Lets a layout squeeze the entry well below its hint, where the texts are cut instead. At 160
// pixels without a badge they still have 50.
QSize SettingsNavEntry::minimumSizeHint() const {
    return {160, kHeight};
}

bool SettingsNavEntry::event(QEvent* event) {
    // A shop's long name is cut on the profile card: its tip reads it whole over the subtitle.
    if (event->type() == QEvent::ToolTip && !showsWholeTitle()) {
        // The markup makes Qt read the tip as rich text, so both strings are escaped first.
        // Passing them to one arg() call fills both places in a single pass, so a "%2" inside a
        // title is left alone.
        QToolTip::showText(
            static_cast<QHelpEvent*>(event)->globalPos(),
            QStringLiteral("<qt>%1<br/>%2</qt>").arg(text().toHtmlEscaped(), _subtitle.toHtmlEscaped()),
            this);
        return true;
    }
    // A title that fits ends up here, and the base class shows the tooltip stored by
    // setSubtitle().
    return QAbstractButton::event(event);
}

void SettingsNavEntry::keyPressEvent(QKeyEvent* event) {
    // An entry is a button of its own kind, which the application's Enter-presses-a-button rule
    // does not know.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, so that one is ignored. With any other
    // modifier, such as Ctrl, the key goes on to the base class.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsNavEntry::enterEvent(QEnterEvent* event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SettingsNavEntry::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SettingsNavEntry::paintEvent(QPaintEvent*) {
    const AppTheme theme = AppTheme::of(this);
    const QColor primary = theme.color(AppTheme::ColorRole::primary);
    const QColor accentText = theme.color(AppTheme::ColorRole::primaryText);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    // Selection wins over hover and focus: a selected entry keeps its 10% primary tint, and the
    // others get a 5% tint of the surface's text colour.
    if (_selected || _hovered || hasFocus()) {
        QColor tint = _selected ? primary : theme.color(AppTheme::ColorRole::onSurface);
        tint.setAlphaF(_selected ? 0.10f : 0.05f);
        painter.fillRect(area, tint);
    }

    // Icon tile: a light tint of the accent on light surfaces, a dark one on dark surfaces.
    const QRect tile(16, (area.height() - kTile) / 2, kTile, kTile);
    QColor tileColour = _accent;
    tileColour.setAlphaF(theme.isDark() ? 0.24f : 0.12f);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 10, 10);
    if (_letter.isEmpty()) {
        painter.fillPath(tilePath, tileColour);
        // The icon is drawn as text: its ligature name, set in the icon font, shapes into a single
        // glyph. The chevron below works the same way.
        painter.setFont(AppIcons::font(22));
        painter.setPen(_accent);
        painter.drawText(tile, Qt::AlignCenter, _icon);
    } else {
        painter.fillPath(tilePath, _accent);
        painter.setFont(sized(font(), 18, 700));
        painter.setPen(Qt::white);
        painter.drawText(tile, Qt::AlignCenter, _letter);
    }

    // Chevron and badge from the right.
    int right = area.width() - 12;
    const QColor chevronColour =
        _danger ? kRed : (_selected ? accentText : theme.color(AppTheme::ColorRole::secondary));
    const QRect chevron(right - kChevron, (area.height() - kChevron) / 2, kChevron, kChevron);
    painter.setFont(AppIcons::font(22));
    painter.setPen(chevronColour);
    painter.drawText(chevron, Qt::AlignCenter, QStringLiteral("chevron_right"));
    right = chevron.left() - 6;
    if (!_badge.isEmpty()) {
        const QFont badgeFont = sized(font(), 10, 700);
        const int width = QFontMetrics(badgeFont).horizontalAdvance(_badge) + 14;
        const QRect pill(right - width, (area.height() - 20) / 2, width, 20);
        QPainterPath path;
        path.addRoundedRect(pill, 10, 10);
        painter.fillPath(path, kAmber);
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(pill, Qt::AlignCenter, _badge);
        right = pill.left() - 8;
    }

    // Title and subtitle, each on one line.
    const int left = kTextLeft;
    const int width = std::max(0, right - left);
    const QFont titleFont = this->titleFont(_selected);
    const QFont subtitleFont = this->subtitleFont();
    const QColor titleColour =
        _danger ? kRed : (_selected ? accentText : theme.color(AppTheme::ColorRole::onSurface));
    painter.setFont(titleFont);
    painter.setPen(titleColour);
    // The two boxes meet around the middle line: at height 64 the title takes 12 to 32 and the
    // subtitle 33 to 51.
    const QRect titleBox(left, area.height() / 2 - 20, width, 20);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(text(), Qt::ElideRight, width));
    painter.setFont(subtitleFont);
    painter.setPen(QColor(0xFF64748B));
    const QRect subtitleBox(left, area.height() / 2 + 1, width, 18);
    painter.drawText(subtitleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(subtitleFont).elidedText(_subtitle, Qt::ElideRight, width));

    if (hasFocus()) {
        painter.setPen(QPen(theme.focusRingColor(), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 pixels wide and straddles its path, so the one-pixel inset keeps the whole
        // ring inside the widget. It is drawn last to lie over the tint.
        painter.drawRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), 8, 8);
    }
}

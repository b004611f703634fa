/*
 * Builds a card in one of two layouts and colours it in applyTheme, the one place that sets the
 * style sheets, the shadow and the badge's colours. The constructor arranges the widgets and
 * applies the theme last; setSubtitle (on first use) and setAccent apply it again in the look
 * remembered in _dark. A theme change arrives through changeEvent and takes the same path. The
 * title and value exist in both layouts, but just one of _icon and _badge does.
 */
#include "core/widgets/kpi_card.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/avatar.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fit_text_label.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kBadgeSize = 44;
} // namespace

KpiCard::KpiCard(const QString& title, const QString& value, const QString& icon, const QColor& color,
                 const QString& subtitle, QWidget* parent)
    : KpiCard(Layout::stacked, title, value, icon, color, subtitle, parent) {}

KpiCard::KpiCard(Layout layout, const QString& title, const QString& value, const QString& icon,
                 const QColor& color, const QString& subtitle, QWidget* parent)
    : QFrame(parent), _layout(layout), _accent(color), _shadow(new QGraphicsDropShadowEffect(this)),
      _title(new ElidedLabel(title, this)), _value(new FitTextLabel(value, this)) {
    setObjectName(QStringLiteral("kpiCard"));
    _shadow->setBlurRadius(10);
    _shadow->setOffset(0, 2);
    // The widget takes ownership of the effect; installing another would delete this one and leave
    // _shadow dangling for applyTheme.
    setGraphicsEffect(_shadow);

    auto* column = new QVBoxLayout;
    // Kept so that setSubtitle can insert its label later, whether this column is the card's own
    // layout (stacked) or sits inside a row (badge).
    _textColumn = column;
    if (layout == Layout::badge) {
        _badge = new Avatar(kBadgeSize, this);
        // Just the shape and icon here; applyTheme fills in the accent colours.
        _badge->setLook({Avatar::Shape::circle, icon, {}, {}, {}});
        _title->setFont(AppTheme::TextStyle{12, 700, 0, 0, {}}.font());
        _value->setFont(AppTheme::TextStyle{20, 700, 0, 0, {}}.font());
        column->setSpacing(2);
        column->addWidget(_title);
        column->addWidget(_value);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        row->addWidget(_badge, 0, Qt::AlignVCenter);
        row->addLayout(column, 1);
    } else {
        _icon = AppIcons::label(icon, 20, color, this);
        _title->setFont(AppTheme::TextStyle{12, 700, 0, 0, color}.font());
        auto* header = new QHBoxLayout;
        header->setSpacing(6);
        header->addWidget(_icon);
        header->addWidget(_title, 1);
        _value->setFont(AppTheme::TextStyle{18, 700, 0, 0, {}}.font());
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(6);
        column->addLayout(header);
        column->addWidget(_value);
        setLayout(column);
    }
    if (!subtitle.isEmpty())
        setSubtitle(subtitle);
    // Takes up spare height below the texts, so they stay together at the top of a tall card.
    if (layout == Layout::stacked)
        column->addStretch();
    // Must come after the layout is built, since it uses _badge or _icon. It also replaces the
    // light look that setSubtitle applies above while _dark still has its initial false.
    applyTheme(AppTheme::of(parent));
}

void KpiCard::setValue(const QString& value) {
    _value->setText(value);
}

// The label is created by the first call and kept from then on; an empty text later blanks it but
// does not remove it.
void KpiCard::setSubtitle(const QString& subtitle) {
    if (!_subtitle) {
        _subtitle = new QLabel(this);
        _subtitle->setTextFormat(Qt::PlainText);
        _subtitle->setFont(AppTheme::TextStyle{_layout == Layout::badge ? 11.0 : 10.0, 400, 0, 0, {}}.font());
        // The cast holds because the constructor stores nothing but a QVBoxLayout here. In the
        // stacked layout the header is item 0 and the value item 1, so the subtitle goes in at 2
        // and pushes the stretch to 3.
        auto* column = static_cast<QVBoxLayout*>(_textColumn);
        // Under the value, above the stacked layout's closing stretch.
        column->insertWidget(column->indexOf(_value) + 1, _subtitle);
        // Gives the new label its colour, as applyTheme skips the subtitle while there is none.
        applyTheme(_dark ? AppTheme::dark() : AppTheme::light());
    }
    _subtitle->setText(subtitle);
}

void KpiCard::setAccent(const QString& icon, const QColor& color) {
    _accent = color;
    if (_badge) {
        // The look is copied, changed and set back whole, so the shape and colours survive the new
        // icon; the new accent follows in applyTheme.
        Avatar::Look look = _badge->look();
        look.icon = icon;
        _badge->setLook(look);
    } else {
        _icon->setText(icon);
    }
    // In the look the card was last drawn in; a change of theme reaches it through changeEvent.
    applyTheme(_dark ? AppTheme::dark() : AppTheme::light());
}

void KpiCard::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void KpiCard::applyTheme(const AppTheme& theme) {
    // Recorded before the style sheets below: setting one can send a style change back into
    // changeEvent, which compares against _dark.
    _dark = theme.isDark();
    const QColor hint = theme.textStyle(AppTheme::TextRole::bodySmall).color;
    if (_layout == Layout::badge) {
        // The selector matches the object name set in the constructor, which keeps the background
        // and border off the child labels. The tint is stronger on dark (0.16) than on light
        // (0.07).
        setStyleSheet(
            QStringLiteral("#kpiCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                .arg(AppTheme::css(_accent, theme.isDark() ? 0.16 : 0.07), AppTheme::css(_accent, 0.30)));
        Avatar::Look look = _badge->look();
        // An alpha of 40 out of 255 is about 16%, a pale disc behind the icon in the full accent
        // colour.
        look.background = QColor(_accent.red(), _accent.green(), _accent.blue(), 40);
        look.foreground = _accent;
        _badge->setLook(look);
        _title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(hint)));
    } else {
        setStyleSheet(
            QStringLiteral("#kpiCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
                .arg(AppTheme::css(theme.color(AppTheme::ColorRole::surface)),
                     AppTheme::css(theme.color(AppTheme::ColorRole::outline))));
        _icon->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(_accent)));
        _title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(_accent)));
    }
    // Black at 60 of 255 (about 24%) on dark and 18 (about 7%) on light.
    _shadow->setColor(QColor(0, 0, 0, theme.isDark() ? 60 : 18));
    _value->setColor(theme.color(AppTheme::ColorRole::onSurface));
    if (_subtitle)
        _subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(hint)));
}

/*
 * Builds a framed row of icon, caption over text, and tag, then colours it through style sheets
 * derived from one accent. The setters change the existing labels in place, and applyAccent() is
 * the one place that writes colours, run at the end of construction and on each setAccent(). The
 * text style is fixed at construction because it decides fonts, icon size and alignment.
 */
#include "core/widgets/notice_box.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

NoticeBox::NoticeBox(TextStyle style, QWidget* parent)
    : QFrame(parent), _style(style), _accent(AppTheme::current().color(AppTheme::ColorRole::primaryText)),
      _icon(new QLabel(this)), _caption(new QLabel(this)), _text(new QLabel(this)), _tag(new QLabel(this)) {
    setObjectName(QStringLiteral("notice_box"));
    // Asks Qt to paint the style sheet's background for this widget.
    setAttribute(Qt::WA_StyledBackground);
    _icon->setFont(AppIcons::font(style == TextStyle::headline ? 28 : 20));
    _icon->setAlignment(Qt::AlignCenter);
    for (QLabel* label : {_caption, _text, _tag})
        label->setTextFormat(Qt::PlainText);
    QFont caption = AppTheme::current().textStyle(AppTheme::TextRole::labelSmall).font();
    caption.setWeight(QFont::ExtraBold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    _caption->setFont(caption);
    // Caption and tag start hidden because they start empty; their setters show them once there is
    // text. A hidden label takes no room in the layout, so the text moves up and fills the row.
    _caption->hide();
    _text->setWordWrap(true);
    if (style == TextStyle::headline) {
        QFont figure = AppTheme::current().textStyle(AppTheme::TextRole::headlineMedium).font();
        figure.setBold(true);
        _text->setFont(figure);
    }
    QFont tag = AppTheme::current().textStyle(AppTheme::TextRole::labelMedium).font();
    tag.setBold(true);
    _tag->setFont(tag);
    _tag->hide();

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_caption);
    texts->addWidget(_text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    // Beside wrapping body text the icon stays level with the first lines; beside a large figure
    // it is centred.
    row->addWidget(_icon, 0, style == TextStyle::headline ? Qt::AlignVCenter : Qt::AlignTop);
    // The stretch gives the texts all spare width, which pushes the tag to the right end.
    row->addLayout(texts, 1);
    row->addWidget(_tag, 0, Qt::AlignVCenter);
    // Comes last, since it styles all the labels created above.
    applyAccent();
}

void NoticeBox::setAccent(const QColor& accent) {
    _accent = accent;
    applyAccent();
}

void NoticeBox::setIcon(const QString& ligature) {
    _iconName = ligature;
    _icon->setText(ligature);
}

void NoticeBox::setCaption(const QString& caption) {
    _caption->setText(caption);
    // Only a truly empty string hides the caption; one made of spaces still shows and takes its
    // line.
    _caption->setVisible(!caption.isEmpty());
}

void NoticeBox::setText(const QString& text) {
    _text->setText(text);
}

void NoticeBox::setTag(const QString& tag) {
    _tag->setText(tag);
    _tag->setVisible(!tag.isEmpty());
}

void NoticeBox::applyAccent() {
    const QString accent = AppTheme::css(_accent);
    // The selector uses the object name set in the constructor, so the border and tint apply to
    // the frame and not to the labels inside it. Renaming the object without changing this rule
    // would lose both.
    setStyleSheet(QStringLiteral("#notice_box { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(AppTheme::css(_accent, 0.08), AppTheme::css(_accent, 0.45)));
    _icon->setStyleSheet(QStringLiteral("color: %1;").arg(accent));
    _caption->setStyleSheet(QStringLiteral("color: %1;").arg(accent));
    // Body text gets no colour rule here and keeps its normal colour; only a headline figure takes
    // the accent.
    if (_style == TextStyle::headline)
        _text->setStyleSheet(QStringLiteral("color: %1;").arg(accent));
    _tag->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 3px 10px;")
                            .arg(accent, AppTheme::css(_accent, 0.14)));
}

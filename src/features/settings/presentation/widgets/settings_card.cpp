/*
 * Provides the frame that the settings sections put their content in, along with the text styles
 * they share. The plain constructor sets up the body layout; the one with a heading builds on it
 * and adds heading and divider first, so content added through body() comes below them.
 */
#include "features/settings/presentation/widgets/settings_card.h"

#include "core/widgets/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SettingsCard::SettingsCard(QWidget* parent) : QFrame(parent), _body(new QVBoxLayout(this)) {
    setProperty("card", true);
    _body->setContentsMargins(20, 18, 20, 20);
    _body->setSpacing(14);
}

// Installs a new layout on the section, so the section must not have one yet. The layout also
// makes the section the card's parent.
SettingsCard* SettingsCard::fill(QWidget* section, SettingsCard* card) {
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    return card;
}

SettingsCard::SettingsCard(const QString& iconLigature, const QColor& accent, const QString& title,
                           const QString& subtitle, QWidget* parent)
    : SettingsCard(parent) {
    _heading = new QWidget(this);
    auto* row = new QHBoxLayout(_heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(AppIcons::label(iconLigature, 26, accent, _heading), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(title, 17, 700, _heading));
    auto* line = mutedLabel(subtitle, _heading);
    line->setWordWrap(true);
    texts->addWidget(line);
    // The texts take all spare width, which pushes a widget added to the row later to the right
    // end.
    row->addLayout(texts, 1);
    // Heading at index 0, divider at index 1: ShortcutsSettingsPage removes the divider by that
    // index, so this order must stay.
    _body->addWidget(_heading);
    _body->addWidget(divider(this));
}

// Plain text keeps names or messages containing markup from being interpreted. The weight uses
// QFont's scale, where 400 is normal and 700 is bold.
QLabel* SettingsCard::label(const QString& text, int pixelSize, int weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    return label;
}

QLabel* SettingsCard::mutedLabel(const QString& text, QWidget* parent) {
    auto* muted = label(text, 13, 400, parent);
    muted->setStyleSheet(QStringLiteral("color: %1;").arg(mutedColor().name()));
    return muted;
}

QColor SettingsCard::mutedColor() {
    // Slate grey reads on the light and the dark surface alike.
    return QColor(0xFF64748B);
}

QFrame* SettingsCard::divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain line is drawn in the foreground colour, so this role makes it a soft tone from the
    // palette instead of the text colour.
    line->setForegroundRole(QPalette::Mid);
    return line;
}

/*
 * Builds the page once, in the constructor: an optional bar with the back button and the title,
 * then a scroll area that holds the section in a centred column. The bar's layout is kept only
 * when a bar was built, and addBarAction goes by it later. A click on the back button just emits
 * backRequested, so the closing is left to whoever listens.
 */
#include "features/settings/presentation/widgets/settings_section_page.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/scrolled_focus.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton* barButton(const QString& ligature, const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(AppIcons::icon(ligature, AppTheme::ColorRole::onSurface));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    return button;
}
} // namespace

SettingsSectionPage::SettingsSectionPage(const QString& title, QWidget* section, bool showAppBar,
                                         QWidget* parent)
    : QWidget(parent), _title(title), _section(section) {
    setObjectName(QStringLiteral("settings_section_page"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (showAppBar) {
        auto* bar = new QFrame(this);
        bar->setObjectName(QStringLiteral("settings_app_bar"));
        bar->setFixedHeight(56);
        _bar = new QHBoxLayout(bar);
        _bar->setContentsMargins(8, 0, 8, 0);
        _backButton = barButton(QStringLiteral("arrow_back"), QStringLiteral("Back"), bar);
        connect(_backButton, &QToolButton::clicked, this, &SettingsSectionPage::backRequested);
        _bar->addWidget(_backButton);
        auto* heading = new QLabel(title, bar);
        // A title with markup characters is shown as written, not read as rich text.
        heading->setTextFormat(Qt::PlainText);
        auto style = AppTheme::of(this).textStyle(AppTheme::TextRole::titleLarge);
        style.weight = 700;
        heading->setFont(style.font());
        // The heading takes the spare width, so buttons appended by addBarAction end up at the
        // right edge.
        _bar->addWidget(heading, 1);
        layout->addWidget(bar);
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setForegroundRole(QPalette::Mid);
        layout->addWidget(line);
    }

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width; the centring below needs that spare width to share
    // out.
    scroll->setWidgetResizable(true);
    // A frame, no Tab stop: it shows no ring, and the field that takes the focus is scrolled to.
    scroll->setFocusPolicy(Qt::NoFocus);
    ScrolledFocus::follow(scroll);
    // A pane narrower than its section (the wide layout beside a docked sidebar) scrolls sideways
    // rather than cutting the section at its right edge.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* body = new QWidget(scroll);
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(16, 20, 16, 20);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    section->setParent(body);
    section->setMaximumWidth(maxContentWidth);
    column->addWidget(section);
    column->addStretch();
    // The column's factor of 100 against 0 gives it the width first, until the section reaches its
    // maximum; the two stretches halve the rest. A body 1000 wide has 968 inside its margins: 760
    // for the section and 104 on each side.
    centre->addStretch();
    centre->addLayout(column, 100);
    centre->addStretch();
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    setFocusProxy(section);
}

QToolButton* SettingsSectionPage::addBarAction(const QString& iconLigature, const QString& toolTip) {
    // Without a top bar there is no place for the button, so a caller must be ready for null.
    if (!_bar)
        return nullptr;
    auto* button = barButton(iconLigature, toolTip, this);
    _bar->addWidget(button);
    return button;
}

/*
 * Holds the colours and text styles of the light and dark themes and turns them into a Qt palette
 * and one application style sheet. The constructor fills a table of colour roles, and nearly
 * everything else here reads its colours from that table. apply installs style, font, palette and
 * sheet in that order and then tells the widgets. No current theme object is kept: current and of
 * work out the theme from the brightness of a palette's window colour, so the palette is the
 * shared state that widgets follow.
 */
#include "core/theme/app_theme.h"

#include "core/platform/platform.h"
#include "core/platform/system_theme.h"
#include "core/theme/tool_tip_look.h"

#include "core/widgets/app_icons.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWidget>

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

// Takes 0xAARRGGBB. fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb
// ignores.
QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

// Style sheets take pictures only from files, so the drop-down arrow glyph of the icon font is drawn
// once per colour into a folder that lives as long as the process.
QString arrowImage(const QColor& color) {
    static QTemporaryDir folder;
    // The colour is part of the name, as in expand_more_ff64748b.png for the light theme, so both
    // themes' arrows can lie side by side and switching back reuses the file.
    const QString path =
        folder.filePath(QStringLiteral("expand_more_%1.png").arg(color.rgba(), 8, 16, QLatin1Char('0')));
    // Asks for twice the 18px at which the sheet shows the arrow, which leaves detail for
    // high-density screens.
    if (!QFileInfo::exists(path))
        AppIcons::icon(QStringLiteral("expand_more"), color, 18).pixmap(36, 36).save(path);
    return path;
}

// QString::number writes a decimal point whatever the locale; a decimal comma would break the rule
// in the sheet.
QString pt(qreal pixels) {
    return QString::number(AppTheme::pointsFromPixels(pixels), 'f', 2) + QStringLiteral("pt");
}
} // namespace

// Starts from the application font, so the family is kept and only size, weight and spacing
// change. The colour of the style is not part of a QFont and has to be applied separately.
QFont AppTheme::TextStyle::font() const {
    QFont font = QApplication::font();
    font.setPointSizeF(pointsFromPixels(size));
    font.setWeight(static_cast<QFont::Weight>(weight));
    // Absolute spacing is measured in pixels, so unlike the size it is not converted; a negative
    // value draws the letters closer together.
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

AppTheme::AppTheme(bool dark) : _dark(dark) {
    // The light value comes first, then the dark one: pageBackground is 0xFFF7F9FC in light and
    // 0xFF0F172A in dark. Roles set without pick look the same in both themes.
    const auto pick = [dark](quint32 light, quint32 darkValue) { return argb(dark ? darkValue : light); };
    const QColor white = argb(0xFFFFFFFF);
    // Roles without a fixed colour take ones that sit between their fixed neighbours.
    _colors = {
        {Role::primary, argb(0xFF3B66F5)},
        {Role::primaryText, pick(0xFF3B66F5, 0xFF93AEFF)},
        {Role::onPrimary, white},
        {Role::primaryContainer, pick(0xFFE0E7FF, 0xFF2E4070)},
        {Role::onPrimaryContainer, pick(0xFF1E3A8A, 0xFFE0E7FF)},
        {Role::secondary, pick(0xFF64748B, 0xFF94A3B8)},
        {Role::surface, pick(0xFFFFFFFF, 0xFF1E293B)},
        {Role::onSurface, pick(0xFF1E293B, 0xFFF8FAFC)},
        {Role::surfaceContainer, pick(0xFFF1F5F9, 0xFF243044)},
        {Role::surfaceContainerLow, pick(0xFFF8FAFC, 0xFF162032)},
        {Role::surfaceContainerHigh, pick(0xFFE9EEF4, 0xFF28364D)},
        {Role::surfaceContainerHighest, pick(0xFFE2E8F0, 0xFF2F3D55)},
        {Role::outline, pick(0xFFE2E8F0, 0xFF334155)},
        {Role::outlineVariant, pick(0xFFF1F5F9, 0xFF1E293B)},
        {Role::error, argb(0xFFEF4444)},
        {Role::onError, white},
        {Role::errorContainer, pick(0xFFFEF2F2, 0xFF7F1D1D)},
        {Role::success, pick(0xFF16A34A, 0xFF4ADE80)},
        {Role::warning, pick(0xFFD97706, 0xFFFBBF24)},
        {Role::pageBackground, pick(0xFFF7F9FC, 0xFF0F172A)},
        {Role::divider, pick(0xFFE2E8F0, 0xFF334155)},
        {Role::hint, pick(0xFF94A3B8, 0xFF64748B)},
    };

    // These come from the role table, so it has to be filled before the text styles, which store
    // copies of the colours.
    const QColor main = color(Role::onSurface);
    const QColor muted = color(Role::secondary);
    const QColor faint = color(Role::hint);
    // Each entry begins with size in pixels, weight and letter spacing, and ends with the colour:
    // titleLarge is 17px at weight 600 in the main text colour.
    _textStyles = {
        {Text::displayLarge, {32, 700, -0.6, 0, main}},  {Text::displayMedium, {28, 700, -0.5, 0, main}},
        {Text::displaySmall, {24, 700, -0.4, 0, main}},  {Text::headlineMedium, {22, 700, -0.3, 0, main}},
        {Text::headlineSmall, {19, 600, -0.2, 0, main}}, {Text::titleLarge, {17, 600, -0.2, 0, main}},
        {Text::titleMedium, {15, 600, 0, 0, main}},      {Text::titleSmall, {13.5, 600, 0, 0, main}},
        {Text::bodyLarge, {15, 400, 0.1, 1.5, main}},    {Text::bodyMedium, {13.5, 400, 0.1, 1.45, main}},
        {Text::bodySmall, {12, 400, 0.15, 1.4, muted}},  {Text::labelLarge, {14, 600, 0.2, 0, main}},
        {Text::labelMedium, {12, 600, 0.3, 0, muted}},   {Text::labelSmall, {11, 600, 0.4, 0, faint}},
    };
}

AppTheme AppTheme::light() {
    return AppTheme(false);
}

AppTheme AppTheme::dark() {
    return AppTheme(true);
}

// Reads the application palette, so the answer reflects a new mode only once apply has set that
// palette.
AppTheme AppTheme::current() {
    return isDark(QApplication::palette()) ? dark() : light();
}

// The widget's own palette decides, so a part of the window with a different palette gets the
// theme that matches it.
AppTheme AppTheme::of(const QWidget* widget) {
    if (!widget)
        return current();
    return isDark(widget->palette()) ? dark() : light();
}

// Lightness runs from 0 to 255. The two page backgrounds that palette() puts in the Window role
// lie far from the limit, at about 249 for light and 28 for dark. A new background must stay on
// its side of 128, or the theme would be taken for the other one.
bool AppTheme::isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

// `drawnDark` is the brightness the caller last drew with, and the caller has to update it when it
// redraws. After a switch from light to dark the first event answers true; once the caller holds
// true, the palette events caused by its own restyling answer false.
bool AppTheme::followsChange(const QEvent* event, bool drawnDark) {
    // The application palette reaches child widgets as ApplicationPaletteChange and windows as
    // PaletteChange; comparing brightness keeps a restyle from feeding on its own palette change.
    const bool paletteEvent =
        event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange;
    return paletteEvent && current().isDark() != drawnDark;
}

// Only the system mode asks the platform; the other two are fixed.
bool AppTheme::resolvesToDark(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        return Platform::systemTheme().isDark();
    case ThemeMode::light:
        break;
    }
    return false;
}

// Can be called again for each change of mode. The style goes in before the palette because
// setting a style can bring in its own standard palette, and the palette must stand before the
// widgets are told, since followsChange compares against it.
void AppTheme::apply(QApplication& app, ThemeMode mode) {
    const AppTheme theme = resolvesToDark(mode) ? dark() : light();
    // The application style reads back as the style-sheet wrapper once a sheet is set, so remember the
    // Fusion style put here; the application deletes it (clearing the pointer) if another style replaces it.
    static QPointer<QStyle> fusion;
    if (!fusion) {
        fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        app.setStyle(fusion);
    }
    app.setFont(theme.textStyle(TextRole::bodyMedium).font());
    app.setPalette(theme.palette());
    app.setStyleSheet(theme.styleSheet());
    static QPointer<ToolTipLook> tips;
    // One event filter serves the whole application. The application owns it, and the pointer
    // clears itself when that deletes it, so later calls neither add a second filter nor use a
    // dead one.
    if (!tips) {
        tips = new ToolTipLook(&app);
        app.installEventFilter(tips);
    }
    // Qt does not tell every widget of a new application palette (windows, and widgets before the
    // event loop runs, miss it), so the widgets that draw with theme colours are told here.
    QEvent changed(QEvent::ApplicationPaletteChange);
    // sendEvent delivers at once and does not take ownership, so a single event on the stack
    // serves all the widgets.
    for (QWidget* widget : QApplication::allWidgets())
        QCoreApplication::sendEvent(widget, &changed);
}

// The primary tone uses primaryText, not primary: on dark surfaces that is the lighter 0xFF93AEFF,
// while in light both are the same blue. Plain leaves the switch and gets the ordinary text
// colour.
QColor AppTheme::toneColor(CellTone tone) const {
    switch (tone) {
    case CellTone::muted:
        return color(Role::secondary);
    case CellTone::primary:
        return color(Role::primaryText);
    case CellTone::success:
        return color(Role::success);
    case CellTone::warning:
        return color(Role::warning);
    case CellTone::error:
        return color(Role::error);
    case CellTone::plain:
        break;
    }
    return color(Role::onSurface);
}

// These words are matched against the "tone" property by the selectors in toneStyleSheet, so a
// widget has to set exactly the same text.
QString AppTheme::toneName(CellTone tone) {
    switch (tone) {
    case CellTone::muted:
        return QStringLiteral("muted");
    case CellTone::primary:
        return QStringLiteral("primary");
    case CellTone::success:
        return QStringLiteral("success");
    case CellTone::warning:
        return QStringLiteral("warning");
    case CellTone::error:
        return QStringLiteral("error");
    case CellTone::plain:
        break;
    }
    return QStringLiteral("plain");
}

// Writes alpha as 0 to 255, as Qt style sheets take it. The primary colour at opacity 0.45 gives
// 255 * 0.45 = 114.75, rounded to 115: "rgba(59, 102, 245, 115)". The bound keeps an opacity above
// 1 from passing 255.
QString AppTheme::css(const QColor& color, qreal opacity) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(qBound(0, qRound(color.alpha() * opacity), 255));
}

QPalette AppTheme::palette() const {
    QPalette p;
    const QColor text = color(Role::onSurface);
    // Sets all three groups, the disabled one included, so that no group keeps a colour of the
    // default palette.
    const auto both = [&p](QPalette::ColorRole role, const QColor& value) {
        p.setColor(QPalette::Active, role, value);
        p.setColor(QPalette::Inactive, role, value);
        p.setColor(QPalette::Disabled, role, value);
    };
    // isDark judges the theme by this role, so it has to carry the theme's own background.
    both(QPalette::Window, color(Role::pageBackground));
    both(QPalette::WindowText, text);
    both(QPalette::Base, color(Role::surface));
    both(QPalette::AlternateBase, color(Role::surfaceContainerLow));
    both(QPalette::Text, text);
    both(QPalette::Button, color(Role::surface));
    both(QPalette::ButtonText, text);
    both(QPalette::BrightText, argb(0xFFFFFFFF));
    both(QPalette::PlaceholderText, color(Role::hint));
    // Tool tips swap the text and surface colours, so they are dark in the light theme and light
    // in the dark one. toolTipStyleSheet uses the same pair.
    both(QPalette::ToolTipBase, text);
    both(QPalette::ToolTipText, color(Role::surface));
    both(QPalette::Highlight, color(Role::primary));
    both(QPalette::HighlightedText, color(Role::onPrimary));
    both(QPalette::Link, color(Role::primaryText));
    both(QPalette::LinkVisited, color(Role::primaryText));
    both(QPalette::Light, color(Role::surfaceContainerLow));
    both(QPalette::Midlight, color(Role::outlineVariant));
    both(QPalette::Mid, color(Role::divider));
    both(QPalette::Dark, color(Role::secondary));
    both(QPalette::Shadow, argb(0xFF000000));
    // Has to follow the calls above, which would put the full colour back. An alpha of 0.38 is
    // about 97 of 255.
    QColor disabledText = text;
    disabledText.setAlphaF(0.38f);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

// The focus rules and the rules for the shared widgets are appended last, because among selectors
// of equal weight the later rule wins. Borders and padding are balanced so that nothing moves on
// focus: an input has a 1px border and 12px 14px padding, and with focus 2px and 11px 13px, which
// is 13px and 15px either way.
QString AppTheme::styleSheet() const {
    // The sheet's first nine values fill %1 to %9 and a second arg call fills %10 to %14.
    // QString::arg assigns values to the lowest numbers present in the text, not to fixed ones, so
    // each number must keep at least one use: if the last %7 went, %8 would receive the hint
    // colour and the later ones would shift too.
    const QString primary = css(color(Role::primary));
    const QString onPrimary = css(color(Role::onPrimary));
    const QString surface = css(color(Role::surface));
    const QString onSurface = css(color(Role::onSurface));
    const QString outline = css(color(Role::outline));
    const QString secondary = css(color(Role::secondary));
    const QString hint = css(color(Role::hint));
    const QString container = css(color(Role::surfaceContainer));
    const QString button = pt(13.5);
    // Buttons are filled unless marked with the "variant" property ("outlined" or "text"); a card is
    // any frame with the "card" property.
    return QStringLiteral(R"(
QDialog { background: %3; }
QPushButton {
    background: %1; color: %2; border: none; border-radius: 10px;
    padding: 12px 18px; font-size: %9; font-weight: 600;
}
QPushButton:hover { background: %10; }
QPushButton:pressed { background: %11; }
QPushButton:disabled { background: %12; color: %2; }
QPushButton[variant="outlined"] {
    background: transparent; color: %4; border: 1px solid %5; padding: 12px 16px;
}
QPushButton[variant="outlined"]:hover, QPushButton[variant="text"]:hover { background: %8; }
QPushButton[variant="outlined"]:disabled, QPushButton[variant="text"]:disabled { background: transparent; color: %7; }
QPushButton[variant="text"] {
    background: transparent; color: %14; border: none; border-radius: 8px; padding: 8px 12px;
}
QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
    background: %3; color: %4; border: 1px solid %5; border-radius: 10px; padding: 12px 14px;
    font-size: %9; selection-background-color: %1; selection-color: %2;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QSpinBox:focus,
QDoubleSpinBox:focus, QDateEdit:focus { border: 2px solid %1; padding: 11px 13px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { width: 0px; border: none; }
/* A list opens under its box with up to ten entries, not over it scrolled to the chosen one. */
QComboBox { combobox-popup: 0; }
QComboBox::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 20px; border: none; background: transparent;
}
QComboBox::down-arrow { image: url(%13); width: 18px; height: 18px; }
QHeaderView { background: %8; }
QFrame[card="true"] { background: %3; border: 1px solid %5; border-radius: 12px; }
QTabBar::tab {
    background: transparent; color: %6; padding: 10px 16px; border: none;
    border-bottom: 2px solid transparent; font-size: %9; font-weight: 500;
}
QTabBar::tab:selected { color: %14; border-bottom: 2px solid %1; font-weight: 600; }
QTabWidget::pane { border: none; }
QHeaderView::section { background: %8; color: %6; border: none; border-bottom: 1px solid %5; padding: 8px; }
QTableView { background: %3; gridline-color: %5; border: 1px solid %5; border-radius: 12px; }
QMenu { background: %3; color: %4; border: 1px solid %5; }
QMenu::item:selected { background: %8; }
)")
               .arg(primary, onPrimary, surface, onSurface, outline, secondary, hint, container, button)
               .arg(css(color(Role::primary).lighter(110)), css(color(Role::primary).darker(115)),
                    css(color(Role::primary), 0.45), arrowImage(color(Role::secondary)),
                    css(color(Role::primaryText))) +
           focusRingStyleSheet() + kitStyleSheet();
}

QString AppTheme::toolTipStyleSheet() const {
    return QStringLiteral("QToolTip { background: %1; color: %2; border: none; padding: 6px 8px; }")
        .arg(css(color(Role::onSurface)), css(color(Role::surface)));
}

// Adds ":focus" at the end of the text, so `selector` must be a single selector; in a list "A, B"
// only B would be tied to the focus. The rule leaves padding alone, so a widget without a 2px
// border of its own loses that space to the ring.
QString AppTheme::focusRingRule(const QString& selector) const {
    return QStringLiteral("%1:focus { border: 2px solid %2; outline: none; }")
        .arg(selector, css(focusRingColor()));
}

// A button with the keyboard focus wears the focus ring. The padding gives the ring's width back, so
// the label does not move; the style's own faint focus frame inside the button is not drawn.
QString AppTheme::focusRingStyleSheet() const {
    // Border plus padding stays the same with and without focus. Filled: 0 + 12px 18px becomes 2 +
    // 10px 16px. Outlined: 1 + 12px 16px becomes 2 + 11px 15px. Text: 0 + 8px 12px becomes 2 + 6px
    // 10px. The selected tab already has a 2px line below, so its bottom padding stays 10px while
    // the other sides give up 2px.
    return QStringLiteral(R"(
QPushButton:focus { border: 2px solid %1; padding: 10px 16px; outline: none; }
QPushButton[variant="outlined"]:focus { border: 2px solid %1; padding: 11px 15px; outline: none; }
QPushButton[variant="text"]:focus { border: 2px solid %1; padding: 6px 10px; outline: none; }
QToolButton:focus { border: 2px solid %1; border-radius: 8px; outline: none; }
QTabBar { outline: none; }
QTabBar::tab:selected:focus { border: 2px solid %1; border-radius: 8px; padding: 8px 14px 10px 14px; }
)")
        .arg(css(focusRingColor()));
}

// The shared list and form pieces of core/widgets.
QString AppTheme::kitStyleSheet() const {
    // DataTable, CardListView and NumberField are matched by class name and the "#" selectors by
    // object name, so renaming either side silently drops the look. Qt does not re-evaluate
    // property selectors such as [invalid="true"] when the property changes; the widget has to be
    // polished again. The invalid rule names :focus too, so the error colour holds while the field
    // is being edited. Row buttons carry a transparent 2px border that only changes colour on
    // focus. The two templates are filled separately, so their numbers both start at %1.
    return QStringLiteral(R"(
DataTable { background: %1; border: 1px solid %2; border-radius: 12px; }
DataTable::item { border: none; border-bottom: 1px solid %2; }
DataTable::item:hover { background: %3; }
DataTable::item:selected { background: %4; }
DataTable QHeaderView::section { padding: 0 12px; font-weight: 600; }
CardListView { background: transparent; border: none; }
CardListView::item, CardListView::item:selected, CardListView::item:hover { background: transparent; border: none; }
NumberField[invalid="true"], NumberField[invalid="true"]:focus { border-color: %5; }
NumberField[compact="true"] { padding: 6px 4px; }
NumberField[compact="true"]:focus { padding: 5px 3px; }
QToolButton#row_action_button { background: transparent; border: 2px solid transparent; border-radius: 19px; padding: 0; }
QToolButton#row_action_button[labelled="true"] { border-radius: 11px; }
QToolButton#row_action_button:focus { border-color: %6; }
)")
               .arg(css(color(Role::surface)), css(color(Role::outline)),
                    css(color(Role::surfaceContainerLow)), css(color(Role::primaryContainer)),
                    css(color(Role::error)), css(focusRingColor())) +
           QStringLiteral(R"(
QLabel#tab_badge { background: %3; color: white; border-radius: 8px; padding: 1px 7px; font-size: %4; font-weight: 700; }
QLabel#amount_label, QLabel#amount_value { color: %1; background: transparent; }
QLabel#amount_label[amountStyle="muted"], QLabel#amount_value[amountStyle="muted"] { color: %2; }
QLabel#amount_label[amountStyle="total"], QLabel#amount_value[amountStyle="total"] { font-size: %5; font-weight: 700; }
QFrame#amount_divider { background: %6; border: none; }
QFrame[banner="true"] { background: %7; border-radius: 10px; }
QFrame[banner="true"] QLabel { color: %8; background: transparent; }
QFrame#pos_enter_hint { border: 1px solid %9; border-radius: 6px; }
)")
               .arg(css(color(Role::onSurface)), css(color(Role::secondary)), css(color(Role::error)),
                    pt(10.5), pt(17), css(color(Role::divider)), css(color(Role::primaryContainer)),
                    css(color(Role::onPrimaryContainer)), css(color(Role::outlineVariant))) +
           toneStyleSheet();
}

// The rules of every tone: toned amounts.
QString AppTheme::toneStyleSheet() const {
    // Plain has no rule, so such an amount keeps the ordinary colour set in kitStyleSheet. These
    // rules come last in the whole sheet and weigh as much as the amountStyle ones, so on a value
    // with both properties the tone's colour wins over the muted one.
    QString sheet;
    for (const CellTone tone :
         {CellTone::muted, CellTone::primary, CellTone::success, CellTone::warning, CellTone::error}) {
        const QColor value = toneColor(tone);
        // For the error tone this gives QLabel#amount_value[tone="error"] { color: rgba(239, 68,
        // 68, 255); }.
        sheet += QStringLiteral(R"(
QLabel#amount_value[tone="%1"] { color: %2; }
)")
                     .arg(toneName(tone), css(value));
    }
    return sheet;
}

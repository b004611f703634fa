#pragma once

#include "core/enums/theme_mode.h"
#include "core/models/cell_tone.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPalette>
#include <QString>

class QApplication;
class QEvent;
class QWidget;

// The program's light and dark looks: colour roles, text styles, a palette and one style sheet for the
// Fusion style. Built anew on every call; nothing is cached.
class AppTheme {
public:
    enum class ColorRole {
        // The fill of buttons, indicators and selections.
        primary,
        // The accent as text or an icon on a surface: the primary where it reads, a lighter blue on
        // the dark surfaces, on which the primary reads at only about 3 to 1.
        primaryText,
        onPrimary,
        primaryContainer,
        onPrimaryContainer,
        secondary,
        surface,
        onSurface,
        surfaceContainer,
        surfaceContainerLow,
        surfaceContainerHigh,
        surfaceContainerHighest,
        outline,
        outlineVariant,
        error,
        onError,
        errorContainer,
        success,
        warning,
        pageBackground,
        divider,
        hint,
    };

    enum class TextRole {
        displayLarge,
        displayMedium,
        displaySmall,
        headlineMedium,
        headlineSmall,
        titleLarge,
        titleMedium,
        titleSmall,
        bodyLarge,
        bodyMedium,
        bodySmall,
        labelLarge,
        labelMedium,
        labelSmall,
    };

    // Sizes and letter spacing in logical pixels, weight on the 100..900 scale, line height as a
    // multiple of the size (0 keeps the font's own).
    struct TextStyle {
        qreal size = 0;
        int weight = 400;
        qreal letterSpacing = 0;
        qreal lineHeight = 0;
        QColor color;
        QFont font() const;
    };

    static AppTheme light();
    static AppTheme dark();
    // The theme whose brightness the application's palette has now.
    static AppTheme current();
    // The theme in force where a widget is shown (its palette's brightness).
    static AppTheme of(const QWidget* widget);
    static bool isDark(const QPalette& palette);

    // For widgets that draw with the theme's colours: whether `event` tells of a palette change that
    // brings the other brightness than the one they last drew with (`drawnDark`).
    static bool followsChange(const QEvent* event, bool drawnDark);

    // Light, dark, or the operating system's setting for system.
    static bool resolvesToDark(ThemeMode mode);
    // Puts the Fusion style, the palette and the style sheet of the chosen theme on the application.
    static void apply(QApplication& app, ThemeMode mode);

    bool isDark() const { return _dark; }
    QColor color(ColorRole role) const { return _colors.value(role); }
    // The text colour of a model's cell tone (plain is the normal text colour).
    QColor toneColor(CellTone tone) const;
    // The name of a tone in the style sheet's selectors ([tone="error"]).
    static QString toneName(CellTone tone);
    TextStyle textStyle(TextRole role) const { return _textStyles.value(role); }
    QPalette palette() const;
    QString styleSheet() const;
    // The one look of every tooltip: the page's text colour as its ground, the page's colour as its text.
    QString toolTipStyleSheet() const;
    // The keyboard focus ring, 2 pixels wide in the text colour: it stands out from the page and from
    // a primary fill (at least 3 to 1 either way) in both themes.
    QColor focusRingColor() const { return color(ColorRole::onSurface); }
    // The rule that rings `selector` while it has the focus, for a control whose own style sheet draws
    // its border: give it a 2-pixel border (transparent until focused) so its label does not move.
    QString focusRingRule(const QString& selector) const;

    // Qt style sheets take point sizes; the theme speaks in logical pixels (96 per inch).
    static qreal pointsFromPixels(qreal pixels) { return pixels * 0.75; }
    // "rgba(r, g, b, a)" for style sheets, with the colour's alpha scaled by `opacity`.
    static QString css(const QColor& color, qreal opacity = 1.0);

private:
    explicit AppTheme(bool dark);
    QString focusRingStyleSheet() const;
    QString kitStyleSheet() const;
    QString toneStyleSheet() const;

    bool _dark;
    QMap<ColorRole, QColor> _colors;
    QMap<TextRole, TextStyle> _textStyles;
};

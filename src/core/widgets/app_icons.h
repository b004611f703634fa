#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

// Glyphs of the bundled Material Design icon font, by codepoint (for example 0xea12, "storefront") or
// by ligature name ("storefront"); see the font's codepoint list for the names.
class AppIcons {
public:
    static constexpr char32_t storefront = 0xea12;

    // The icon font at a pixel size; loaded into the font database on first use.
    static QFont font(int pixelSize);
    // The text that draws a glyph in font(): the character for a codepoint, the name for a ligature.
    static QString glyph(char32_t codepoint);

    static QIcon icon(char32_t codepoint, const QColor& color, int pixelSize = 24);
    static QIcon icon(const QString& ligature, const QColor& color, int pixelSize = 24);
    // In a colour role of the theme in force whenever it is drawn: for an icon that stays while the
    // theme changes (a back arrow, a close button).
    static QIcon icon(const QString& ligature, AppTheme::ColorRole role);
    // A label that shows one glyph at `pixelSize`, centred in a square box of that size.
    static QLabel* label(char32_t codepoint, int pixelSize, const QColor& color, QWidget* parent = nullptr);
    static QLabel* label(const QString& ligature, int pixelSize, const QColor& color,
                         QWidget* parent = nullptr);

    // The family name of the loaded font; empty when it could not be loaded.
    static QString family();
};

/*
 * Turns glyphs of an icon font into fonts, icons and labels. Codepoint calls first become text
 * through glyph(), then share paintedIcon or glyphLabel with the calls that take a ligature name.
 * Both helpers take their font from font(), and so from family(), which loads the font file once.
 * The icons painted here keep their colour, while the one made for a colour role leaves the
 * drawing to ThemeIconEngine.
 */
#include "core/widgets/app_icons.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_resources.h"
#include "core/widgets/theme_icon_engine.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
QIcon paintedIcon(const QString& text, const QColor& color, int pixelSize) {
    QPixmap pixmap(pixelSize * 2, pixelSize * 2); // drawn at twice the size so it stays sharp on HiDPI
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Pixmap and font double together: a size of 24 draws a 48-pixel glyph on a 48 by 48 pixmap.
    painter.setFont(AppIcons::font(pixelSize * 2));
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    painter.end();
    return QIcon(pixmap);
}

QLabel* glyphLabel(const QString& text, int pixelSize, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppIcons::font(pixelSize));
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(pixelSize, pixelSize);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(color)));
    return label;
}
} // namespace

QString AppIcons::family() {
    // The loader runs on the first call only, and a failure is kept too: later calls return the
    // same empty name without trying again.
    static const QString loaded = [] {
        // The font path below can be opened only once the resource is registered.
        AppResources::ensureLoaded();
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            qWarning() << "AppIcons: the icon font could not be loaded";
        return families.value(0);
    }();
    return loaded;
}

QFont AppIcons::font(int pixelSize) {
    QFont font(family());
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging); // a missing glyph must not come from another font
    return font;
}

QString AppIcons::glyph(char32_t codepoint) {
    return QString::fromUcs4(&codepoint, 1);
}

QIcon AppIcons::icon(char32_t codepoint, const QColor& color, int pixelSize) {
    return paintedIcon(glyph(codepoint), color, pixelSize);
}

QIcon AppIcons::icon(const QString& ligature, const QColor& color, int pixelSize) {
    return paintedIcon(ligature, color, pixelSize);
}

QIcon AppIcons::icon(const QString& ligature, AppTheme::ColorRole role) {
    // QIcon takes ownership of the engine.
    return QIcon(new ThemeIconEngine(ligature, role));
}

QLabel* AppIcons::label(char32_t codepoint, int pixelSize, const QColor& color, QWidget* parent) {
    return glyphLabel(glyph(codepoint), pixelSize, color, parent);
}

QLabel* AppIcons::label(const QString& ligature, int pixelSize, const QColor& color, QWidget* parent) {
    return glyphLabel(ligature, pixelSize, color, parent);
}

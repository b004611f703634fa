/*
 * Builds picture widgets from image files found under one root path that the whole process shares.
 * Paths go through assetPath(), which loads the resources before giving one out. A missing
 * branding or icon picture still yields a widget, an empty one or a drawn glyph, so callers need
 * no null check. A new root affects only paths asked for afterwards.
 */
#include "core/widgets/app_assets.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/app_resources.h"
#include "core/widgets/logo_view.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {
// ":/" is the root of Qt's resource system; the value must end in a slash because assetPath()
// simply joins the two parts.
QString g_assetRoot = QStringLiteral(":/");

QLabel* pictureLabel(const QPixmap& pixmap, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    // The label keeps exactly the picture's size, so a layout cannot stretch it.
    label->setFixedSize(pixmap.size());
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPixmap roundedClip(int width, int height, int radius, const std::function<void(QPainter&)>& draw) {
    QPixmap canvas(width, height);
    // A new pixmap's content is undefined; the clear fill also leaves the corners outside the
    // rounded path see-through.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width, height), radius, radius);
    // The clip has to be set before the callback draws, or the corners would be painted too.
    painter.setClipPath(clip);
    draw(painter);
    return canvas;
}
} // namespace

void AppAssets::setAssetRoot(const QString& root) {
    g_assetRoot = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

QString AppAssets::assetPath(const QString& relative) {
    AppResources::ensureLoaded();
    return g_assetRoot + relative;
}

QString AppAssets::logo(const QWidget* context) {
    return assetPath(AppTheme::of(context).isDark() ? QStringLiteral("assets/tembro-logo-dark.png")
                                                    : QStringLiteral("assets/tembro-logo.png"));
}

QWidget* AppAssets::logoImage(const QWidget* context, int height, QWidget* parent) {
    return new LogoView(context, height, parent);
}

QWidget* AppAssets::brandingImage(int height, QWidget* parent) {
    const QPixmap picture(assetPath(QStringLiteral("assets/tembro-branding.png")));
    if (picture.isNull()) {
        // A zero-sized widget takes the picture's place without taking up room.
        auto* empty = new QWidget(parent);
        empty->setFixedSize(0, 0);
        return empty;
    }
    // The picture is fitted into 110 by height with its proportions kept: 440 × 80 at height 40
    // becomes 110 × 20.
    return pictureLabel(picture.scaled(110, height, Qt::KeepAspectRatio, Qt::SmoothTransformation), parent);
}

QWidget* AppAssets::iconImage(int borderRadius, int width, int height, QWidget* parent) {
    const QPixmap picture(assetPath(QStringLiteral("assets/icon/app_icon.png")));
    if (!picture.isNull()) {
        const QPixmap scaled = picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pictureLabel(roundedClip(width, height, borderRadius,
                                        [&](QPainter& painter) {
                                            // Centres what the scaling left smaller than the box:
                                            // a 64 × 32 picture in a 48 × 48 box becomes 48 × 24
                                            // and is drawn at y = 12.
                                            painter.drawPixmap((width - scaled.width()) / 2,
                                                               (height - scaled.height()) / 2, scaled);
                                        }),
                            parent);
    }
    // Without a picture file, a storefront glyph in the theme's primary colour is drawn on the
    // same rounded canvas. No context widget is passed in, so the current theme is used.
    const QColor primary = AppTheme::current().color(AppTheme::ColorRole::primary);
    return pictureLabel(roundedClip(width, height, borderRadius,
                                    [&](QPainter& painter) {
                                        painter.setFont(AppIcons::font(width));
                                        painter.setPen(primary);
                                        painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter,
                                                         AppIcons::glyph(AppIcons::storefront));
                                    }),
                        parent);
}

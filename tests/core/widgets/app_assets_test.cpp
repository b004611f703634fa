/*
 * Checks which logo suits a light or dark palette, what stands in for picture files that cannot be
 * loaded, how large the pictures come out, and that the icon font draws the same glyph by name and
 * by codepoint. The asset root and the application theme are shared by the whole process, so tests
 * that change them put them back. Expected pictures are loaded and scaled in the test and compared
 * pixel by pixel.
 */
#include "core/widgets/app_assets.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {
class AppAssetsTest : public PlatformFixture {
protected:
    // Puts the asset root back even when a test stopped at a failed ASSERT. Otherwise later tests
    // would look for pictures in a temporary folder that has since been deleted.
    void TearDown() override {
        AppAssets::setAssetRoot(":/");
        PlatformFixture::TearDown();
    }

    // Sets the palette on one widget and leaves the application's theme alone, so a dark and a
    // light host can exist side by side in one test.
    static std::unique_ptr<QWidget> shownIn(const AppTheme& theme) {
        auto host = std::make_unique<QWidget>();
        host->setPalette(theme.palette());
        return host;
    }
};
} // namespace

TEST_F(AppAssetsTest, TheLogoFollowsTheBrightnessWhereItIsShown) {
    const auto dark = shownIn(AppTheme::dark());
    const auto light = shownIn(AppTheme::light());
    EXPECT_EQ(AppAssets::logo(dark.get()), ":/assets/tembro-logo-dark.png");
    EXPECT_EQ(AppAssets::logo(light.get()), ":/assets/tembro-logo.png");

    std::unique_ptr<QWidget> view(AppAssets::logoImage(dark.get(), 40));
    auto* label = qobject_cast<QLabel*>(view.get());
    ASSERT_NE(label, nullptr);
    // Scaled to the same height with the same smoothing as the label is expected to use; another
    // mode would give different pixels and fail the image comparison.
    const QPixmap expected =
        QPixmap(":/assets/tembro-logo-dark.png").scaledToHeight(40, Qt::SmoothTransformation);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(label->pixmap().height(), 40);
    EXPECT_EQ(label->pixmap().toImage(), expected.toImage());
}

TEST_F(AppAssetsTest, TheLogoSwitchesPictureWhenTheThemeChanges) {
    AppTheme::apply(*qApp, ThemeMode::light);
    // With no host widget the logo follows the application's theme, and the same label must change
    // its picture when the theme is applied again.
    std::unique_ptr<QWidget> view(AppAssets::logoImage(nullptr, 40));
    auto* label = qobject_cast<QLabel*>(view.get());
    const auto picture = [](const char* path) {
        return QPixmap(path).scaledToHeight(40, Qt::SmoothTransformation).toImage();
    };
    EXPECT_EQ(label->pixmap().toImage(), picture(":/assets/tembro-logo.png"));
    AppTheme::apply(*qApp, ThemeMode::dark);
    EXPECT_EQ(label->pixmap().toImage(), picture(":/assets/tembro-logo-dark.png"));
    AppTheme::apply(*qApp, ThemeMode::light);
}

TEST_F(AppAssetsTest, MissingPicturesShowTheirFallBacks) {
    QTemporaryDir empty;
    // The folder is empty, so each picture looked up below it fails to load.
    AppAssets::setAssetRoot(empty.path());
    const auto dark = shownIn(AppTheme::dark());

    std::unique_ptr<QWidget> logo(AppAssets::logoImage(dark.get(), 48));
    auto* text = qobject_cast<QLabel*>(logo.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "TEMBRO");
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->font().pixelSize(), 24);
    EXPECT_EQ(text->font().weight(), QFont::Bold);
    // The accent as text reads on the dark page in its lighter blue.
    EXPECT_TRUE(text->styleSheet().contains("rgba(147, 174, 255, 255)"));

    std::unique_ptr<QWidget> branding(AppAssets::brandingImage(60));
    EXPECT_EQ(branding->size(), QSize(0, 0));

    std::unique_ptr<QWidget> icon(AppAssets::iconImage(12, 64, 64));
    auto* iconLabel = qobject_cast<QLabel*>(icon.get());
    ASSERT_NE(iconLabel, nullptr);
    const QImage drawn = iconLabel->pixmap().toImage();
    EXPECT_EQ(drawn.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0) << "the corner lies outside the rounded clip";
    // Counts fully opaque pixels in the exact colour, which leaves out the blended edges of the
    // glyph. Alpha is tested apart because a QColor made from a pixel value drops it.
    int primaryPixels = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            primaryPixels += QColor(drawn.pixel(x, y)).rgb() == QColor(0xFF3B66F5).rgb() &&
                             qAlpha(drawn.pixel(x, y)) == 255;
    EXPECT_GT(primaryPixels, 200) << "the storefront glyph is drawn in the primary colour";
}

TEST_F(AppAssetsTest, PicturesFitTheirBoxes) {
    std::unique_ptr<QWidget> branding(AppAssets::brandingImage(60));
    EXPECT_LE(branding->width(), 110);
    EXPECT_LE(branding->height(), 60);
    EXPECT_GT(branding->width(), 0);

    std::unique_ptr<QWidget> icon(AppAssets::iconImage(8, 48, 48));
    EXPECT_EQ(icon->size(), QSize(48, 48));
}

TEST(AppIconsTest, TheIconFontDrawsGlyphsByCodepointAndByLigature) {
    ASSERT_FALSE(AppIcons::family().isEmpty());
    const QFontMetrics metrics(AppIcons::font(24));
    EXPECT_TRUE(metrics.inFont(QChar(char16_t(AppIcons::storefront))));
    // A ligature name shapes into the one glyph, so it is no wider than an icon.
    EXPECT_LE(metrics.horizontalAdvance("storefront"), 30);
    // Equal images show that the name was shaped into the glyph and not drawn as ten letters.
    const QImage byName = AppIcons::icon("storefront", Qt::black, 24).pixmap(48, 48).toImage();
    const QImage byCode = AppIcons::icon(AppIcons::storefront, Qt::black, 24).pixmap(48, 48).toImage();
    EXPECT_EQ(byName, byCode);
}

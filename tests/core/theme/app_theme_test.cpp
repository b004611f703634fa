/*
 * Checks the theme's colour roles, text styles and palettes as plain values, then puts a theme on
 * the running QApplication and reads back its palette, its style sheet and the pixels of focused
 * buttons. The value tests build the light and dark themes directly and change nothing shared. The
 * others go through AppTheme::apply, which changes the one application object the tests share, so
 * the fixture puts the light theme back after each test. The system mode is steered through the
 * fixture's system theme, while the detector is tested apart, through an environment variable.
 */
#include "core/theme/app_theme.h"

#include "core/platform/system_theme_detector.h"
#include "support/colour_contrast.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

#include <gtest/gtest.h>

namespace {
using Role = AppTheme::ColorRole;

class AppThemeTest : public PlatformFixture {
protected:
    // The application outlives the test, so one that ends in dark would hand its palette and style
    // sheet to the next. The base TearDown comes last, so that what the base fixture set up still
    // stands while the theme is applied.
    void TearDown() override {
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }
};
} // namespace

TEST_F(AppThemeTest, ColourRolesOfLightAndDark) {
    const struct {
        Role role;
        // A QRgb is 0xAARRGGBB and the checks compare rgba(), so the alpha counts too. 0xFF3B66F5
        // is opaque with red 59, green 102 and blue 245, the same numbers the style sheet test
        // looks for.
        QRgb light;
        QRgb dark;
    } cases[] = {
        {Role::primary, 0xFF3B66F5, 0xFF3B66F5},
        {Role::primaryText, 0xFF3B66F5, 0xFF93AEFF},
        {Role::onPrimary, 0xFFFFFFFF, 0xFFFFFFFF},
        {Role::primaryContainer, 0xFFE0E7FF, 0xFF2E4070},
        {Role::onPrimaryContainer, 0xFF1E3A8A, 0xFFE0E7FF},
        {Role::secondary, 0xFF64748B, 0xFF94A3B8},
        {Role::surface, 0xFFFFFFFF, 0xFF1E293B},
        {Role::onSurface, 0xFF1E293B, 0xFFF8FAFC},
        {Role::surfaceContainer, 0xFFF1F5F9, 0xFF243044},
        {Role::surfaceContainerLow, 0xFFF8FAFC, 0xFF162032},
        {Role::outline, 0xFFE2E8F0, 0xFF334155},
        {Role::outlineVariant, 0xFFF1F5F9, 0xFF1E293B},
        {Role::error, 0xFFEF4444, 0xFFEF4444},
        {Role::onError, 0xFFFFFFFF, 0xFFFFFFFF},
        {Role::pageBackground, 0xFFF7F9FC, 0xFF0F172A},
        {Role::divider, 0xFFE2E8F0, 0xFF334155},
    };
    const AppTheme light = AppTheme::light();
    const AppTheme dark = AppTheme::dark();
    EXPECT_FALSE(light.isDark());
    EXPECT_TRUE(dark.isDark());
    for (const auto& c : cases) {
        EXPECT_EQ(light.color(c.role).rgba(), c.light) << int(c.role);
        EXPECT_EQ(dark.color(c.role).rgba(), c.dark) << int(c.role);
    }
    EXPECT_EQ(light.color(Role::surfaceContainerHighest).rgba(), 0xFFE2E8F0u);
    EXPECT_EQ(dark.color(Role::surfaceContainerHigh).rgba(), 0xFF28364Du);
    EXPECT_EQ(light.color(Role::errorContainer).rgba(), 0xFFFEF2F2u);

    // The palette carries the roles to plain Qt widgets.
    EXPECT_EQ(light.palette().color(QPalette::Window), light.color(Role::pageBackground));
    // Base and Text of the dark palette are its surface and onSurface from the table above.
    EXPECT_EQ(dark.palette().color(QPalette::Base).rgba(), 0xFF1E293Bu);
    EXPECT_EQ(dark.palette().color(QPalette::Text).rgba(), 0xFFF8FAFCu);
    EXPECT_EQ(dark.palette().color(QPalette::Highlight), light.palette().color(QPalette::Highlight));
    EXPECT_TRUE(AppTheme::isDark(dark.palette()));
    EXPECT_FALSE(AppTheme::isDark(light.palette()));
}

TEST_F(AppThemeTest, TextStylesFollowTheTable) {
    const struct {
        AppTheme::TextRole role;
        qreal size;
        int weight;
        QRgb light;
        QRgb dark;
    } cases[] = {
        {AppTheme::TextRole::displayLarge, 32, 700, 0xFF1E293B, 0xFFF8FAFC},
        {AppTheme::TextRole::titleSmall, 13.5, 600, 0xFF1E293B, 0xFFF8FAFC},
        {AppTheme::TextRole::bodySmall, 12, 400, 0xFF64748B, 0xFF94A3B8},
        {AppTheme::TextRole::labelSmall, 11, 600, 0xFF94A3B8, 0xFF64748B},
    };
    // The font's point size is three quarters of the style's size: 32 gives 24 and 13.5 gives
    // 10.125. Size and weight are read from the light theme alone; the dark one is checked for its
    // colour.
    for (const auto& c : cases) {
        const AppTheme::TextStyle light = AppTheme::light().textStyle(c.role);
        EXPECT_EQ(light.size, c.size);
        EXPECT_EQ(light.weight, c.weight);
        EXPECT_EQ(light.color.rgba(), c.light);
        EXPECT_EQ(AppTheme::dark().textStyle(c.role).color.rgba(), c.dark);
        EXPECT_EQ(light.font().weight(), c.weight);
        EXPECT_DOUBLE_EQ(light.font().pointSizeF(), c.size * 0.75);
    }
}

TEST_F(AppThemeTest, ApplyPutsFusionAndTheChosenPaletteOnTheApplication) {
    AppTheme::apply(*qApp, ThemeMode::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFF0F172Au);
    EXPECT_TRUE(AppTheme::current().isDark());
    // The text is matched character for character, line break and indent included, so a change in
    // the layout of the style sheet fails here even when the colours stay the same.
    EXPECT_TRUE(qApp->styleSheet().contains("QPushButton {\n    background: rgba(59, 102, 245, 255)"))
        << "buttons are filled in the primary";
    // 30, 41, 59 is 0xFF1E293B, the dark surface: a dialog stands on the surface, while a plain
    // window has the page background 0xFF0F172A.
    EXPECT_TRUE(qApp->styleSheet().contains("QDialog { background: rgba(30, 41, 59, 255)"));

    AppTheme::apply(*qApp, ThemeMode::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFFF7F9FCu);
    EXPECT_FALSE(AppTheme::current().isDark());
}

TEST_F(AppThemeTest, SystemModeFollowsTheOperatingSystem) {
    EXPECT_FALSE(AppTheme::resolvesToDark(ThemeMode::system));
    // The change must show at the next question, without a new theme being applied first.
    systemTheme.setDark(true);
    EXPECT_TRUE(AppTheme::resolvesToDark(ThemeMode::system));
    AppTheme::apply(*qApp, ThemeMode::system);
    EXPECT_TRUE(AppTheme::current().isDark());
    // The system is still dark here, which proves that a fixed light mode does not ask it.
    EXPECT_FALSE(AppTheme::resolvesToDark(ThemeMode::light));
    EXPECT_TRUE(AppTheme::resolvesToDark(ThemeMode::dark));
}

#ifndef Q_OS_WIN
TEST(SystemThemeDetectorTest, ReadsTheDarkVariantOfTheGtkTheme) {
    const QByteArray saved = qgetenv("GTK_THEME");
    // One detector serves all three readings, so it has to read the variable at each call and not
    // keep the first answer.
    SystemThemeDetector detector;
    qputenv("GTK_THEME", "Adwaita:dark");
    EXPECT_TRUE(detector.isDark());
    qputenv("GTK_THEME", "Adwaita");
    EXPECT_FALSE(detector.isDark());
    qunsetenv("GTK_THEME");
    EXPECT_FALSE(detector.isDark());
    // A null array means the variable was not set before the test; it then stays unset, as
    // qunsetenv left it.
    if (!saved.isNull())
        qputenv("GTK_THEME", saved);
}
#endif

// A focused button shows a ring that reads against the page and against the button's own fill, in
// both themes; the same button without the focus has none there.
TEST_F(AppThemeTest, AFocusedButtonWearsARingThatReadsInBothThemes) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QRgb page = AppTheme::current().color(Role::pageBackground).rgb();
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new QLineEdit); // takes the focus when the window opens
        auto* filled = new QPushButton(QStringLiteral("Sign In"));
        auto* outlined = new QPushButton(QStringLiteral("Cancel"));
        outlined->setProperty("variant", "outlined");
        auto* text = new QPushButton(QStringLiteral("Register Store"));
        text->setProperty("variant", "text");
        // A button with colours of its own, as the checkout's.
        auto* own = new QPushButton(QStringLiteral("Complete Sale"));
        own->setStyleSheet(
            QStringLiteral("QPushButton { background: #16a34a; color: white; border-radius: 8px; }"));
        own->setMinimumSize(480, 44);
        auto* tool = new QToolButton;
        tool->setText(QStringLiteral("Back"));
        tool->setAutoRaise(true);
        for (QWidget* button :
             {static_cast<QWidget*>(filled), static_cast<QWidget*>(outlined), static_cast<QWidget*>(text),
              static_cast<QWidget*>(own), static_cast<QWidget*>(tool)})
            column->addWidget(button);
        window.show();
        window.activateWindow();
        // Without an active window QApplication::focusWidget() may be null, and the key presses
        // below would have no widget to go to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // What the ring stands beside: the button's fill, or the page through a transparent button.
        const struct {
            const char* button;
            QWidget* widget;
            std::optional<QRgb> fill;
        } cases[] = {{"filled", filled, AppTheme::current().color(Role::primary).rgba()},
                     {"outlined", outlined, std::nullopt},
                     {"text", text, std::nullopt},
                     {"own_colours", own, 0xFF16A34A},
                     {"tool", tool, std::nullopt}};
        // Each pass presses Tab once, so the cases must stand in the order in which the buttons
        // were added to the column. The line edit has the focus before the first pass.
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.button) + (mode == ThemeMode::dark ? " dark" : " light"));
            // One pixel in from the left side at half height, where the ring runs straight, away
            // from the rounded corners.
            const QPoint edge(1, c.widget->height() / 2);
            const QPoint inside(c.widget->width() / 2, 5);
            const QImage before = c.widget->grab().toImage();
            // Reached by Tab, as a keyboard user does (the style marks keyboard focus apart).
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(c.widget->hasFocus());
            QApplication::processEvents();
            const QImage focused = c.widget->grab().toImage();
            const QRgb ring = focused.pixel(edge);
            EXPECT_NE(ring, before.pixel(edge)) << "no ring where the unfocused button has none";
            EXPECT_EQ(qAlpha(ring), 255);
            EXPECT_GE(contrastRatio(ring, page), 3.0);
            if (c.fill) {
                // The fill runs up to the ring: no frame of the style's own inside it.
                int unlike = 0;
                // The scan stays above the label and clear of the corners: a button 44 high is
                // read in rows 2 to 12, at every fourth column from 12 on. At a height of 22 or
                // less no row would be read and the check would pass without looking.
                for (int y = 2; y < c.widget->height() / 2 - 9; ++y)
                    for (int x = 12; x < c.widget->width() - 12; x += 4)
                        unlike += focused.pixel(x, y) != *c.fill;
                EXPECT_EQ(unlike, 0);
                EXPECT_GE(contrastRatio(ring, *c.fill), 3.0) << "the ring stands out from the fill";
            }
            // The picture is kept for people to look at; the result of save is not checked, so a
            // failed write does not fail the test.
            focused.save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/focus_ring_%1_%2.png")
                             .arg(QString::fromLatin1(c.button), mode == ThemeMode::dark
                                                                     ? QStringLiteral("dark")
                                                                     : QStringLiteral("light")));
        }
    }
}

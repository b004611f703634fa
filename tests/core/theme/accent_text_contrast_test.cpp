#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"
#include "core/widgets/cell_delegate.h"
#include "core/widgets/row_action.h"

#include "support/colour_contrast.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
using Role = AppTheme::ColorRole;

class AccentTextContrastTest : public PlatformFixture {
protected:
    void TearDown() override {
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }
};

// What `area` of `widget` shows on screen, grabbed from its window so a transparent widget shows the
// ground it stands on.
QImage shown(QWidget* widget, const QRect& area) {
    QWidget* window = widget->window();
    return window->grab(QRect(widget->mapTo(window, area.topLeft()), area.size())).toImage();
}

QString modeName(ThemeMode mode) {
    return mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
}
} // namespace

// Every place that writes in the accent colour, drawn on a dialog (the darkest text ground of the dark
// theme's surfaces): the grabbed ink reads at 4.5 to 1 against what it stands on, in both themes, and a
// filled button keeps its primary fill with white text.
TEST_F(AccentTextContrastTest, AccentTextReadsOnItsSurfaceInBothThemes) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const AppTheme theme = AppTheme::current();
        QDialog dialog;
        dialog.resize(520, 420);
        auto* column = new QVBoxLayout(&dialog);
        auto* tabs = new QTabBar;
        tabs->addTab(QStringLiteral("Products"));
        tabs->addTab(QStringLiteral("Cart"));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        cancel->setProperty("variant", "text");
        auto* filled = new QPushButton(QStringLiteral("Save"));
        auto* figure = new QLabel(QStringLiteral("1.0 Packet"));
        figure->setObjectName(QStringLiteral("amount_value"));
        figure->setProperty("tone", AppTheme::toneName(CellTone::primary));
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("₹ 1,250.00"));
        model.setData(model.index(0, 0), QVariant::fromValue(CellTone::primary), TableModelBase::StateRole);
        auto* table = new QTableView;
        table->setModel(&model);
        table->setItemDelegate(new CellDelegate(table));
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setColumnWidth(0, 200);
        table->setRowHeight(0, 40);
        for (QWidget* widget :
             {static_cast<QWidget*>(tabs), static_cast<QWidget*>(cancel), static_cast<QWidget*>(filled),
              static_cast<QWidget*>(figure), static_cast<QWidget*>(table)})
            column->addWidget(widget);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::processEvents();

        // The label alone: inside the focus ring and its rounded corners, above the tab's indicator.
        const QMargins label(10, 5, 10, 5);
        const struct {
            const char* place;
            QImage picture;
        } cases[] = {{"current tab label", shown(tabs, tabs->tabRect(tabs->currentIndex()) - label)},
                     {"text button", shown(cancel, cancel->rect() - label)},
                     {"toned figure", shown(figure, figure->rect())},
                     {"delegate figure", shown(table->viewport(), table->visualRect(model.index(0, 0)))}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.place) + " " + modeName(mode).toStdString());
            const InkOnGround seen = inkOnGround(c.picture);
            EXPECT_GE(contrastRatio(seen.ink, seen.ground), 4.5)
                << qPrintable(seen.ink.name()) << " on " << qPrintable(seen.ground.name());
            // The ink is the accent, not some other text colour that happens to read.
            EXPECT_LT(contrastRatio(seen.ink, theme.color(Role::primaryText)), 1.2);
        }

        const InkOnGround button = inkOnGround(shown(filled, filled->rect()));
        EXPECT_EQ(button.ground.rgb(), theme.color(Role::primary).rgb());
        EXPECT_EQ(button.ink.rgb(), theme.color(Role::onPrimary).rgb());
        dialog.grab().save(
            QStringLiteral(RETAIL_BINARY_DIR "/screenshots/accent_text_%1.png").arg(modeName(mode)));
    }
}

// The accent's text role stays the primary in the light theme and reads at 4.5 to 1 on every dark
// surface it may stand on, the selected row's container included.
TEST_F(AccentTextContrastTest, DarkAccentTextReadsOnEveryDarkSurface) {
    const AppTheme dark = AppTheme::dark();
    EXPECT_EQ(AppTheme::light().color(Role::primaryText), AppTheme::light().color(Role::primary));
    EXPECT_EQ(dark.toneColor(CellTone::primary), dark.color(Role::primaryText));
    EXPECT_EQ(dark.palette().color(QPalette::Link), dark.color(Role::primaryText));
    for (const Role ground :
         {Role::pageBackground, Role::surfaceContainerLow, Role::surface, Role::surfaceContainer,
          Role::surfaceContainerHigh, Role::surfaceContainerHighest, Role::primaryContainer}) {
        SCOPED_TRACE(int(ground));
        EXPECT_GE(contrastRatio(dark.color(Role::primaryText), dark.color(ground)), 4.5);
    }
}

// A row's labelled actions in the primary tone: an outlined one writes in the accent on the surface, a
// filled one is a filled button, the primary with white text, in both themes.
TEST_F(AccentTextContrastTest, PrimaryRowActionsReadInBothThemes) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        SCOPED_TRACE(modeName(mode).toStdString());
        AppTheme::apply(*qApp, mode);
        const AppTheme theme = AppTheme::current();
        for (const RowAction::Face face : {RowAction::Face::outlined, RowAction::Face::filled}) {
            const QList<RowAction> actions = {{QStringLiteral("add"), QStringLiteral("add"),
                                               QStringLiteral("Add"), CellTone::primary, face}};
            const QList<QRect> rects = RowActionStrip::rects(QRect(0, 0, 160, 40), actions, Qt::AlignLeft);
            QImage picture(rects.first().size(), QImage::Format_ARGB32);
            picture.fill(theme.color(Role::surface));
            QPainter painter(&picture);
            RowActionStrip::paint(&painter, actions, {QRect(QPoint(), rects.first().size())}, QPoint(-1, -1),
                                  theme);
            painter.end();
            // Inside the outline, where the label stands.
            const InkOnGround seen = inkOnGround(picture.copy(picture.rect().adjusted(4, 4, -4, -4)));
            if (face == RowAction::Face::filled) {
                EXPECT_EQ(seen.ground.rgb(), theme.color(Role::primary).rgb());
                EXPECT_EQ(seen.ink.rgb(), theme.color(Role::onPrimary).rgb());
            } else {
                EXPECT_GE(contrastRatio(seen.ink, seen.ground), 4.5)
                    << qPrintable(seen.ink.name()) << " on " << qPrintable(seen.ground.name());
            }
        }
    }
}

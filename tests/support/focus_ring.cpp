/*
 * Proves a focus ring by counting pixels near the ring's colour before and after a real Tab key
 * press and comparing the rise with the control's size. Some widget must hold the focus
 * beforehand. A failed ASSERT leaves only expectTabRings, not the test that called it.
 */
#include "support/focus_ring.h"

#include "core/theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
QString describe(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("nothing");
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName() +
           QStringLiteral(" \"") + widget->accessibleName() + QLatin1Char('"');
}

// Handling one event can post another, such as a repaint, so the queue is run three times.
void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}
} // namespace

int ringPixels(const QWidget* target) {
    QWidget* window = target->window();
    const QRect area(target->mapTo(window, QPoint(-4, -4)), target->size() + QSize(8, 8));
    const QImage image = window->grab(area).toImage();
    const QColor ring = AppTheme::current().focusRingColor();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The three channel differences are added: a pixel off by 15 in each (45) counts, one
            // off by 16 in each (48) does not.
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - ring.red()) + std::abs(pixel.green() - ring.green()) +
                    std::abs(pixel.blue() - ring.blue()) <
                48)
                ++count;
        }
    return count;
}

void expectTabRings(QWidget* target, const QString& shot) {
    SCOPED_TRACE(shot.toStdString());
    ASSERT_NE(target, nullptr);
    QWidget* from = QApplication::focusWidget();
    ASSERT_NE(from, nullptr) << "nothing has the focus to Tab from";
    settle();
    // Pixels that already have the ring's colour are counted first, so that they cannot pass for a
    // ring.
    const int before = ringPixels(target);
    QTest::keyClick(from, Qt::Key_Tab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), target)
        << "Tab from " << describe(from).toStdString() << " went to "
        << describe(QApplication::focusWidget()).toStdString();
    // A 100 by 30 control needs 130 more ring pixels than before; a 300 by 40 one needs 150, where
    // the demand is capped.
    const int after = ringPixels(target);
    // A 2-pixel ring all round, or round the part of the control that acts (a switch's track).
    EXPECT_GE(after - before, qMin(target->width() + target->height(), 150))
        << "no ring: " << before << " ring pixels before, " << after << " after";
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots/focus");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(target->window()->grab().save(folder + QLatin1Char('/') + shot + QStringLiteral(".png")));
}

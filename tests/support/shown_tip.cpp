#include "support/shown_tip.h"

#include "support/colour_contrast.h"

#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QWidget>

std::optional<ShownTip> shownTip() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() != Qt::ToolTip || !window->isVisible())
            continue;
        QImage picture(window->size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, window->grab());
        painter.end();
        QHash<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ++counts[picture.pixel(x, y)];
        QRgb most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(most))
                most = it.key();
        QColor text = QColor::fromRgb(most);
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(most)) >
                contrastRatio(text, QColor::fromRgb(most)))
                text = QColor::fromRgb(it.key());
        return ShownTip{picture, window->pos(), QColor::fromRgb(most), text};
    }
    return std::nullopt;
}

void askForTip(QWidget& widget) {
    const QPoint centre = widget.rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, widget.mapToGlobal(centre));
    QApplication::sendEvent(&widget, &event);
}

QImage withTip(QWidget& window, const ShownTip& tip) {
    QImage shot = window.grab().toImage();
    QPainter painter(&shot);
    painter.drawImage(window.mapFromGlobal(tip.position), tip.picture);
    return shot;
}

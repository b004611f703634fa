#pragma once

#include <QScrollArea>

#include <optional>

// A vertical scroll area with the pull-down gesture: pressing while scrolled to the top, dragging
// down by at least `pullDistance` pixels and letting go asks for a refresh. A shorter pull, or one
// started further down the content, only scrolls as usual.
class PullToRefreshArea : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int pullDistance = 80;

    explicit PullToRefreshArea(QWidget* parent = nullptr);

signals:
    void refreshRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<qreal> _pullStartY;
};

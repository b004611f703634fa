#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// An indeterminate progress circle: an arc that turns while the widget is shown.
class CircularProgress : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgress(int diameter, QWidget* parent = nullptr);

    // The arc's colour; the palette's highlight (the primary colour) until one is set.
    void setColor(const QColor& color);
    QSize sizeHint() const override { return {_diameter, _diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int _diameter;
    QColor _color;
    QVariantAnimation* _spin;
};

#pragma once

#include <QWidget>

// One line of plain text at its font's size, drawn smaller when it does not fit the width (never
// larger, never cut).
class FitTextLabel : public QWidget {
    Q_OBJECT
public:
    explicit FitTextLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    // The scale the text is drawn at for the current width: 1 when it fits.
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    QColor _color;
};

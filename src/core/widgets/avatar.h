#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// The leading badge of a card or row: a circle (or a rounded square) in a tint, showing one letter, a
// short text such as a unit's "kg", or an icon of the bundled font. Card delegates paint it with
// paint(); a widget form is there for pages and dialogs.
class Avatar : public QWidget {
    Q_OBJECT
public:
    enum class Shape { circle, roundedSquare };

    struct Look {
        Shape shape = Shape::circle;
        // An icon ligature ("store") wins over the text.
        QString icon;
        QString text;
        QColor background;
        QColor foreground;
    };

    explicit Avatar(int size = 40, QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return _look; }

    // The first character of the trimmed name in upper case, or `fallback` when the name is blank.
    static QString initial(const QString& name, const QString& fallback);
    // Paints `look` into `box`. A text wider than the box is shrunk to fit, never cut.
    static void paint(QPainter& painter, const QRect& box, const Look& look);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _size;
    Look _look;
};

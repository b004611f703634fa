#pragma once

#include <QList>
#include <QWidget>

// Widgets side by side at their preferred sizes, wrapping onto further lines when the width runs
// out; 12 pixels apart both ways.
class WrapRow : public QWidget {
    Q_OBJECT
public:
    explicit WrapRow(QWidget* parent = nullptr);

    // The row takes ownership of the widget.
    void addWidget(QWidget* widget);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the widgets out for `width`, moving them when `apply`; returns the height used.
    int arrange(int width, bool apply) const;

    static constexpr int spacing = 12;
    QList<QWidget*> _widgets;
};

#pragma once

#include "core/widgets/self_arranging_widget.h"

// Widgets side by side at their preferred sizes, wrapping onto further lines when the width runs
// out. The gaps between widgets on a line and between lines are set at construction.
class WrapRow : public SelfArrangingWidget {
    Q_OBJECT
public:
    explicit WrapRow(QWidget* parent = nullptr) : WrapRow(12, 12, parent) {}
    WrapRow(int horizontalSpacing, int verticalSpacing, QWidget* parent = nullptr);

    // The row takes ownership of the widget.
    void addWidget(QWidget* widget);

    int horizontalSpacing() const { return _horizontalSpacing; }
    int verticalSpacing() const { return _verticalSpacing; }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void place() override { arrange(width(), true); }

private:
    // Lays the widgets out for `width`, moving them when `apply`; returns the height used.
    int arrange(int width, bool apply) const;

    int _horizontalSpacing;
    int _verticalSpacing;
};

#pragma once

#include <QList>
#include <QWidget>

// A widget that places its children itself, with a height that follows its width: the layout it
// stands in asks heightForWidth, and every resize, and every change of a child's preferred size (a
// label's new text), places the children again. A subclass says where they go.
class SelfArrangingWidget : public QWidget {
    Q_OBJECT
public:
    bool hasHeightForWidth() const override { return true; }

protected:
    explicit SelfArrangingWidget(QWidget* parent);

    // The widget takes ownership of the child and places it with the others.
    void adopt(QWidget* child);
    const QList<QWidget*>& arranged() const { return _children; }
    // Moves the children into place for the current width.
    virtual void place() = 0;

    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    // A child changed while the widget was hidden asks nothing (its parent is not visible): the
    // children are placed again when the widget shows.
    void showEvent(QShowEvent* event) override;

private:
    QList<QWidget*> _children;
};

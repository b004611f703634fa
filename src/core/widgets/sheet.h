#pragma once

#include <QDialog>

class QVBoxLayout;

// A modal panel rising from the bottom of its window, as wide as the window: a grab handle, then the
// content. It opens at 70 % of the window's height, and dragging the handle resizes it between 40 %
// and 90 %. Escape closes it.
class Sheet : public QDialog {
    Q_OBJECT
public:
    static constexpr qreal openingShare = 0.7;
    static constexpr qreal minimumShare = 0.4;
    static constexpr qreal maximumShare = 0.9;

    explicit Sheet(QWidget* parent);

    // Where the content goes, under the handle.
    QVBoxLayout* contentLayout() const { return _content; }
    QWidget* handle() const { return _handle; }
    // The share of the window's height the sheet takes now.
    qreal share() const { return _share; }
    void setShare(qreal share);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* _handle;
    QVBoxLayout* _content;
    qreal _share = openingShare;
    int _dragStartY = -1;
    qreal _dragStartShare = openingShare;
};

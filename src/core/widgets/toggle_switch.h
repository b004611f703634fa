#pragma once

#include <QAbstractButton>

// An on/off switch, optionally as a whole row: a bold title and a grey subtitle on the left, the
// switch on the right. A click anywhere on the row or the space bar toggles it. Follows the theme of
// the window it is shown in.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString& title = {}, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    QString subtitle() const { return _subtitle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect switchRect() const;

    QString _subtitle;
};

#pragma once

#include <QPushButton>

class CircularProgress;

// A push button that can show a small progress circle in place of its label. While busy it is
// disabled, so a second press is impossible, and it keeps its size.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    explicit BusyButton(const QString& text, QWidget* parent = nullptr);

    bool isBusy() const { return _busy; }
    void setBusy(bool busy);
    // The circle's colour (white on filled buttons).
    void setProgressColor(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool _busy = false;
    QString _label;
    CircularProgress* _progress;
};

#pragma once

#include <QLabel>

// The logo at a height: the picture for the theme in force (light or dark), or "TEMBRO" in bold at
// half the height in the primary colour when that picture cannot be loaded. Follows a change of theme.
class LogoView : public QLabel {
    Q_OBJECT
public:
    LogoView(const QWidget* context, int height, QWidget* parent = nullptr);

    // True while the fall-back text stands in for the picture.
    bool showsFallback() const { return _fallback; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void load(const QWidget* context);

    int _height;
    bool _fallback = false;
    bool _dark = false;
};

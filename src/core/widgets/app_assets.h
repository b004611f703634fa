#pragma once

#include <QString>

class QWidget;

// The brand pictures as ready views, each with a fall-back view when its picture cannot be loaded.
// Pictures are scaled to fit their box with the aspect ratio kept. `context` is the widget the view
// will be shown in (its palette decides light or dark); nullptr means the application's theme.
class AppAssets {
public:
    // The logo's resource path for the theme in force at `context`: the dark logo on dark themes.
    static QString logo(const QWidget* context);
    // The logo at `height` (width from the aspect ratio); fall-back: "TEMBRO" in bold at half the
    // height, in the primary colour.
    static QWidget* logoImage(const QWidget* context, int height, QWidget* parent = nullptr);
    // The branding strip in a box at most 110 wide and `height` high; fall-back: an empty box.
    static QWidget* brandingImage(int height, QWidget* parent = nullptr);
    // The application icon at width x height clipped to rounded corners; fall-back: the storefront icon
    // at `width` in the primary colour, in the same clip.
    static QWidget* iconImage(int borderRadius, int width, int height, QWidget* parent = nullptr);

    // Where the pictures are read from: the bundled resource (":/") unless a test points elsewhere.
    static void setAssetRoot(const QString& root);

private:
    static QString assetPath(const QString& relative);
};

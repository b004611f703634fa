#pragma once

#include <QObject>

// Gives every tooltip window the theme's tooltip look as its own style sheet. A tooltip takes the
// style sheet of the widget it tells of, so a label's plain "color: ...; background: transparent"
// would otherwise paint its tip in that colour on nothing; a sheet of the tip's own is stronger than any
// it inherits. Installed on the application once, by AppTheme::apply.
class ToolTipLook : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

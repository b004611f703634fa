#pragma once

#include <QColor>
#include <QFrame>

class ElidedLabel;
class FitTextLabel;

// One figure tile of the dashboard: the icon in a small square tinted with the tile's accent colour,
// the title on one line and the value in large bold figures, shrunk to fit the width.
class DashboardTile : public QFrame {
    Q_OBJECT
public:
    // `icon` is a Material icon name.
    DashboardTile(const QString& title, const QString& value, const QString& icon, const QColor& accent,
                  QWidget* parent = nullptr);

    QString title() const;
    QString value() const;

private:
    ElidedLabel* _title;
    FitTextLabel* _value;
};

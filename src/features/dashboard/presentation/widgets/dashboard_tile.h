#pragma once

#include <QColor>
#include <QFrame>

class AppTheme;
class ElidedLabel;
class FitTextLabel;

// One figure tile of the dashboard: the icon in a small square tinted with the tile's accent colour,
// the title on one line and the value in large bold figures, shrunk to fit the width. Built once; the
// page sets the value in place.
class DashboardTile : public QFrame {
    Q_OBJECT
public:
    // `icon` is a Material icon name.
    DashboardTile(const QString& title, const QString& value, const QString& icon, const QColor& accent,
                  QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    void setValue(const QString& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme(const AppTheme& theme);

    ElidedLabel* _title;
    FitTextLabel* _value;
    bool _dark = false;
};

#pragma once

#include <QColor>
#include <QFrame>

class AppTheme;
class ElidedLabel;
class QGraphicsDropShadowEffect;
class FitTextLabel;
class QLabel;

// A figure card: the icon and the title in the accent colour, the value large and bold under them
// (shrunk to fit the card's width), and an optional small subtitle. `icon` is a Material icon name.
// Follows a change of theme.
class KpiCard : public QFrame {
    Q_OBJECT
public:
    KpiCard(const QString& title, const QString& value, const QString& icon, const QColor& color,
            const QString& subtitle = QString(), QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return _title; }
    FitTextLabel* valueLabel() const { return _value; }
    // Nothing when no subtitle was given.
    QLabel* subtitleLabel() const { return _subtitle; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme(const AppTheme& theme);

    bool _dark = false;

    QGraphicsDropShadowEffect* _shadow;
    ElidedLabel* _title;
    FitTextLabel* _value;
    QLabel* _subtitle = nullptr;
};

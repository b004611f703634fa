#pragma once

#include <QColor>
#include <QFrame>

class AppTheme;
class Avatar;
class ElidedLabel;
class QGraphicsDropShadowEffect;
class FitTextLabel;
class QLabel;

// A figure card with an optional small subtitle; `icon` is a Material icon name. The value is drawn
// large and bold and shrunk to fit the card's width. Two layouts:
// - stacked: the icon and the title in the accent colour, the value under them;
// - badge: a round icon badge in the accent colour on the left and, beside it, the title in small grey
//   bold type, the value and the subtitle; the card is tinted with the accent colour.
// Built once and set in place; follows a change of theme.
class KpiCard : public QFrame {
    Q_OBJECT
public:
    enum class Layout { stacked, badge };

    KpiCard(const QString& title, const QString& value, const QString& icon, const QColor& color,
            const QString& subtitle = QString(), QWidget* parent = nullptr);
    KpiCard(Layout layout, const QString& title, const QString& value, const QString& icon,
            const QColor& color, const QString& subtitle = QString(), QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return _title; }
    FitTextLabel* valueLabel() const { return _value; }
    // Nothing while no subtitle was given.
    QLabel* subtitleLabel() const { return _subtitle; }
    // The icon: a label in the stacked layout, nothing in the badge layout, which has badge().
    QLabel* iconLabel() const { return _icon; }
    Avatar* badge() const { return _badge; }
    QColor accent() const { return _accent; }

    void setValue(const QString& value);
    void setSubtitle(const QString& subtitle);
    void setAccent(const QString& icon, const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme(const AppTheme& theme);

    Layout _layout;
    QColor _accent;
    bool _dark = false;

    QGraphicsDropShadowEffect* _shadow;
    ElidedLabel* _title;
    FitTextLabel* _value;
    QLabel* _icon = nullptr;
    Avatar* _badge = nullptr;
    QLabel* _subtitle = nullptr;
    QLayout* _textColumn = nullptr;
};

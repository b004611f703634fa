#pragma once

#include <QColor>
#include <QFrame>

class ElidedLabel;
class FitTextLabel;
class QLabel;

// A figure card: the icon and the title in the accent colour, the value large and bold under them
// (shrunk to fit the card's width), and an optional small subtitle. `icon` is a Material icon name.
class KpiCard : public QFrame {
    Q_OBJECT
public:
    KpiCard(const QString& title, const QString& value, const QString& icon, const QColor& color,
            const QString& subtitle = QString(), QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return _title; }
    FitTextLabel* valueLabel() const { return _value; }
    // Nothing when no subtitle was given.
    QLabel* subtitleLabel() const { return _subtitle; }

private:
    ElidedLabel* _title;
    FitTextLabel* _value;
    QLabel* _subtitle = nullptr;
};

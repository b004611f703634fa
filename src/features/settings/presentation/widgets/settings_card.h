#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

// The card of a settings section: a heading row (an icon in its accent colour, the title and a grey
// line under it) over a divider, then the section's own content.
class SettingsCard : public QFrame {
    Q_OBJECT
public:
    SettingsCard(const QString& iconLigature, const QColor& accent, const QString& title,
                 const QString& subtitle, QWidget* parent = nullptr);
    // A card without heading.
    explicit SettingsCard(QWidget* parent = nullptr);

    QVBoxLayout* body() const { return _body; }
    // The heading row, for a button at its end.
    QWidget* headingRow() const { return _heading; }

    // Lays `card` out as the whole of `section`, a section being one card, and answers it.
    static SettingsCard* fill(QWidget* section, SettingsCard* card);

    // Texts of the settings screens.
    static QLabel* label(const QString& text, int pixelSize, int weight, QWidget* parent);
    static QLabel* mutedLabel(const QString& text, QWidget* parent);
    static QColor mutedColor();
    static QFrame* divider(QWidget* parent);

private:
    QVBoxLayout* _body;
    QWidget* _heading = nullptr;
};

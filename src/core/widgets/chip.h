#pragma once

#include <QColor>
#include <QPushButton>

class AppTheme;

// A small rounded label. Checkable chips are choices or filters (filled in the primary container
// colour while selected) and follow a change of theme; a chip with an accent colour is a status mark
// ("Active" in green). The text is shown as it is: an "&" is a character, never a shortcut mark.
class Chip : public QPushButton {
    Q_OBJECT
public:
    explicit Chip(const QString& text, QWidget* parent = nullptr);
    // A status chip: text and faint background in `accent`, not pressable.
    Chip(const QString& text, const QColor& accent, QWidget* parent = nullptr);

    void setLabel(const QString& text);
    // The text as given (QPushButton::text() holds it with "&" doubled).
    QString label() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme(const AppTheme& theme);

    bool _dark = false;

    bool _choice;
};

#pragma once

#include <QWidget>

class Chip;
class SettingsProvider;
class ToggleSwitch;

// The theme choice: a dark-mode switch and the light, dark and system chips, both views of
// SettingsProvider's theme mode.
class SettingsAppearanceSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsAppearanceSection(QWidget* parent = nullptr);

    ToggleSwitch* darkModeSwitch() const { return _darkMode; }
    // "light", "dark" or "system".
    Chip* chip(const QString& mode) const;

private:
    void render();

    SettingsProvider& _settings;
    ToggleSwitch* _darkMode;
    QList<QPair<QString, Chip*>> _chips;
};

#pragma once

#include <QWidget>

class FormDropdownField;
class QLabel;
class SettingsProvider;

// The currency option whose symbol prefixes money on every screen, with a preview printed the way
// the program prints money.
class SettingsCurrencySection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsCurrencySection(QWidget* parent = nullptr);

    FormDropdownField* currencyField() const { return _currency; }
    QLabel* preview() const { return _preview; }

private:
    void render();

    SettingsProvider& _settings;
    FormDropdownField* _currency;
    QLabel* _preview;
};

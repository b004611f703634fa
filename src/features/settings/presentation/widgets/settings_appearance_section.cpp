/*
 * Lets the user choose the theme by a switch or by three chips, with SettingsProvider holding the
 * only copy of the choice. A click writes to the provider, whose changed signal leads to render(),
 * and that sets the switch and all chips from the stored mode. The two controls thus stay in step
 * without knowing of each other.
 */
#include "features/settings/presentation/widgets/settings_appearance_section.h"

#include "core/enums/theme_mode.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/chip.h"
#include "core/widgets/toggle_switch.h"
#include "core/widgets/wrap_row.h"
#include "features/settings/presentation/widgets/settings_card.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF7C3AED);

// Any name other than "dark" and "system" counts as light, so a misspelt name would pass
// unnoticed.
ThemeMode modeOf(const QString& name) {
    if (name == QLatin1String("dark"))
        return ThemeMode::dark;
    if (name == QLatin1String("system"))
        return ThemeMode::system;
    return ThemeMode::light;
}
} // namespace

SettingsAppearanceSection::SettingsAppearanceSection(QWidget* parent)
    : QWidget(parent), _settings(StateHolderRegistry::current().get<SettingsProvider>()) {
    setObjectName(QStringLiteral("settings_appearance_section"));
    auto* card = SettingsCard::fill(
        this, new SettingsCard(QStringLiteral("palette"), kAccent, QStringLiteral("Appearance & Theme"),
                               QStringLiteral("Switch between Light Mode and Dark Mode."), this));

    _darkMode = new ToggleSwitch(QStringLiteral("Dark Mode"), card);
    _darkMode->setSubtitle(QStringLiteral("Enable dark colors to reduce eye strain"));
    connect(_darkMode, &ToggleSwitch::clicked, this, [this](bool on) { _settings.toggleDarkMode(on); });
    card->body()->addWidget(_darkMode);

    card->body()->addWidget(SettingsCard::label(QStringLiteral("Theme Preference:"), 14, 600, card));
    auto* chips = new WrapRow(10, 10, card);
    const struct {
        const char* mode;
        const char* label;
        const char* icon;
    } choices[] = {{"light", "Light", "light_mode"},
                   {"dark", "Dark", "dark_mode"},
                   {"system", "System Default", "settings_brightness"}};
    for (const auto& choice : choices) {
        auto* chip = new Chip(QString::fromLatin1(choice.label), chips);
        chip->setIcon(AppIcons::icon(QString::fromLatin1(choice.icon), kAccent, 18));
        // The lambda captures its own copy of the name, since the loop variable and the table are
        // gone by the time of a click.
        const QString mode = QString::fromLatin1(choice.mode);
        connect(chip, &Chip::clicked, this, [this, mode] {
            // A press on the chosen chip would deselect it; it stays chosen instead.
            if (_settings.themeMode() == modeOf(mode))
                render();
            else
                _settings.setThemeMode(modeOf(mode));
        });
        chips->addWidget(chip);
        // Kept with its mode name, by which chip() finds it and render() decides whether it is
        // checked.
        _chips.append({mode, chip});
    }
    card->body()->addWidget(chips);

    connect(&_settings, &SettingsProvider::changed, this, &SettingsAppearanceSection::render);
    render();
}

// The name must match exactly, including case; any other gives nullptr.
Chip* SettingsAppearanceSection::chip(const QString& mode) const {
    for (const auto& [name, chip] : _chips) {
        if (name == mode)
            return chip;
    }
    return nullptr;
}

// The switch is on for dark only. With the system mode it is off, even if the desktop itself is
// dark, and just the "system" chip is checked.
void SettingsAppearanceSection::render() {
    const ThemeMode mode = _settings.themeMode();
    _darkMode->setChecked(mode == ThemeMode::dark);
    for (const auto& [name, chip] : _chips)
        chip->setChecked(modeOf(name) == mode);
}

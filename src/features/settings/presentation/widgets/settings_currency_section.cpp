/*
 * Lets the user pick the currency symbol and shows a sample amount in it. A choice goes to
 * SettingsProvider, and its changed signal leads to render(), which prints the preview anew and
 * brings the dropdown in line. A change made elsewhere reaches this section by the same path.
 */
#include "features/settings/presentation/widgets/settings_currency_section.h"

#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/form_dropdown_field.h"
#include "features/settings/presentation/widgets/settings_card.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF059669);
} // namespace

SettingsCurrencySection::SettingsCurrencySection(QWidget* parent)
    : QWidget(parent), _settings(StateHolderRegistry::current().get<SettingsProvider>()) {
    setObjectName(QStringLiteral("settings_currency_section"));
    auto* card = SettingsCard::fill(
        this, new SettingsCard(
                  QStringLiteral("payments"), kAccent, QStringLiteral("Currency & Formatting"),
                  QStringLiteral("Set active currency symbol across POS, Products, and Financials."), this));

    _currency = new FormDropdownField(QStringLiteral("Active Currency Symbol"), card);
    QList<FormDropdownField::Choice> choices;
    // Each option serves as both the stored value and the visible text, so the chosen value can go
    // to the provider as it is.
    for (const QString& option : SettingsProvider::currencyOptions())
        choices.append({option, option});
    _currency->setChoices(choices, _settings.selectedCurrencyOption());
    // The preview is not updated here; it follows through the provider's changed signal.
    connect(_currency, &FormDropdownField::valueChosen, this,
            [this](const QVariant& value) { _settings.setCurrencySymbol(value.toString()); });
    card->body()->addWidget(_currency);

    auto* box = new QFrame(card);
    box->setObjectName(QStringLiteral("currency_preview_box"));
    // The id selector limits the tint and border to the box, leaving its labels plain. The rgba
    // values are kAccent in decimal: 0x05, 0x96, 0x69 are 5, 150, 105.
    box->setStyleSheet(
        QStringLiteral("#currency_preview_box { background: rgba(5, 150, 105, 0.08); border: 1px "
                       "solid rgba(5, 150, 105, 0.35); border-radius: 10px; }"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(AppIcons::label(QStringLiteral("preview"), 24, kAccent, box));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(SettingsCard::mutedLabel(QStringLiteral("Live Preview:"), box));
    _preview = SettingsCard::label(QString(), 24, 700, box);
    _preview->setObjectName(QStringLiteral("currency_preview"));
    texts->addWidget(_preview);
    row->addLayout(texts, 1);
    card->body()->addWidget(box);

    connect(&_settings, &SettingsProvider::changed, this, &SettingsCurrencySection::render);
    // Fills the preview, which was created empty, without waiting for a first change.
    render();
}

void SettingsCurrencySection::render() {
    // Printed as every money label prints it, so the preview is what the screens will show.
    _preview->setText(
        NumberFormat::currency(SettingsProvider::resolveCurrencySymbol(_settings.currencyOption()), 1250));
    // The dropdown is set only when it differs from the provider, as after a change made
    // elsewhere. After the user's own choice the two normally agree already, and setting it again
    // would be needless.
    if (_currency->currentValue().toString() != _settings.selectedCurrencyOption())
        _currency->setCurrentValue(_settings.selectedCurrencyOption());
}

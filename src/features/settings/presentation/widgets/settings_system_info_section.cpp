/*
 * Shows the app's identity, the document series of this device and the GST registration for
 * invoices. The two stored values are read by helpers that turn a missing value or an exception
 * into a sentence, so a failed read does not stop the section from opening. They are renewed by
 * different routes: the series through refresh, the registration whenever the section is shown.
 * The version comes from outside, through setVersion.
 */
#include "features/settings/presentation/widgets/settings_system_info_section.h"

#include "core/widgets/app_assets.h"
#include "features/gst/data/document_series.h"
#include "features/gst/data/gst_registration_repository.h"
#include "features/settings/presentation/widgets/settings_card.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace {
// Has three outcomes: the stored code, a sentence saying that none is assigned yet, or
// "Unavailable" when the read throws. The last two are kept apart because having no code is a
// normal state, while a failed read is also logged.
QString seriesText() {
    try {
        if (const std::optional<QString> code = DocumentSeries::storedCode())
            return *code;
        return QStringLiteral("Not assigned yet (given with this device's first document)");
    } catch (const std::exception& e) {
        qWarning().noquote() << "SettingsSystemInfoSection: the document series could not be read:"
                             << e.what();
        return QStringLiteral("Unavailable");
    }
}
// Follows the same pattern as seriesText, but a missing registration gets a longer text that tells
// the user what it means for bills and where to fetch one.
QString registrationText() {
    try {
        const std::optional<GstRegistration> registration = GstRegistrationRepository::active();
        if (!registration)
            return QStringLiteral("No GST registration on this computer yet. Bills are cash memos, not "
                                  "tax invoices, until it is fetched: Cloud Synchronization → Pull from "
                                  "Cloud.");
        // Fills three lines, with "-" for a missing GSTIN. All values go into a single arg call,
        // so a percent sign with a digit inside the legal name is not taken for a marker.
        return QStringLiteral("%1\nGSTIN: %2\nState: %3")
            .arg(registration->legalName, registration->gstin.value_or(QStringLiteral("-")),
                 registration->stateText());
    } catch (const std::exception& e) {
        qWarning().noquote() << "SettingsSystemInfoSection: the GST registration could not be read:"
                             << e.what();
        return QStringLiteral("Unavailable");
    }
}
} // namespace

SettingsSystemInfoSection::SettingsSystemInfoSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settings_system_info_section"));
    auto* card = SettingsCard::fill(this, new SettingsCard(this));

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    auto* tile = new QFrame(card);
    tile->setObjectName(QStringLiteral("system_icon_tile"));
    tile->setStyleSheet(QStringLiteral("#system_icon_tile { border: 1px solid rgba(100, 116, 139, 0.35); "
                                       "border-radius: 10px; }"));
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(6, 6, 6, 6);
    tileLayout->addWidget(AppAssets::iconImage(6, 32, 32, tile));
    row->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(AppAssets::logoImage(this, 18, card), 0, Qt::AlignLeft);
    // Stays blank until setVersion is called; the constructor has no version to show.
    _identity = SettingsCard::label(QString(), 15, 700, card);
    texts->addWidget(_identity);
    row->addLayout(texts, 1);
    card->body()->addLayout(row);

    auto* seriesRow = new QHBoxLayout;
    seriesRow->addWidget(SettingsCard::mutedLabel(QStringLiteral("Document series of this device:"), card), 0,
                         Qt::AlignTop);
    _series = SettingsCard::label(QString(), 14, 700, card);
    _series->setObjectName(QStringLiteral("system_document_series"));
    // "Not assigned yet (…)" is longer than a narrow pane: it wraps rather than run off it.
    _series->setWordWrap(true);
    _series->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the user mark the code with the mouse and copy it.
    _series->setTextInteractionFlags(Qt::TextSelectableByMouse);
    seriesRow->addWidget(_series, 1);
    card->body()->addLayout(seriesRow);

    auto* registrationRow = new QHBoxLayout;
    registrationRow->addWidget(SettingsCard::mutedLabel(QStringLiteral("Invoices are billed under:"), card),
                               0, Qt::AlignTop);
    _registration = SettingsCard::label(QString(), 14, 700, card);
    _registration->setObjectName(QStringLiteral("system_gst_registration"));
    _registration->setWordWrap(true);
    _registration->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _registration->setTextInteractionFlags(Qt::TextSelectableByMouse);
    registrationRow->addWidget(_registration, 1);
    card->body()->addLayout(registrationRow);
    // Fills the label already during construction, so the section has its real text when it is
    // first measured; showEvent reads it again.
    showRegistration();

    card->body()->addWidget(SettingsCard::divider(card));
    auto* footer = new QHBoxLayout;
    auto* tags = SettingsCard::mutedLabel(
        QStringLiteral("Offline First SQLite Database • GST Compliance • Cloud API Sync"), card);
    tags->setWordWrap(true);
    footer->addWidget(tags, 1);
    footer->addWidget(SettingsCard::mutedLabel(QStringLiteral("Powered by  "), card));
    footer->addWidget(AppAssets::brandingImage(16, card));
    card->body()->addLayout(footer);
    // Needs the series label made above, so it cannot move ahead of it.
    refresh();
}

// Reads only the series again. A code given with the first document after this section was built
// appears once this is called, not by itself.
void SettingsSystemInfoSection::refresh() {
    _series->setText(seriesText());
}

// May be called again; each call replaces the whole line. "1.2.0" and "7" end in "v1.2.0 (Build
// 7)".
void SettingsSystemInfoSection::setVersion(const QString& versionName, const QString& buildNumber) {
    _identity->setText(QStringLiteral("Daruvuzi DIZ v%1 (Build %2)").arg(versionName, buildNumber));
}

// A registration pulled while the section was hidden is picked up here, without any signal. Qt
// also sends this event when a minimised window is restored, so the read can run more often than
// the user opens the section.
void SettingsSystemInfoSection::showEvent(QShowEvent* event) {
    showRegistration();
    QWidget::showEvent(event);
}

void SettingsSystemInfoSection::showRegistration() {
    _registration->setText(registrationText());
}

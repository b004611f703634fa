/*
 * Shows the installed version and the state of updates, and offers either a check or an
 * installation. The setters only store a value and call render(), which derives the whole card
 * from the stored values, so they may be called in any order. The section runs no check itself: it
 * emits checkRequested and waits to be handed the outcome. Installing opens the update dialog, and
 * its closing is reported by a signal.
 */
#include "features/settings/presentation/widgets/settings_app_update_section.h"

#include "core/utils/date_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "features/settings/presentation/dialogs/app_update_dialog.h"
#include "features/settings/presentation/widgets/settings_card.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QColor kBlue(0xFF2563EB);
const QColor kGreen(0xFF16A34A);
const QColor kRed(0xFFDC2626);
} // namespace

SettingsAppUpdateSection::SettingsAppUpdateSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settings_app_update_section"));
    auto* card = SettingsCard::fill(this, new SettingsCard(this));

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    _tile = new QLabel(card);
    _tile->setFixedSize(48, 48);
    _tile->setAlignment(Qt::AlignCenter);
    row->addWidget(_tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* versionRow = new QHBoxLayout;
    versionRow->setSpacing(8);
    _version = SettingsCard::label(QString(), 17, 700, card);
    versionRow->addWidget(_version);
    _build = SettingsCard::label(QString(), 12, 600, card);
    _build->setStyleSheet(
        QStringLiteral("color: %1; background: rgba(100, 116, 139, 0.15); border-radius: 8px; "
                       "padding: 2px 8px;")
            .arg(SettingsCard::mutedColor().name()));
    versionRow->addWidget(_build);
    versionRow->addStretch();
    texts->addLayout(versionRow);
    _status = SettingsCard::label(QString(), 13, 400, card);
    _status->setWordWrap(true);
    texts->addWidget(_status);
    row->addLayout(texts, 1);
    card->body()->addLayout(row);

    _check = new QPushButton(QStringLiteral("Check for Updates"), card);
    _check->setProperty("variant", QStringLiteral("outlined"));
    // Forwarded as a signal; the button changes to its busy look only when the owner calls
    // setBusy(true).
    connect(_check, &QPushButton::clicked, this, &SettingsAppUpdateSection::checkRequested);
    card->body()->addWidget(_check);
    _install = new BusyButton(QStringLiteral("Install Update"), card);
    _install->setIcon(AppIcons::icon(QStringLiteral("download"), Qt::white, 20));
    _install->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; }").arg(kGreen.name()));
    // The task is dropped here; install() runs on by itself until the dialog has closed.
    connect(_install, &QPushButton::clicked, this, [this] { install(); });
    card->body()->addWidget(_install);
    // The labels were created empty, so this gives them their first texts before any setter is
    // called.
    render();
}

void SettingsAppUpdateSection::setVersion(const QString& versionName, const QString& buildNumber) {
    _versionName = versionName;
    _buildNumber = buildNumber;
    render();
}

void SettingsAppUpdateSection::setBusy(bool busy) {
    _busy = busy;
    render();
}

// An empty optional takes the offer back, and the card shows the stored check record again.
void SettingsAppUpdateSection::setFoundUpdate(const std::optional<AppUpdateModel>& update) {
    _found = update;
    render();
}

void SettingsAppUpdateSection::setCheckRecord(const AppUpdateService::CheckRecord& record) {
    _record = record;
    render();
}

// The status is chosen by rank: a found update first, then no check so far, then a failed check,
// and otherwise up to date. A found update therefore hides even a failure recorded later.
void SettingsAppUpdateSection::render() {
    const bool found = _found.has_value();
    const QColor accent = found ? kGreen : kBlue;
    _tile->setPixmap(
        AppIcons::icon(found ? QStringLiteral("new_releases") : QStringLiteral("system_update"), accent, 26)
            .pixmap(26, 26));
    // The inner text is completed first and then put into the style. For the green accent 0x16A34A
    // it gives rgba(22, 163, 74, 0.14), a pale tint behind the icon.
    _tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                             .arg(QStringLiteral("rgba(%1, %2, %3, 0.14)")
                                      .arg(accent.red())
                                      .arg(accent.green())
                                      .arg(accent.blue())));
    _version->setText(QStringLiteral("Version ") + _versionName);
    _build->setText(QStringLiteral("Build ") + _buildNumber);
    if (found) {
        _status->setText(QStringLiteral("New release v") + _found->versionName() +
                         QStringLiteral(" is ready to download"));
        _status->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(kGreen.name()));
    } else if (_record.lastCheckMs == 0) {
        // A last check time of 0 means that no check has been recorded. Testing it before the
        // other cases keeps the 1970 epoch date from being shown as a check time.
        _status->setText(QStringLiteral("No update check has run yet."));
        _status->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsCard::mutedColor().name()));
    } else if (_record.lastFailed) {
        const auto at = [](qint64 ms) { return DateText::dateTime(QDateTime::fromMSecsSinceEpoch(ms)); };
        // Two lines: when and why the last check failed, then the last success, or a note that
        // there was none if lastGoodCheckMs is 0. The label is plain text, so markup in the
        // failure text appears literally and the newline breaks the line.
        _status->setText(QStringLiteral("The update check of ") + at(_record.lastCheckMs) +
                         QStringLiteral(" failed: ") + _record.lastFailure + QLatin1Char('\n') +
                         (_record.lastGoodCheckMs > 0
                              ? QStringLiteral("Last successful check: ") + at(_record.lastGoodCheckMs)
                              : QStringLiteral("No update check has succeeded yet.")));
        _status->setStyleSheet(QStringLiteral("color: %1;").arg(kRed.name()));
    } else {
        _status->setText(QStringLiteral("Your app is running the latest production build.\nLast checked: ") +
                         DateText::dateTime(QDateTime::fromMSecsSinceEpoch(_record.lastCheckMs)));
        _status->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsCard::mutedColor().name()));
    }
    // Exactly one of the two buttons is visible, so a new check cannot be started from here while
    // an update is on offer.
    _check->setVisible(!found);
    _install->setVisible(found);
    _check->setText(_busy ? QStringLiteral("Checking for updates...") : QStringLiteral("Check for Updates"));
    _check->setIcon(
        AppIcons::icon(_busy ? QStringLiteral("hourglass_top") : QStringLiteral("refresh"), kBlue, 20));
    // Disabled while busy, so a second click cannot request another check. The busy state does not
    // touch the install button.
    _check->setEnabled(!_busy);
}

// Waits until the update dialog closes and then tells the owner, whatever the user did in it.
QCoro::Task<> SettingsAppUpdateSection::install() {
    // The dereference below needs a found update; without one nothing opens and no signal follows.
    if (!_found)
        co_return;
    QPointer<SettingsAppUpdateSection> self(this);
    auto dialog = AppUpdateDialog::show(this, _versionName, *_found);
    co_await std::move(dialog);
    // The section may have been destroyed while the dialog was open, so the signal is sent only if
    // it still exists.
    if (self)
        emit self->installDialogClosed();
}

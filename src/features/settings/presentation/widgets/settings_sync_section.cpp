/*
 * Lets the user start a sync, a pull or a push and shows how SyncProvider stands. Each button
 * hands the provider's task to start, which waits for it and reports the outcome in a snack bar.
 * The lasting display takes another path: the provider's changed signal calls render, which reads
 * the time, the count, the messages, the pull summary and the busy flag again. The section itself
 * remembers only the chip texts last drawn, to tell whether the chips must be rebuilt.
 */
#include "features/settings/presentation/widgets/settings_sync_section.h"

#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/utils/date_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/chip.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/wrap_row.h"
#include "features/settings/presentation/widgets/settings_card.h"
#include "features/sync/presentation/providers/sync_provider.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF0284C7);
const QColor kTeal(0xFF0D9488);
const QColor kIndigo(0xFF4F46E5);
const QColor kGreen(0xFF16A34A);
const QColor kRed(0xFFDC2626);
const QColor kOrange(0xFFEA580C);
const QColor kBlue(0xFF2563EB);

// Makes a filled button with white icon, text and progress colour, so that the three actions
// differ only in words, icon and background.
BusyButton* colouredButton(const QString& text, const QString& icon, const QColor& colour, QWidget* parent) {
    auto* button = new BusyButton(text, parent);
    button->setIcon(AppIcons::icon(icon, Qt::white, 20));
    button->setProgressColor(Qt::white);
    // The disabled state needs its own rule: the first one applies in both states, and a disabled
    // button would look just like an enabled one. Both colours are filled in by one arg call, %1
    // with the full colour and %2 with its 0.6 variant.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }"
                                         "QPushButton:disabled { background: %2; color: white; }")
                              .arg(colour.name(), AppTheme::css(colour, 0.6)));
    return button;
}
} // namespace

SettingsSyncSection::SettingsSyncSection(QWidget* parent)
    : QWidget(parent), _sync(StateHolderRegistry::current().get<SyncProvider>()) {
    setObjectName(QStringLiteral("settings_sync_section"));
    auto* card = SettingsCard::fill(
        this,
        new SettingsCard(
            QStringLiteral("cloud_sync"), kAccent, QStringLiteral("Cloud Sync & VoderoveVIR"),
            QStringLiteral("Pull cloud records, seed database, or synchronize bidirectional transactions."),
            this));

    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(SettingsCard::label(QStringLiteral("Last Synchronized:"), 14, 500, card));
    timeRow->addStretch();
    _lastSync = SettingsCard::label(QString(), 14, 700, card);
    _lastSync->setObjectName(QStringLiteral("sync_last_time"));
    timeRow->addWidget(_lastSync);
    card->body()->addLayout(timeRow);

    auto* pendingRow = new QHBoxLayout;
    pendingRow->addWidget(SettingsCard::label(QStringLiteral("Changes Waiting to Be Sent:"), 14, 500, card));
    pendingRow->addStretch();
    _pending = SettingsCard::label(QString(), 14, 700, card);
    _pending->setObjectName(QStringLiteral("sync_pending_count"));
    pendingRow->addWidget(_pending);
    card->body()->addLayout(pendingRow);

    // Both banners are made here without text; render shows each one only while the provider has a
    // message for it.
    _status = new NoticeBox(NoticeBox::TextStyle::body, card);
    _status->setAccent(kGreen);
    _status->setIcon(QStringLiteral("check_circle"));
    card->body()->addWidget(_status);
    _error = new NoticeBox(NoticeBox::TextStyle::body, card);
    _error->setAccent(kRed);
    _error->setIcon(QStringLiteral("error"));
    card->body()->addWidget(_error);

    _summaryBox = new QFrame(card);
    _summaryBox->setObjectName(QStringLiteral("sync_summary_box"));
    // The selector names the box, so the background and the rounded corners stay off the labels
    // and chips inside it.
    _summaryBox->setStyleSheet(QStringLiteral("#sync_summary_box { background: rgba(100, 116, 139, 0.10); "
                                              "border-radius: 10px; }"));
    // Kept as a member because render adds the row of chips to it later, below the heading.
    _summaryLayout = new QVBoxLayout(_summaryBox);
    _summaryLayout->setContentsMargins(14, 12, 14, 12);
    _summaryLayout->setSpacing(10);
    auto* summaryHeading = new QHBoxLayout;
    summaryHeading->setSpacing(8);
    summaryHeading->addWidget(
        AppIcons::label(QStringLiteral("table_chart"), 18, SettingsCard::mutedColor(), _summaryBox));
    summaryHeading->addWidget(
        SettingsCard::label(QStringLiteral("Last Pull from the Cloud:"), 13, 700, _summaryBox));
    summaryHeading->addStretch();
    _summaryLayout->addLayout(summaryHeading);
    card->body()->addWidget(_summaryBox);

    _syncNow = colouredButton(QStringLiteral("Sync Now"), QStringLiteral("sync"), kAccent, card);
    card->body()->addWidget(_syncNow);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    _pull = colouredButton(QStringLiteral("Pull from Cloud"), QStringLiteral("cloud_download"), kTeal, card);
    _push = colouredButton(QStringLiteral("Push to Cloud"), QStringLiteral("cloud_upload"), kIndigo, card);
    buttons->addWidget(_pull, 1);
    buttons->addWidget(_push, 1);
    card->body()->addLayout(buttons);
    // The state holder itself is each pull's context: it lives for the run, so the other screens are
    // reloaded even when the user has left this section before the pull ends.
    connect(_syncNow, &QPushButton::clicked, this,
            [this] { start(_sync.syncNow(QPointer<QObject>(&_sync))); });
    connect(_pull, &QPushButton::clicked, this,
            [this] { start(_sync.pullFromCloud(QPointer<QObject>(&_sync))); });
    connect(_push, &QPushButton::clicked, this, [this] { start(_sync.pushToCloud()); });

    // The first render must follow the building of the widgets: it writes to labels, banners,
    // summary box and buttons alike, and their pointers are not initialised in the class. Later
    // calls come from the signal.
    connect(&_sync, &SyncProvider::changed, this, &SettingsSyncSection::render);
    render();
}

// Puts one table's counts into words. "sales" with 3, 1 and 0 gives "Sales bills: 3 new, 1
// changed"; "partner_transfers" with 0, 2 and 1 gives "Partner transfers: 0 new, 2 changed, 1
// removed". Zero counts of new and changed rows are still written out. The word list is static, so
// it is built at the first call and shared by later ones.
QString SettingsSyncSection::chipText(const QString& table, int inserted, int updated, int deleted) {
    static const QHash<QString, QString> shopWords = {
        {QStringLiteral("product_batches"), QStringLiteral("Batches")},
        {QStringLiteral("purchases"), QStringLiteral("Purchase bills")},
        {QStringLiteral("purchase_items"), QStringLiteral("Purchase lines")},
        {QStringLiteral("sales"), QStringLiteral("Sales bills")},
        {QStringLiteral("sale_items"), QStringLiteral("Sale lines")},
        {QStringLiteral("sales_return_items"), QStringLiteral("Returned lines")},
        {QStringLiteral("inventory_movements"), QStringLiteral("Stock movements")},
        {QStringLiteral("gst_registrations"), QStringLiteral("GST registrations")},
        {QStringLiteral("gst_tax_rates"), QStringLiteral("GST rates")},
        {QStringLiteral("gst_documents"), QStringLiteral("GST documents")},
        {QStringLiteral("gst_adjustments"), QStringLiteral("GST adjustments")},
    };
    // Any other table by its name in words: "partner_transfers" as "Partner transfers".
    QString name = shopWords.value(table, QString(table).replace(QLatin1Char('_'), QLatin1Char(' ')));
    // An empty table name has no first character to raise, and indexing it would be out of range.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    // Each arg call fills the lowest-numbered marker left, so the calls must keep the order name,
    // inserted, updated.
    QString text = QStringLiteral("%1: %2 new, %3 changed").arg(name).arg(inserted).arg(updated);
    if (deleted >= 1)
        text += QStringLiteral(", %1 removed").arg(deleted);
    return text;
}

// Brings every widget in line with the provider. It runs on each changed signal, also in the
// middle of a sync, so it must give the right picture from any state and not count on what it
// showed before.
void SettingsSyncSection::render() {
    const qint64 last = _sync.lastSyncTimestamp();
    // Zero and negative values both count as no sync so far.
    if (last < 1) {
        _lastSync->setText(QStringLiteral("Never Synced"));
        _lastSync->setStyleSheet(QStringLiteral("color: %1;").arg(kOrange.name()));
    } else {
        // The provider's time is in seconds and Qt wants milliseconds: 1700000000 becomes
        // 1700000000000.
        _lastSync->setText(DateText::stamp(QDateTime::fromMSecsSinceEpoch(last * 1000)));
        _lastSync->setStyleSheet(QStringLiteral("color: %1;").arg(kBlue.name()));
    }
    _pending->setText(QString::number(_sync.pendingCount()));
    _pending->setStyleSheet(
        QStringLiteral("color: %1;").arg(_sync.pendingCount() > 0 ? kOrange.name() : kGreen.name()));
    // A missing message and an empty one are treated alike: the banner is hidden and leaves no
    // blank box. The error below follows the same rule, so both banners can be visible at once.
    const QString status = _sync.statusMessage().value_or(QString());
    _status->setText(status);
    _status->setVisible(!status.isEmpty());
    const QString error = _sync.errorMessage().value_or(QString());
    _error->setText(error);
    _error->setVisible(!error.isEmpty());

    QStringList chips;
    // There may be no result yet, or one without a pull summary; either way the list stays empty
    // and the box is hidden. Tables whose total is 0 get no chip.
    if (_sync.lastResult() && _sync.lastResult()->pulledSummary) {
        for (const auto& [table, counts] : _sync.lastResult()->pulledSummary->tables()) {
            if (counts.total() > 0)
                chips.append(chipText(table, counts.inserted, counts.updated, counts.deleted));
        }
    }
    // A pull that changed nothing (this device's own rows coming back) has nothing to list.
    _summaryBox->setVisible(!chips.isEmpty());
    // The row is rebuilt only when the texts differ, so repeated signals during a sync leave the
    // chips alone. The test for a null row covers the first call, where an empty list equals the
    // empty stored one but no row exists yet.
    if (chips != _chipTexts || !_chips) {
        _chipTexts = chips;
        // Deleting the old row also takes it out of the layout, so the new one takes its place
        // under the heading. On the first call the pointer is null and this does nothing.
        delete _chips;
        _chips = new WrapRow(8, 8, _summaryBox);
        for (const QString& text : chips)
            _chips->addWidget(new Chip(text, kAccent));
        _summaryLayout->addWidget(_chips);
    }

    // One flag drives all three buttons: a pull also marks Sync Now and Push to Cloud as busy, and
    // so does a run that was started before this section was opened.
    const bool busy = _sync.isSyncing();
    _syncNow->setBusy(busy);
    _pull->setBusy(busy);
    _push->setBusy(busy);
}

QCoro::Task<> SettingsSyncSection::start(QCoro::Task<bool> run) {
    // The user may leave while the run is going on, and the section may be destroyed by then. The
    // guarded pointer turns null in that case, and the check after the wait ends the coroutine
    // before it touches the section.
    QPointer<SettingsSyncSection> self(this);
    SyncProvider* sync = &_sync;
    // A task can be moved but not copied, hence the move into the wait.
    const bool ok = co_await std::move(run);
    if (!self)
        co_return;
    // The sentence is read after the wait, so it is the one the provider holds at the end. A run
    // that returns false without an error message shows no snack bar.
    if (ok)
        SnackBar::show(self, sync->statusMessage().value_or(QString()), SnackBar::Kind::success);
    else if (sync->errorMessage())
        SnackBar::show(self, *sync->errorMessage(), SnackBar::Kind::failure);
}

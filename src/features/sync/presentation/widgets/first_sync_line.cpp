/*
 * Shows the state of the first pull and of a refill in one line. The constructor builds the parts
 * once, and a single method then sets colours, text and visibility from the two progress objects
 * each time either reports a change. That method keeps no state of its own and reads both objects
 * afresh, so the order of their signals does not matter.
 */
#include "features/sync/presentation/widgets/first_sync_line.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/circular_progress.h"
#include "features/sync/services/first_sync.h"
#include "features/sync/services/refill_progress.h"

#include <QHBoxLayout>
#include <QLabel>

FirstSyncLine::FirstSyncLine(QWidget* parent) : QFrame(parent) {
    // The style sheet set in follow selects by this name and by the label's, so they must change
    // together.
    setObjectName(QStringLiteral("first_sync_line"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    _progress = new CircularProgress(16, this);
    row->addWidget(_progress, 0, Qt::AlignVCenter);
    _icon = AppIcons::label(QStringLiteral("cloud_off"), 18,
                            AppTheme::of(this).color(AppTheme::ColorRole::error), this);
    row->addWidget(_icon, 0, Qt::AlignTop);
    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("first_sync_text"));
    // The text can include a failure reason from elsewhere; as plain text, any markup in it is
    // shown as written.
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    row->addWidget(_text, 1);
    connect(&FirstSync::instance(), &FirstSync::changed, this, &FirstSyncLine::follow);
    connect(&RefillProgress::instance(), &RefillProgress::changed, this, &FirstSyncLine::follow);
    // The signals tell only of later changes, so a pull already running is picked up here.
    follow();
}

void FirstSyncLine::follow() {
    const FirstSync& sync = FirstSync::instance();
    // A refill under way is what the till does now, whoever started it.
    const RefillProgress& refill = RefillProgress::instance();
    const bool running = refill.isRunning() || sync.state() == FirstSync::State::running;
    // A running refill hides an earlier failure, so the circle and the error icon do not show
    // together.
    const bool failed = !running && sync.state() == FirstSync::State::failed;
    const AppTheme theme = AppTheme::of(this);
    const QColor accent = theme.color(failed ? AppTheme::ColorRole::error : AppTheme::ColorRole::primaryText);
    // The background is the accent colour at an alpha of 24 out of 255, a faint tint behind text
    // in the full colour.
    setStyleSheet(QStringLiteral("#first_sync_line { background: %1; border-bottom: 1px solid %2; }"
                                 "#first_sync_text { color: %3; background: transparent; }")
                      .arg(AppTheme::css(QColor(accent.red(), accent.green(), accent.blue(), 24)),
                           AppTheme::css(theme.color(AppTheme::ColorRole::divider)), AppTheme::css(accent)));
    _progress->setVisible(running);
    _icon->setVisible(failed);
    // The refill's text wins when both are running.
    _text->setText(refill.isRunning() ? refill.text() : sync.message());
    setVisible(running || failed);
}

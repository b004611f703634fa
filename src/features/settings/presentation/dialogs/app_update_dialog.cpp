/*
 * Offers a release over a dimmed host window, downloads it and reports the result. Both views are
 * built once in the constructor; after that the code changes state fields such as _downloading,
 * _progress, _errorText and _finished and calls render(), which brings the widgets in line. A
 * download runs as a coroutine that can outlast the dialog, so it reaches the dialog through a
 * guarded pointer. Closing goes through reject(), closeEvent() or a direct done(), and show()
 * waits for the end and deletes the dialog.
 */
#include "features/settings/presentation/dialogs/app_update_dialog.h"

#include "core/platform/platform.h"
#include "core/platform/process_exit.h"
#include "core/services/app_update_service.h"
#include "core/services/download_cancellation.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/circular_progress.h"
#include "core/widgets/dialog_closed.h"
#include "core/widgets/dialog_focus.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

constexpr int kMaxCardWidth = 420;
constexpr int kWindowMargin = 16;
constexpr int kNotesMaxHeight = 150;
const QColor kRed(0xFFDC2626);

// Plain text keeps markup in a release's notes or in an error message from being interpreted: it
// is shown as typed. Wrapping is on for every label made here, so the short ones that must stay on
// one line turn it off again.
QLabel* textLabel(const QString& text, const AppTheme::TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(style.font());
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

struct ViewLayouts {
    QVBoxLayout* column;
    QVBoxLayout* titles;
};

// The frame of one of the card's views: `icon` in `tint` beside a column of titles, a divider, then
// what the view adds to its column.
ViewLayouts headedView(QWidget* view, const QString& icon, const QColor& tint) {
    // The layout belongs to the view it is set on, so the returned pointers are good only as long
    // as the view lives. The titles have stretch 1 and take the width left by the icon, which
    // stays at the top when the titles wrap.
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(AppIcons::label(icon, 32, tint, view), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    header->addLayout(titles, 1);
    column->addLayout(header);
    column->addWidget(divider(view));
    return {column, titles};
}
} // namespace

AppUpdateDialog::AppUpdateDialog(QWidget* parent, QString currentVersionName, AppUpdateModel release)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      _currentVersionName(std::move(currentVersionName)), _release(std::move(release)) {
    setModal(true);
    setWindowTitle(QStringLiteral("Update Available"));
    // Lets the host window show through the half-transparent black that paintEvent() fills in.
    setAttribute(Qt::WA_TranslucentBackground);
    const AppTheme theme = AppTheme::of(parent);

    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("updateCard"));
    _card->setAttribute(Qt::WA_StyledBackground);
    // The #updateCard selector keeps the background and the radius to the card; a style without a
    // selector would pass on to the widgets inside it.
    _card->setStyleSheet(QStringLiteral("#updateCard { background: %1; border-radius: 16px; }")
                             .arg(AppTheme::css(theme.color(Role::surface))));
    _views = new QStackedWidget(_card);
    // render() picks a view by number: the offer is 0 and the finished note 1, so the order of
    // these two calls matters.
    _views->addWidget(buildOfferView());
    _views->addWidget(buildFinishedView());
    auto* cardLayout = new QVBoxLayout(_card);
    cardLayout->setContentsMargins(24, 24, 24, 20);
    cardLayout->addWidget(_views);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
    layout->addWidget(_card, 0, Qt::AlignCenter);
    if (parent)
        parent->installEventFilter(this);
    // Comes last, as it needs the widgets buildOfferView() made and decides which of them start
    // hidden.
    render();
}

AppUpdateDialog::~AppUpdateDialog() {
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

// Makes the error box and the progress block up front with the rest and leaves showing and hiding
// them to render(). The view has no parent until the stacked widget takes it, so the theme is
// asked of the dialog's parent.
QWidget* AppUpdateDialog::buildOfferView() {
    const AppTheme theme = AppTheme::of(parentWidget());
    auto* view = new QWidget;
    const auto [column, titles] =
        headedView(view, QStringLiteral("system_update"), theme.color(Role::primaryText));
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(
        textLabel(QStringLiteral("Update Available"), theme.textStyle(Text::titleLarge), view));
    if (_release.isMandatory()) {
        QLabel* tag = textLabel(QStringLiteral("Required"), theme.textStyle(Text::labelSmall), view);
        tag->setObjectName(QStringLiteral("requiredTag"));
        tag->setWordWrap(false);
        tag->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: white; border-radius: 6px; padding: 2px 6px; }")
                .arg(AppTheme::css(kRed)));
        titleRow->addWidget(tag);
    }
    titleRow->addStretch();
    titles->addLayout(titleRow);
    // The three values go into one arg() call, which fills all places in a single pass; a version
    // name that itself contained %2 would be left as it is.
    QLabel* versions =
        textLabel(QStringLiteral("v%1  ➔  v%2 (%3)")
                      .arg(_currentVersionName, _release.versionName(), _release.fileSizeFormatted()),
                  theme.textStyle(Text::bodyMedium), view);
    versions->setObjectName(QStringLiteral("versionLine"));
    titles->addWidget(versions);

    if (!_release.releaseNotes().isEmpty()) {
        QLabel* heading = textLabel(QStringLiteral("What's New:"), theme.textStyle(Text::titleSmall), view);
        heading->setObjectName(QStringLiteral("notesHeading"));
        column->addWidget(heading);
        auto* notes = new QWidget;
        auto* noteRows = new QVBoxLayout(notes);
        noteRows->setContentsMargins(0, 0, 0, 0);
        noteRows->setSpacing(6);
        for (const QString& note : _release.releaseNotes()) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            // The mark stands as high as the note's first line and in its middle; the note keeps its
            // lines at its top, however much room the area gives the row.
            QLabel* text = textLabel(note, theme.textStyle(Text::bodyMedium), notes);
            text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            QLabel* mark = AppIcons::label(QStringLiteral("check_circle"), 16, QColor(0xFF16A34A), notes);
            mark->setFixedHeight(text->fontMetrics().lineSpacing());
            mark->setAlignment(Qt::AlignCenter);
            row->addWidget(mark, 0, Qt::AlignTop);
            row->addWidget(text, 1);
            noteRows->addLayout(row);
        }
        noteRows->addStretch();
        auto* scroll = new QScrollArea(view);
        scroll->setObjectName(QStringLiteral("notesArea"));
        scroll->setWidget(notes);
        // The notes follow the width of the area and wrap in it, which is why no horizontal bar is
        // needed; above 150 pixels of height they scroll.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setMaximumHeight(kNotesMaxHeight);
        scroll->viewport()->setAutoFillBackground(false);
        // Must follow setWidget(), which switches the fill on for the widget it is given;
        // otherwise the notes would cover the card's surface with their own background.
        notes->setAutoFillBackground(false);
        column->addWidget(scroll);
    }

    _errorBox = new QFrame(view);
    _errorBox->setObjectName(QStringLiteral("errorBox"));
    _errorBox->setAttribute(Qt::WA_StyledBackground);
    _errorBox->setStyleSheet(
        QStringLiteral("#errorBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(AppTheme::css(kRed, 0.08), AppTheme::css(kRed, 0.5)));
    auto* errorRow = new QHBoxLayout(_errorBox);
    errorRow->setContentsMargins(12, 10, 12, 10);
    errorRow->addWidget(AppIcons::label(QStringLiteral("error_outline"), 18, kRed, _errorBox), 0,
                        Qt::AlignTop);
    _errorLabel = textLabel(QString(), theme.textStyle(Text::bodySmall), _errorBox);
    _errorLabel->setObjectName(QStringLiteral("errorText"));
    _errorLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(AppTheme::css(kRed)));
    errorRow->addWidget(_errorLabel, 1);
    column->addWidget(_errorBox);

    _progressBlock = new QWidget(view);
    auto* progressColumn = new QVBoxLayout(_progressBlock);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(6);
    _progressBar = new QProgressBar(_progressBlock);
    _progressBar->setObjectName(QStringLiteral("downloadProgress"));
    _progressBar->setTextVisible(false);
    _progressBar->setFixedHeight(6);
    progressColumn->addWidget(_progressBar);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(textLabel(QStringLiteral("Downloading package..."),
                                     theme.textStyle(Text::bodySmall), _progressBlock));
    progressRow->addStretch();
    _progressText = textLabel(QString(), theme.textStyle(Text::bodySmall), _progressBlock);
    _progressText->setObjectName(QStringLiteral("progressText"));
    _progressText->setWordWrap(false);
    progressRow->addWidget(_progressText);
    progressColumn->addLayout(progressRow);
    column->addWidget(_progressBlock);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    _later = new QPushButton(QStringLiteral("Later"), view);
    _later->setObjectName(QStringLiteral("laterButton"));
    _later->setProperty("variant", QStringLiteral("text"));
    _later->setAutoDefault(false);
    _cancel = new QPushButton(QStringLiteral("Cancel"), view);
    _cancel->setObjectName(QStringLiteral("cancelDownloadButton"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setAutoDefault(false);
    _updateNow = new QPushButton(view);
    _updateNow->setObjectName(QStringLiteral("updateNowButton"));
    _updateNow->setAutoDefault(false);
    // A child of the button but in no layout, so render() places it by hand.
    _spinner = new CircularProgress(16, _updateNow);
    _spinner->setColor(Qt::white);
    _spinner->move(12, 0);
    _spinner->hide();
    buttons->addWidget(_later);
    buttons->addWidget(_cancel);
    buttons->addWidget(_updateNow);
    column->addLayout(buttons);

    // Later tells the service which version was put off before it closes. Escape and a press
    // beside the card close without doing so.
    connect(_later, &QPushButton::clicked, this, [this] {
        AppUpdateService::instance().setLastNotifiedVersionCode(_release.versionCode());
        done(QDialog::Rejected);
    });
    // Only asks the download to stop. The buttons change back when _startDownload() gets its
    // result, not here.
    connect(_cancel, &QPushButton::clicked, this, [this] {
        if (_cancellation)
            _cancellation->cancel();
    });
    connect(_updateNow, &QPushButton::clicked, this, [this] { _startDownload(); });
    return view;
}

QWidget* AppUpdateDialog::buildFinishedView() {
    const AppTheme theme = AppTheme::of(parentWidget());
    auto* view = new QWidget;
    const auto [column, titles] = headedView(view, QStringLiteral("check_circle"), QColor(0xFF16A34A));
    titles->addWidget(
        textLabel(QStringLiteral("Update Ready & Recorded"), theme.textStyle(Text::titleLarge), view));
    titles->addWidget(textLabel(QStringLiteral("Version v%1 recorded locally").arg(_release.versionName()),
                                theme.textStyle(Text::bodyMedium), view));

    auto* note = new QFrame(view);
    note->setObjectName(QStringLiteral("installerNote"));
    note->setAttribute(Qt::WA_StyledBackground);
    note->setStyleSheet(QStringLiteral("#installerNote { background: %1; border-radius: 8px; }")
                            .arg(AppTheme::css(theme.color(Role::primaryContainer))));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 10, 12, 10);
    noteRow->addWidget(
        AppIcons::label(QStringLiteral("info_outline"), 18, theme.color(Role::primaryText), note), 0,
        Qt::AlignTop);
    noteRow->addWidget(
        textLabel(QStringLiteral("The installer is running outside. Please close this app so Windows can "
                                 "replace the application executable without sharing violations."),
                  theme.textStyle(Text::bodySmall), note),
        1);
    column->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close Dialog"), view);
    close->setObjectName(QStringLiteral("closeDialogButton"));
    close->setProperty("variant", QStringLiteral("text"));
    close->setAutoDefault(false);
    auto* exit = new QPushButton(AppIcons::icon(QStringLiteral("power_settings_new"), Qt::white, 18),
                                 QStringLiteral("Exit App to Complete"), view);
    exit->setObjectName(QStringLiteral("exitAppButton"));
    exit->setAutoDefault(false);
    exit->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; }").arg(AppTheme::css(kRed)));
    buttons->addWidget(close);
    buttons->addWidget(exit);
    column->addLayout(buttons);

    // The two buttons differ in reach: this one ends the dialog with Accepted and the app goes on,
    // while the other asks for the whole process to end with code 0.
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(exit, &QPushButton::clicked, this, [] { Platform::processExit().exit(0); });
    return view;
}

void AppUpdateDialog::render() {
    // The keyboard on the download's buttons follows them: to Cancel while a download runs, back to
    // "Update Now" once it has ended, so that Enter tries again. Left alone, it would go on to the
    // next control when the button it is on is disabled or hidden.
    const QWidget* focus = focusWidget();
    const bool keyboardOnDownload = focus && (focus == _updateNow || focus == _cancel);
    _views->setCurrentIndex(_finished ? 1 : 0);
    _errorBox->setVisible(_errorText.has_value());
    _errorLabel->setText(_errorText.value_or(QString()));
    _progressBlock->setVisible(_downloading);
    // An unknown size shows as a bar that runs without a value.
    if (_progress <= 0) {
        _progressBar->setRange(0, 0);
    } else {
        // The bar works in thousandths: a fraction of 0.4567 becomes 457 on the bar and 46% in the
        // text.
        _progressBar->setRange(0, 1000);
        _progressBar->setValue(qRound(_progress * 1000));
    }
    _progressText->setText(QStringLiteral("%1% • %2 / %3")
                               .arg(QString::number(_progress * 100, 'f', 0), _downloadedText, _totalText));
    // The same condition as in mayBePutOff(); the button and the other ways to put the offer off
    // must agree.
    _later->setVisible(!_release.isMandatory() && !_downloading);
    _cancel->setVisible(_downloading);
    _updateNow->setEnabled(!_downloading);
    _updateNow->setText(_downloading ? QStringLiteral("Downloading...") : QStringLiteral("Update Now"));
    _updateNow->setIcon(_downloading ? QIcon()
                                     : AppIcons::icon(QStringLiteral("file_download"), Qt::white, 18));
    // The spinner stands where the icon was, with room kept for it beside the text.
    _updateNow->setStyleSheet(_downloading ? QStringLiteral("QPushButton { padding-left: 34px; }")
                                           : QString());
    // Centred by size hints: a button of 36 and a spinner of 16 give a top of 10, and qMax keeps a
    // taller spinner from starting above the button. From 12 across, such a spinner ends at 28,
    // and the padding of 34 leaves at least 6 before the text.
    _spinner->move(12, qMax(0, (_updateNow->sizeHint().height() - _spinner->sizeHint().height()) / 2));
    _spinner->setVisible(_downloading);
    // Comes after the buttons were shown and enabled, because a disabled one does not take the
    // focus. The finished view has neither button, so the focus is left alone there.
    if (keyboardOnDownload && !_finished)
        (_downloading ? _cancel : _updateNow)->setFocus(Qt::OtherFocusReason);
}

// Runs one download from press to outcome. Everything up to the first render() happens within the
// click itself, so a second call finds _downloading set and returns. A retry starts with the old
// error and progress cleared.
QCoro::Task<void> AppUpdateDialog::_startDownload() {
    if (_downloading)
        co_return;
    _downloading = true;
    _errorText.reset();
    _progress = 0;
    _totalText = _release.fileSizeFormatted();
    _cancellation = new DownloadCancellation(this);
    render();

    // The dialog can be closed and deleted while the download runs. The QPointer turns null then,
    // so the callback and the code after co_await go through self and do not touch members
    // directly.
    QPointer<AppUpdateDialog> self(this);
    const AppUpdateService::ProgressCallback onProgress = [self](double fraction, const QString& downloaded,
                                                                 const QString& total) {
        if (!self || !self->isVisible())
            return;
        self->_progress = fraction;
        self->_downloadedText = downloaded;
        self->_totalText = total;
        self->render();
    };
    // The task is made before it is awaited: GCC 12 destroys temporaries of an awaited call twice.
    QCoro::Task<AppUpdateResult> download =
        AppUpdateService::instance().downloadAndInstall(_release, onProgress, _cancellation);
    const AppUpdateResult result = co_await download;
    // A dialog that was closed meanwhile is left as it is: there is nobody to show the outcome to.
    if (!self || !self->isVisible())
        co_return;
    // Reset for success and failure alike. On failure the offer comes back with the message and an
    // active button; on success the finished view replaces it.
    self->_downloading = false;
    if (self->_cancellation)
        self->_cancellation->deleteLater();
    if (result.success())
        self->_finished = true;
    else
        self->_errorText = result.message();
    self->render();
}

// A mandatory release cannot be put off at all, and another one not while it downloads: the
// download has to end first, for instance by Cancel.
bool AppUpdateDialog::mayBePutOff() const {
    return !_release.isMandatory() && !_downloading;
}

void AppUpdateDialog::reject() {
    // Escape and the window's close: the finished note may always be closed, an offer only when it
    // may be put off.
    if (_finished || mayBePutOff())
        QDialog::reject();
}

void AppUpdateDialog::closeEvent(QCloseEvent* event) {
    // The window system's close (the user's) comes spontaneously; the program's own one does not.
    if (event->spontaneous()) {
        // The base handler calls the virtual reject() and ignores the event if the dialog is still
        // visible after it, so a mandatory offer stays open.
        QDialog::closeEvent(event);
        return;
    }
    // The program's own close is obeyed even for a mandatory release or in mid-download. done() is
    // called directly because reject() could refuse.
    if (_cancellation)
        _cancellation->cancel();
    done(QDialog::Rejected);
    event->accept();
}

void AppUpdateDialog::mousePressEvent(QMouseEvent* event) {
    // The dialog is as large as the host window, so a press outside the card lands on the dimmed
    // area. It counts as putting the offer off, where that is allowed.
    if (!_card->geometry().contains(event->position().toPoint()) && mayBePutOff()) {
        done(QDialog::Rejected);
        return;
    }
    QDialog::mousePressEvent(event);
}

void AppUpdateDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
    QDialog::paintEvent(event);
}

void AppUpdateDialog::showEvent(QShowEvent* event) {
    // The constructor sets no geometry, so the dialog gets its place and the card its width here.
    coverHostWindow();
    QDialog::showEvent(event);
    DialogFocus::takeKeyboard(this);
}

bool AppUpdateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        coverHostWindow();
    return QDialog::eventFilter(watched, event);
}

void AppUpdateDialog::coverHostWindow() {
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    const int hostWidth = host ? host->width() : kMaxCardWidth + 2 * kWindowMargin;
    // A host 400 wide gives a card of 368, one of 1000 gives 420, and one under 32 gives 0 rather
    // than a negative width. Without a host the assumed 452 gives 420, and the dialog shrinks to
    // its content instead of covering a window.
    _card->setFixedWidth(qMax(0, qMin(kMaxCardWidth, hostWidth - 2 * kWindowMargin)));
    if (host)
        setGeometry(host->geometry());
    else
        adjustSize();
}

QCoro::Task<void> AppUpdateDialog::show(QWidget* context, QString currentVersionName,
                                        AppUpdateModel release) {
    // A host window owns the dialog and can delete it during the wait; the pointer is then null
    // and deleteLater() is skipped.
    QPointer<AppUpdateDialog> dialog = new AppUpdateDialog(context ? context->window() : nullptr,
                                                           std::move(currentVersionName), std::move(release));
    dialog->open();
    // Deleted here rather than on close, so the dialog outlives the wait for its own signal.
    co_await DialogClosed(dialog);
    if (dialog)
        dialog->deleteLater();
}

#include "core/widgets/app_confirm_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/dialog_closed.h"
#include "core/widgets/dialog_focus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {
QString answerStyle(const QColor& color) {
    return QStringLiteral("QPushButton { background: %1; color: white; }"
                          "QPushButton:disabled { background: %2; color: white; }")
        .arg(AppTheme::css(color), AppTheme::css(color, 0.6));
}

QCoro::Task<void> runNow(std::function<void()> work) {
    work();
    co_return;
}
} // namespace

AppConfirmDialog::AppConfirmDialog(QWidget* parent, const QString& title, const QString& message,
                                   const QString& confirmLabel, const QColor& confirmColor, Action onConfirm)
    : QDialog(parent), _cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      _confirm(new BusyButton(confirmLabel, this)), _answers{_confirm} {
    // Modal: the window behind takes no clicks, and a click there does not close the dialog.
    setModal(true);
    setWindowTitle(title);
    const AppTheme theme = AppTheme::of(parent);

    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme.textStyle(AppTheme::TextRole::titleLarge).font());
    auto* body = new QLabel(message, this);
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setFont(theme.textStyle(AppTheme::TextRole::bodyMedium).font());

    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setAutoDefault(false);
    _confirm->setAutoDefault(false);
    _confirm->setStyleSheet(answerStyle(confirmColor));

    _buttonRow = new QHBoxLayout;
    _buttonRow->addStretch();
    _buttonRow->addWidget(_cancel);
    _buttonRow->addWidget(_confirm);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addLayout(_buttonRow);
    setMinimumWidth(360);

    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_confirm, &QPushButton::clicked, this,
            [this, action = std::move(onConfirm)] { answer(_confirm, action); });
}

BusyButton* AppConfirmDialog::addChoice(const QString& label, const QColor& color, Action action) {
    auto* button = new BusyButton(label, this);
    button->setAutoDefault(false);
    button->setStyleSheet(answerStyle(color));
    _buttonRow->insertWidget(_buttonRow->indexOf(_confirm), button);
    _answers.append(button);
    // Tab walks the row as it reads: Cancel, the further answers, the confirm button last.
    QWidget* before = _cancel;
    for (qsizetype i = 1; i < _answers.size(); ++i) {
        QWidget::setTabOrder(before, _answers.at(i));
        before = _answers.at(i);
    }
    QWidget::setTabOrder(before, _confirm);
    connect(button, &QPushButton::clicked, this,
            [this, button, action = std::move(action)] { answer(button, action); });
    return button;
}

void AppConfirmDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    DialogFocus::takeKeyboard(this);
}

bool AppConfirmDialog::isBusy() const {
    return std::any_of(_answers.cbegin(), _answers.cend(), [](const BusyButton* b) { return b->isBusy(); });
}

void AppConfirmDialog::answer(BusyButton* button, const Action& action) {
    if (isBusy())
        return;
    button->setBusy(true);
    _cancel->setEnabled(false);
    for (BusyButton* other : std::as_const(_answers))
        if (other != button)
            other->setEnabled(false);
    repaint();                 // the busy mark is drawn before the dialog goes
    const Action run = action; // the dialog, which holds `action`, may go with accept()
    accept();
    // Started, not awaited: the dialog is closed and may be gone before the action ends.
    runAction(run);
}

QCoro::Task<void> AppConfirmDialog::runAction(Action action) {
    try {
        // Made before it is awaited: GCC 12 destroys temporaries of an awaited call twice.
        QCoro::Task<void> running = action();
        co_await running;
    } catch (const std::exception& e) {
        qWarning().noquote() << "AppConfirmDialog: the confirmed action failed:" << e.what();
    } catch (...) {
        qWarning() << "AppConfirmDialog: the confirmed action failed";
    }
}

AppConfirmDialog::Action AppConfirmDialog::now(std::function<void()> work) {
    return [work = std::move(work)] { return runNow(work); };
}

QCoro::Task<void> AppConfirmDialog::show(QWidget* context, const QString& title, const QString& message,
                                         const QString& confirmLabel, const QColor& confirmColor,
                                         Action onConfirm) {
    QPointer<AppConfirmDialog> dialog =
        new AppConfirmDialog(context ? context->window() : nullptr, title, message, confirmLabel,
                             confirmColor, std::move(onConfirm));
    dialog->open();
    // Deleted here rather than on close, so the dialog outlives the wait for its own signal.
    co_await DialogClosed(dialog);
    if (dialog)
        dialog->deleteLater();
}

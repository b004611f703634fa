#pragma once

#include <QColor>
#include <QDialog>

#include <qcoro/qcorotask.h>

#include <functional>

class BusyButton;
class QHBoxLayout;
class QPushButton;

// The confirmation before a destructive action: a heading, a message, "Cancel" and a confirm button in
// the caller's colour (and, for a question with two ways on, a further answer before it). An answer
// disables the buttons, shows a progress circle in its button, closes the dialog and only then runs
// its action. A click outside the dialog does not close it.
class AppConfirmDialog : public QDialog {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<void>()>;
    // An action with nothing to wait for: `work` runs once the confirmed dialog has closed.
    static Action now(std::function<void()> work);

    // Shows the dialog over `context`'s window and completes when the dialog has closed, without
    // waiting for `onConfirm` to finish. A failure of `onConfirm` is logged; the callers' actions
    // report their own outcome.
    static QCoro::Task<void> show(QWidget* context, const QString& title, const QString& message,
                                  const QString& confirmLabel, const QColor& confirmColor, Action onConfirm);

    AppConfirmDialog(QWidget* parent, const QString& title, const QString& message,
                     const QString& confirmLabel, const QColor& confirmColor, Action onConfirm);

    // A further answer between "Cancel" and the confirm button, in its own colour, with its own action.
    BusyButton* addChoice(const QString& label, const QColor& color, Action action);

    bool isBusy() const;
    // The confirm button, for a caller whose question may be answered with Enter (setDefault).
    BusyButton* confirmButton() const { return _confirm; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void answer(BusyButton* button, const Action& action);
    static QCoro::Task<void> runAction(Action action);

    QPushButton* _cancel;
    BusyButton* _confirm;
    QList<BusyButton*> _answers;
    QHBoxLayout* _buttonRow;
};

#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <utility>

// `co_await DialogClosed(dialog)` waits for a dialog to close. It goes on from the event loop once
// the dialog has finished, or at once when the dialog is destroyed still open (its window went with
// the program), when no event loop may be left to run a queued step: the wait never outlives the
// dialog.
struct DialogClosed {
    explicit DialogClosed(QDialog* dialog) : dialog(dialog) {}
    // Moved into the coroutine before it waits, never after.
    DialogClosed(DialogClosed&&) = default;
    DialogClosed& operator=(DialogClosed&&) = delete;
    ~DialogClosed() {
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
    }

    QPointer<QDialog> dialog;
    QList<QMetaObject::Connection> connections;

    bool await_ready() const noexcept { return !dialog; }
    void await_suspend(std::coroutine_handle<> handle) {
        // Whichever comes first resumes; the other finds the wait over.
        const auto resume = [handle, waiting = std::make_shared<bool>(true)] {
            if (std::exchange(*waiting, false))
                handle.resume();
        };
        connections.append(QObject::connect(dialog, &QDialog::finished, QCoreApplication::instance(), resume,
                                            Qt::QueuedConnection));
        connections.append(QObject::connect(dialog, &QObject::destroyed, resume));
    }
    void await_resume() const noexcept {}
};

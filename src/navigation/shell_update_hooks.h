#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the shell needs of the program-update feature, which installs these at start-up. Until it
// does, the shell never shows an update button and the update shortcut does nothing.
struct ShellUpdateHooks {
    // A release found by a check, as the header's update button offers it.
    struct Offer {
        QString versionName;
        // Opens the update dialog for this release over `shell` and completes when it has closed.
        std::function<QCoro::Task<>(QWidget* shell)> open;
    };

    // The check without asking: it may offer the release in the update dialog itself, and returns
    // the release found, or nothing when there is none. A failure throws.
    std::function<QCoro::Task<std::optional<Offer>>(QWidget* shell)> checkSilently;
    // The check the user asked for: offers a release in the dialog, or tells the answer.
    std::function<void(QWidget* shell)> checkManually;

    static ShellUpdateHooks& installed();
};

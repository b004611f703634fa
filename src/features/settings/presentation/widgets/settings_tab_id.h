#pragma once

#include <QString>

// The sections of the settings screen, in this order.
enum class SettingsTabId {
    profile,
    appearance,
    currency,
    sync,
    shortcuts,
    updates,
    database,
    systemInfo,
    session
};

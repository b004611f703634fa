#pragma once

#include "features/sync/services/sync_result.h"
#include "support/devcloud_runner.h"
#include "support/sync_device.h"

#include <QString>

#include <memory>
#include <optional>

class Folders;
class PreferencesStore;

// Two tills of one shop against a devcloud of their own, for a test whose fixture has its own file: what
// one till writes reaches the other only by a push and a pull. The fixture's folders and preferences are
// current again once it goes, its file closed.
class ShopTills {
public:
    ShopTills();
    ~ShopTills();
    ShopTills(const ShopTills&) = delete;
    ShopTills& operator=(const ShopTills&) = delete;

    // Starts the cloud, registers the shop on the first till (which is active after) and signs the second
    // in; the reason when any of it failed.
    std::optional<QString> open();

    SyncDevice& first() { return *_first; }
    SyncDevice& second() { return *_second; }
    // Of the active till.
    static SyncResult push();
    static SyncResult pull();

private:
    Folders& _folders;
    PreferencesStore& _preferences;
    DevcloudRunner _cloud;
    std::unique_ptr<SyncDevice> _first;
    std::unique_ptr<SyncDevice> _second;
};

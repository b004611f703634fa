#include "core/providers/business_data_hub.h"

#include <gtest/gtest.h>

#include <memory>

TEST(BusinessDataHubTest, ReloadsInOrderClearsOnBusinessChangeAndForgetsDestroyedHolders) {
    QStringList calls;
    auto dashboard = std::make_unique<QObject>();
    auto units = std::make_unique<QObject>();
    auto session = std::make_unique<QObject>();
    auto& hub = BusinessDataHub::instance();
    hub.registerHolder(
        BusinessDataHub::ReloadOrder::Dashboard, dashboard.get(), [&] { calls << "dashboard"; },
        [&] { calls << "clear dashboard"; });
    hub.registerHolder(
        BusinessDataHub::ReloadOrder::Units, units.get(), [&] { calls << "units"; },
        [&] { calls << "clear units"; });
    hub.registerHolder(BusinessDataHub::ReloadOrder::BusinessChangeOnly, session.get(),
                       [&] { calls << "session"; });

    hub.reloadAll();
    EXPECT_EQ(calls, (QStringList{"units", "dashboard"}));

    calls.clear();
    hub.announceBusinessChanged();
    EXPECT_EQ(calls, (QStringList{"clear units", "clear dashboard", "units", "dashboard", "session"}));

    calls.clear();
    units.reset();
    hub.reloadAll();
    EXPECT_EQ(calls, (QStringList{"dashboard"}));
}

/*
 * Checks that the route history grows by one entry for each real change of route and that a reset
 * cuts it to a single entry.
 */
#include "core/providers/navigation_provider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(NavigationProviderTest, NavigateAppendsOnlyRealChangesAndResetStartsAfresh) {
    NavigationProvider navigation;
    QSignalSpy changes(&navigation, &NavigationProvider::changed);
    EXPECT_EQ(navigation.currentRoute(), "/");
    EXPECT_EQ(navigation.history(), QStringList{"/"});

    navigation.navigateTo("/products");
    navigation.navigateTo("/products");
    navigation.navigateTo("/pos");
    // Going back to "/" is appended like any other move and does not shorten the history. Four
    // calls give three changes, since the second "/products" was already shown.
    navigation.navigateTo("/");
    EXPECT_EQ(navigation.currentRoute(), "/");
    EXPECT_EQ(navigation.history(), (QStringList{"/", "/products", "/pos", "/"}));
    EXPECT_EQ(changes.count(), 3);

    navigation.navigateTo("/");
    EXPECT_EQ(changes.count(), 3) << "the route already shown notifies nobody";

    navigation.resetTo("/");
    EXPECT_EQ(navigation.history(), QStringList{"/"});
    EXPECT_EQ(changes.count(), 4) << "a reset notifies even for the current route";

    navigation.resetTo("/login");
    EXPECT_EQ(navigation.currentRoute(), "/login");
    EXPECT_EQ(navigation.history(), QStringList{"/login"});
    EXPECT_EQ(changes.count(), 5);
}

/*
 * Checks a registry that makes QObject holders by type on their first look-up and destroys them
 * with itself. The holders append to a shared event list when they are made and disposed, so a
 * test can compare the order of construction and destruction with what it expects. SecondHolder
 * looks FirstHolder up from its own constructor, which nests one look-up inside another. The
 * registries live on the stack, so the end of a scope is what disposes their holders.
 */
#include "core/providers/state_holder_registry.h"

#include <gtest/gtest.h>

namespace {
QStringList g_events;

class FirstHolder : public QObject {
    Q_OBJECT
public:
    FirstHolder() { g_events << QStringLiteral("made first"); }
    ~FirstHolder() override { g_events << QStringLiteral("disposed first"); }
};

// Looks the first holder up while it is being made, as a holder that observes another does.
class SecondHolder : public QObject {
    Q_OBJECT
public:
    // Goes through current(), so a registry that has FirstHolder registered must be alive when
    // this runs. The initialiser finishes before the body, which is why "made first" comes before
    // "made second".
    SecondHolder() : first(StateHolderRegistry::current().get<FirstHolder>()) {
        g_events << QStringLiteral("made second");
    }
    ~SecondHolder() override { g_events << QStringLiteral("disposed second"); }
    FirstHolder& first;
};

class ThirdHolder : public QObject {
    Q_OBJECT
};

class StateHolderRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
};
} // namespace

TEST_F(StateHolderRegistryTest, MakesEachHolderOnItsFirstLookUpAndKeepsIt) {
    StateHolderRegistry registry;
    registry.add<FirstHolder>();
    registry.add<SecondHolder>();
    registry.add<ThirdHolder>();
    EXPECT_EQ(registry.registeredTypes(), (QList<QByteArray>{"FirstHolder", "SecondHolder", "ThirdHolder"}));
    EXPECT_TRUE(registry.madeTypes().isEmpty());
    // existing() only looks and must not make the holder; get() below is what makes it.
    EXPECT_EQ(registry.existing<FirstHolder>(), nullptr);

    SecondHolder& second = registry.get<SecondHolder>();
    EXPECT_EQ(&registry.get<SecondHolder>(), &second);
    EXPECT_EQ(&second.first, registry.existing<FirstHolder>());
    EXPECT_EQ(registry.existing<ThirdHolder>(), nullptr);
    // A holder made from another's constructor is complete first.
    EXPECT_EQ(registry.madeTypes(), (QList<QByteArray>{"FirstHolder", "SecondHolder"}));
    EXPECT_EQ(g_events, (QStringList{"made first", "made second"}));
}

TEST_F(StateHolderRegistryTest, DisposesTheMadeHoldersNewestFirstAndHandsCurrentBack) {
    StateHolderRegistry outer;
    {
        StateHolderRegistry inner;
        inner.add<FirstHolder>();
        inner.add<SecondHolder>();
        EXPECT_EQ(&StateHolderRegistry::current(), &inner);
        inner.get<SecondHolder>();
        // Drops the two "made" events, so the list holds only what the end of the inner scope
        // adds.
        g_events.clear();
    }
    EXPECT_EQ(g_events, (QStringList{"disposed second", "disposed first"}));
    EXPECT_EQ(&StateHolderRegistry::current(), &outer);
}

TEST_F(StateHolderRegistryTest, CustomFactoryIsUsed) {
    StateHolderRegistry registry;
    int calls = 0;
    // The factory stands in for plain construction. It counts its calls, and two look-ups must
    // leave the count at 1.
    registry.add<ThirdHolder>([&calls] {
        ++calls;
        auto* holder = new ThirdHolder;
        holder->setObjectName(QStringLiteral("custom"));
        return holder;
    });
    EXPECT_EQ(registry.get<ThirdHolder>().objectName(), QStringLiteral("custom"));
    registry.get<ThirdHolder>();
    EXPECT_EQ(calls, 1);
}

TEST_F(StateHolderRegistryTest, FindMakesARegisteredHolderAndAnswersNothingOtherwise) {
    EXPECT_EQ(StateHolderRegistry::find<FirstHolder>(), nullptr); // no registry alive
    StateHolderRegistry registry;
    registry.add<FirstHolder>();
    EXPECT_EQ(StateHolderRegistry::find<ThirdHolder>(), nullptr);
    FirstHolder* first = StateHolderRegistry::find<FirstHolder>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, registry.existing<FirstHolder>());
    EXPECT_EQ(StateHolderRegistry::find<FirstHolder>(), first);
}

TEST_F(StateHolderRegistryTest, LookingUpAnUnregisteredTypeIsAFault) {
    // The threadsafe style runs the dying statement in a freshly started copy of the test program,
    // not in a bare fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            StateHolderRegistry registry;
            registry.get<ThirdHolder>();
        },
        "never registered");
}

#include "state_holder_registry_test.moc"

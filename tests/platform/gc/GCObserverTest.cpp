/*
 * Checks that observers join their collector's list on construction and leave it on destruction,
 * whichever of the two dies first.
 */
#include "platform/gc/GCObserver.h"

#include <gtest/gtest.h>

#include "platform/gc/GC.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

using GCObserverTest = testing::CollectorFixture;

struct CountingObserver : GCObserver {
    using GCObserver::GCObserver;
    void presweep() override { ++calls; }
    int calls = 0;
};

int observerCount(GC& gc) {
    int count = 0;
    // Walks the list itself, so it sees exactly the observers that a notification would reach.
    gc.forEachObserver([&](GCObserver&) { ++count; });
    return count;
}

TEST_F(GCObserverTest, ObserversLinkForTheirLifetime) {
    CountingObserver first(&gc());
    {
        CountingObserver second(&gc());
        EXPECT_EQ(observerCount(gc()), 2);
        gc().forEachObserver([](GCObserver& observer) { observer.presweep(); });
        EXPECT_EQ(second.calls, 1);
    }
    EXPECT_EQ(observerCount(gc()), 1);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.gc(), &gc());
}

TEST_F(GCObserverTest, CollectorDestroyedFirstClearsItsObservers) {
    CountingObserver observer(&gc());
    destroyCollector();
    // With the pointer cleared, the observer's destructor, which runs after this, has no dead
    // collector to unlink from.
    EXPECT_EQ(observer.gc(), nullptr);
}

}  // namespace
}  // namespace pelgc

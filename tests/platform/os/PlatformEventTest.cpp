#include "platform/os/PlatformEvent.h"

#include "platform/os/Clocks.h"
#include "platform/os/ThreadPrimitives.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace platform {
namespace {

TEST(PlatformEventTest, ZeroTimeOutAnswersAtOnce) {
    PlatformEvent event;
    EXPECT_TRUE(event.wait(0));   // not signalled: timed out
    event.signal();
    EXPECT_FALSE(event.wait(0));  // signalled: consumed
    EXPECT_TRUE(event.wait(0));   // auto-reset
}

TEST(PlatformEventTest, TimeOutLeavesTheEventUnsignalled) {
    PlatformEvent event;
    uint64_t start = mediaMicros();
    EXPECT_TRUE(event.wait(40));
    EXPECT_GE(mediaMicros() - start, 39'000u);
}

TEST(PlatformEventTest, ResetClearsAPendingSignal) {
    int owner = 0;
    PlatformEvent event(&owner);
    EXPECT_EQ(event.owner(), &owner);
    event.signal();
    event.reset();
    EXPECT_TRUE(event.wait(0));
}

TEST(PlatformEventTest, SignalFromAnotherThreadReleasesAWait) {
    PlatformEvent event;
    std::thread signaller([&] {
        sleepMillis(20);
        event.signal();
    });
    EXPECT_FALSE(event.wait(PlatformEvent::kWaitForever));
    signaller.join();
}

TEST(PlatformEventTest, OneSignalReleasesOneWaiter) {
    PlatformEvent event;
    std::atomic<int> released{0};
    auto waiter = [&] {
        if (!event.wait(10'000)) released.fetch_add(1);
    };
    std::thread first(waiter);
    std::thread second(waiter);
    sleepMillis(20);
    event.signal();
    // The second signal comes only once the first is taken: two signals before any wait would leave the
    // event signalled once, and that is not what this test is about.
    for (int i = 0; i < 1000 && released.load() == 0; ++i) sleepMillis(10);
    sleepMillis(50);
    EXPECT_EQ(released.load(), 1);
    event.signal();
    first.join();
    second.join();
    EXPECT_EQ(released.load(), 2);
}

}  // namespace
}  // namespace platform

#include "platform/os/TimerThread.h"

#include "platform/os/ThreadPrimitives.h"

#include <gtest/gtest.h>

#include <atomic>

namespace platform {
namespace {

class CountingCallback : public TimerThreadCallback {
public:
    void timerTick() override { ticks.fetch_add(1); }
    std::atomic<int> ticks{0};
};

TEST(TimerThreadTest, MillisecondTimerTicksUntilStoppedAndStopJoins) {
    CountingCallback callback;
    TimerThreadRecord* timer = startTimerThread(1000, &callback);
    ASSERT_NE(timer, nullptr);
    sleepMillis(200);
    stopTimerThread(timer);
    int ticks = callback.ticks.load();
    // About 200; the bounds only catch a timer that does not tick or does not sleep.
    EXPECT_GT(ticks, 20);
    EXPECT_LT(ticks, 400);
    // The thread has ended: no tick arrives after stop returned.
    sleepMillis(20);
    EXPECT_EQ(callback.ticks.load(), ticks);
}

TEST(TimerThreadTest, ZeroIntervalEndsAtOnce) {
    CountingCallback callback;
    TimerThreadRecord* timer = startPeriodicTimer(0, &callback);
    ASSERT_NE(timer, nullptr);
    stopPeriodicTimer(timer);
    EXPECT_EQ(callback.ticks.load(), 0);
}

TEST(TimerThreadTest, IntervalsOfASecondOrMoreStillSleep) {
    CountingCallback callback;
    TimerThreadRecord* timer = startTimerThread(1'000'000, &callback);
    ASSERT_NE(timer, nullptr);
    sleepMillis(50);
    EXPECT_EQ(callback.ticks.load(), 0);
    stopTimerThread(timer);  // waits out the one sleep in progress
    EXPECT_EQ(callback.ticks.load(), 1);
}

TEST(TimerThreadTest, RecordKeepsTheLow32BitsOfTheInterval) {
    CountingCallback callback;
    TimerThreadRecord record;
    EXPECT_EQ(initTimerThreadRecord(&record, (uint64_t{1} << 32) + 500, &callback), &record);
    EXPECT_EQ(record.intervalMicros.load(), 500u);
    EXPECT_EQ(record.callback, &callback);
    EXPECT_FALSE(record.hasThread);
}

}  // namespace
}  // namespace platform

#include "platform/os/Clocks.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

struct TimerCase {
    uint64_t elapsedMicros;
    int32_t millis;
};

class TimerMillisTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerMillisTest, FoldsElapsedTimeIntoThe31BitRange) {
    EXPECT_EQ(timerMillisFromMicros(GetParam().elapsedMicros), GetParam().millis);
}

constexpr uint64_t kWrapMicros = (uint64_t{1} << 31) * 1000;  // 2^31 milliseconds

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerMillisTest,
    ::testing::Values(TimerCase{0, 0},                                       // right at the base
                      TimerCase{499, 0},                                     // rounds down
                      TimerCase{1500, 2},                                    // half rounds away from zero
                      TimerCase{kWrapMicros - 1000, 2147483647},      // the last value before the wrap
                      TimerCase{kWrapMicros - 400, 0},                // rounds up into the wrap: 0, not 2^31
                      TimerCase{kWrapMicros, 0},                      // wraps to 0 after 2^31 ms
                      TimerCase{kWrapMicros + 5000, 5},               // and counts on from there
                      TimerCase{kWrapMicros * 3 + 7000, 7}));         // after several wraps

TEST(ClocksTest, IntervalClockStartsNearZeroAndNeverGoesBackwards) {
    initTimerBase();
    int32_t first = getTimerMillis();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 10 * 60 * 1000);  // the base was set by this test process
    int32_t previous = first;
    for (int i = 0; i < 1000; ++i) {
        int32_t now = getTimerMillis();
        EXPECT_GE(now, previous);
        previous = now;
    }
}

TEST(ClocksTest, TickCounterIsMonotonicNanoseconds) {
    EXPECT_EQ(tickFrequency(), 1'000'000'000u);
    uint64_t before = machAbsoluteTime();
    spinWaitTicks(2'000'000);  // 2 ms
    uint64_t after = machAbsoluteTime();
    EXPECT_GE(after - before, 2'000'000u);
    EXPECT_GE(mediaMicros(), before / 1000);
}

TEST(ClocksTest, WallClockReadingsAgree) {
    double wall = wallClockMillis();
    uint64_t epoch = epochMillis();
    double date = dateNowMillis();
    EXPECT_GT(wall, 1.6e12);  // after 2020
    EXPECT_NEAR(static_cast<double>(epoch), wall, 1000);
    EXPECT_NEAR(date, wall, 1000);
    EXPECT_EQ(date, static_cast<double>(static_cast<uint64_t>(date)));  // no fraction
    EXPECT_GE(currentDateMillis(), date);
}

TEST(ClocksTest, SixtiethsFollowTheTickCounter) {
    uint64_t ticks = machAbsoluteTime();
    uint32_t sixtieths = sixtiethsSinceBoot();
    EXPECT_NEAR(static_cast<double>(sixtieths), static_cast<double>(ticks) * 60 / 1e9, 2);
}

}  // namespace
}  // namespace platform

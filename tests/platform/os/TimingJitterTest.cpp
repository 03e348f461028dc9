/*
 * Checks how TimingJitter cuts a delay into a random part before and a part after, whose sum must
 * stay the whole delay in clock ticks. Ticks are microseconds times ticks per second over a
 * million: 1 us at 24 MHz gives 24.
 */
#include "platform/os/TimingJitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(TimingJitterTest, OneMicrosecondAt24MHzSplits24Ticks) {
    for (uint32_t seed : {1u, 42u, 123456789u, 2147483646u}) {
        TimingJitter jitter(seed);
        for (int i = 0; i < 100; ++i) {
            TimingJitter::Split split = jitter.split(1, 24'000'000);
            EXPECT_LT(split.before, 24u);
            EXPECT_EQ(split.before + split.after, 24u);
        }
    }
}

TEST(TimingJitterTest, EverySplitPointIsReached) {
    TimingJitter jitter(7);
    std::vector<int> hits(24, 0);
    // The before part indexes hits, so it must stay below 24. The 4800 draws over 24 points
    // average 200, and the fixed seed makes the counts repeat.
    for (int i = 0; i < 24 * 200; ++i) ++hits[jitter.split(1, 24'000'000).before];
    for (int count : hits) EXPECT_GT(count, 100);  // about 200 each
}

TEST(TimingJitterTest, EmptyAndHugeDelays) {
    TimingJitter jitter(3);
    TimingJitter::Split empty = jitter.split(0, 1'000'000'000);
    EXPECT_EQ(empty.before, 0u);
    EXPECT_EQ(empty.after, 0u);
    // Below one tick of a slow clock.
    TimingJitter::Split belowOneTick = jitter.split(1, 1000);
    EXPECT_EQ(belowOneTick.before + belowOneTick.after, 0u);
    // More ticks than the generator can split are limited to its range.
    TimingJitter::Split huge = jitter.split(0xFFFFFFFF, 1'000'000'000);
    // Widened first, since the sum of two 32-bit parts could wrap.
    EXPECT_EQ(uint64_t{huge.before} + huge.after, uint64_t{TimingJitter::kModulus - 1});
}

TEST(TimingJitterTest, ProcessSplitUsesTheTickCounter) {
    uint32_t before = 0;
    uint32_t after = 0;
    randomDelaySplit(1000, before, after);  // 1 ms of nanosecond ticks
    EXPECT_EQ(before + after, 1'000'000u);
}

}  // namespace
}  // namespace platform

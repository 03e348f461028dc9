#include "services/misc/SamplerIntervalStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace lumio {
namespace {

// Each interval lands in its own counter below the histogram's size and in the last one from there.
TEST(SamplerIntervalStatsTest, HistogramCounterOfEachInterval) {
    struct Case {
        uint64_t interval;
        uint32_t counter;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {1000, 1000}, {4998, 4998}, {4999, 4999}, {5000, 4999}, {70000, 4999}};
    for (const Case& c : cases) {
        SamplerIntervalStats stats;
        stats.reset(250000);
        // The first tick measures from the reset's time.
        EXPECT_EQ(stats.recordTick(250000 + c.interval), c.interval);
        EXPECT_EQ(stats.histogramCount(c.counter), 1u) << "interval " << c.interval;
        EXPECT_EQ(stats.minInterval(), c.interval);
        EXPECT_EQ(stats.maxInterval(), c.interval);
    }
}

// The median from the histogram equals the lower median of the intervals sorted (longer intervals
// than the histogram holds count as its last counter).
TEST(SamplerIntervalStatsTest, MedianMatchesSortedIntervals) {
    std::mt19937 random(52);
    const uint32_t counts[] = {1, 2, 7, 1000, 12345};
    for (uint32_t count : counts) {
        std::uniform_int_distribution<uint64_t> spread(count % 2 == 0 ? 900 : 0, 8000);
        SamplerIntervalStats stats;
        uint64_t now = 1000000;
        stats.reset(now);
        std::vector<uint64_t> intervals;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t interval = spread(random);
            now += interval;
            stats.recordTick(now);
            intervals.push_back(std::min<uint64_t>(interval, SamplerIntervalStats::kHistogramSize - 1));
        }
        std::sort(intervals.begin(), intervals.end());
        EXPECT_EQ(stats.medianInterval(), intervals[(intervals.size() - 1) / 2]) << count << " ticks";
        EXPECT_EQ(stats.tickCount(), count);
    }
    EXPECT_EQ(SamplerIntervalStats().medianInterval(), 0u);
}

// The ring wraps on the 10000th tick, whose time replaces the reset's in slot 0; the recent times
// come out earliest first, across the wrap too.
TEST(SamplerIntervalStatsTest, RingWrapsAndCopiesAcrossTheWrap) {
    SamplerIntervalStats stats;
    stats.reset(7);
    for (uint64_t tick = 1; tick < SamplerIntervalStats::kRingSize; ++tick) stats.recordTick(7 + tick * 10);
    EXPECT_EQ(stats.ringPosition(), SamplerIntervalStats::kRingSize);
    EXPECT_EQ(stats.ringTime(0), 7u);
    stats.recordTick(7 + 10000 * 10);
    EXPECT_EQ(stats.ringPosition(), 1u);
    EXPECT_EQ(stats.ringTime(0), 7u + 100000u);
    stats.recordTick(7 + 10001 * 10);
    stats.recordTick(7 + 10002 * 10);

    struct Case {
        uint32_t count;
        uint64_t firstTick;
    };
    // Asking for more than the ring holds gives the whole ring.
    const Case cases[] = {{1, 10002}, {3, 10000}, {5, 9998}, {10000, 10003 - 10000}, {20000, 10003 - 10000}};
    for (const Case& c : cases) {
        const uint32_t copied = std::min(c.count, SamplerIntervalStats::kRingSize);
        std::vector<uint64_t> times(copied);
        stats.copyRecentTimes(c.count, times.data());
        for (uint32_t i = 0; i < copied; ++i) {
            ASSERT_EQ(times[i], 7 + (c.firstTick + i) * 10) << "count " << c.count << " index " << i;
        }
    }
    EXPECT_EQ(stats.minInterval(), 10u);
    EXPECT_EQ(stats.maxInterval(), 10u);
}

}  // namespace
}  // namespace lumio

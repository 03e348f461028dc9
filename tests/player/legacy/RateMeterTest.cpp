#include "base/numeric/RateMeter.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

TEST(RateMeter, TheFirstEventHasNoInterval) {
    RateMeter meter;
    meter.recordAt(1000, 1, 15);
    EXPECT_EQ(meter.entryCount(), 0);
    meter.recordAt(1100, 1, 15);
    EXPECT_EQ(meter.entryCount(), 1);
    meter.clear();
    meter.recordAt(1200, 1, 15);
    EXPECT_EQ(meter.entryCount(), 0);
}

TEST(RateMeter, TakesFramesAtTheTargetRate) {
    struct Case {
        int32_t after;  // ms since the last taken frame, no history before it
        bool taken;
    };
    for (const Case c : {Case{10, false}, Case{66, false}, Case{67, true}, Case{500, true}}) {
        RateMeter meter;
        ASSERT_TRUE(meter.shouldTakeAt(5000, nullptr, 15));
        int32_t time = -1;
        EXPECT_EQ(meter.shouldTakeAt(5000 + c.after, &time, 15), c.taken) << c.after;
        EXPECT_EQ(time, c.taken ? 5000 + c.after : -1) << c.after;
        EXPECT_EQ(meter.entryCount(), c.taken ? 1 : 0) << c.after;
    }
    // Late frames make up for an early one: intervals of 100 and 100, then 10 ms, average 70.
    RateMeter meter;
    for (const int32_t now : {1000, 1100, 1200}) ASSERT_TRUE(meter.shouldTakeAt(now, nullptr, 15));
    EXPECT_TRUE(meter.shouldTakeAt(1210, nullptr, 15));
    EXPECT_FALSE(meter.shouldTakeAt(1215, nullptr, 15));
}

TEST(RateMeter, RatesCountValuedEntriesOverAllTime) {
    RateMeter meter;
    meter.recordAt(100, 0, 100);
    // Ten intervals of 100 ms; five count with 1000 bytes each.
    for (int32_t i = 1; i <= 10; ++i) meter.recordAt(100 + 100 * i, i % 2 == 0 ? 1000 : 0, 100);
    double events = 0;
    double values = 0;
    EXPECT_DOUBLE_EQ(meter.rates(&events, &values), 5000);
    EXPECT_DOUBLE_EQ(events, 5);
    EXPECT_DOUBLE_EQ(values, 5000);
    // Only time so far: the sum of the intervals.
    RateMeter idle;
    idle.recordAt(100, 0, 5);
    idle.recordAt(350, 0, 5);
    EXPECT_DOUBLE_EQ(idle.rates(&events, nullptr), 250);
    EXPECT_DOUBLE_EQ(events, 0);
    // Counted events without time between them measure no rate rather than an infinite one.
    RateMeter burst;
    for (int i = 0; i < 3; ++i) burst.recordAt(700, 10, 5);
    EXPECT_DOUBLE_EQ(burst.rates(&events, &values), 0);
    EXPECT_DOUBLE_EQ(events, 0);
    EXPECT_DOUBLE_EQ(values, 0);
}

TEST(RateMeter, KeepsAboutRateEntriesWithACountedOne) {
    RateMeter meter;
    meter.recordAt(10, 1, 3);
    for (int32_t now = 20; now <= 100; now += 10) meter.recordAt(now, 1, 3);
    EXPECT_EQ(meter.entryCount(), 3);
    // Uncounted events keep older entries until a counted one is among the newest.
    for (int32_t now = 110; now <= 150; now += 10) meter.recordAt(now, 0, 3);
    EXPECT_EQ(meter.entryCount(), 6);
}

TEST(RateMeter, FitsAnAspect) {
    struct Case {
        int32_t width, height, targetWidth, targetHeight;
        FittedAspect fitted;
    };
    const Case cases[] = {
        {640, 480, 16, 9, {640, 360}},
        {640, 480, 1, 1, {480, 480}},
        {640, 480, 4, 3, {640, 480}},
        {480, 640, 3, 4, {480, 640}},
        {1280, 720, 4, 3, {960, 720}},
        {640, 0, 4, 3, {640, 0}},
        {640, 480, 4, 0, {640, 480}},
    };
    for (const Case& c : cases) {
        const FittedAspect fitted = fitAspect(c.width, c.height, c.targetWidth, c.targetHeight);
        EXPECT_EQ(fitted.width, c.fitted.width) << c.width << "x" << c.height << " to " << c.targetWidth << ":" << c.targetHeight;
        EXPECT_EQ(fitted.height, c.fitted.height) << c.width << "x" << c.height << " to " << c.targetWidth << ":" << c.targetHeight;
    }
}

}  // namespace
}  // namespace lumio

#include "platform/host/RunLoop.h"

#include "platform/os/ClockSource.h"
#include "platform/os/Clocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace host {
namespace {

constexpr uint64_t kSecond = 1'000'000'000;

class RunLoopTest : public ::testing::TestWithParam<uint32_t> {};

// Frame k is drawn at exactly k/fps after the start, as every engine clock reads it.
TEST_P(RunLoopTest, FramesTickAtFrameOverFps) {
    const uint32_t fps = GetParam();
    VirtualClock clock(fps);
    platform::initTimerBase();  // an origin on the system's clock, replaced by the installed one
    InstalledClock installed(clock);
    platform::initTimerBase();  // kept: the origin is the installed clock's start
    RunLoop loop(clock);
    std::vector<uint64_t> monotonic;
    std::vector<double> wall;
    std::vector<int32_t> timer;
    loop.run(fps * 2 + 1, [&](uint64_t) {
        monotonic.push_back(platform::machAbsoluteTime());
        wall.push_back(platform::wallClockMillis());
        timer.push_back(platform::getTimerMillis());
    });
    ASSERT_EQ(monotonic.size(), fps * 2 + 1);
    EXPECT_EQ(monotonic[0], VirtualClock::kStartMonotonicNanos);
    EXPECT_DOUBLE_EQ(wall[0], VirtualClock::kStartWallClockNanos / 1e6);
    for (uint64_t k = 0; k < monotonic.size(); ++k) {
        EXPECT_EQ(monotonic[k] - monotonic[0], k * kSecond / fps) << "frame " << k;
        EXPECT_EQ(timer[k], static_cast<int32_t>(std::lround(k * 1000.0 / fps))) << "frame " << k;
    }
    EXPECT_EQ(monotonic[fps] - monotonic[0], kSecond);
    EXPECT_EQ(monotonic[2 * fps] - monotonic[0], 2 * kSecond);
}

// Timers due by a frame's tick fire before it, earliest first and ties in scheduling order, each seeing
// its own due time; a repeating timer fires once per interval.
TEST_P(RunLoopTest, DueTimersFireBeforeTheFrameInTimeOrder) {
    const uint32_t fps = GetParam();
    VirtualClock clock(fps);
    RunLoop loop(clock);
    std::vector<std::string> log;
    const uint64_t frame = kSecond / fps;
    auto record = [&](std::string name) {
        return [&log, &clock, name] { log.push_back(name + "@" + std::to_string(clock.elapsedNanos())); };
    };
    loop.scheduleTimer(frame + 2, 0, record("late"));
    loop.scheduleTimer(frame / 2, 0, record("first"));
    loop.scheduleTimer(frame + 2, 0, record("tie"));
    const auto cancelled = loop.scheduleTimer(frame / 3, 0, record("cancelled"));
    loop.scheduleTimer(frame / 2, frame / 2, record("repeat"));
    loop.cancelTimer(cancelled);
    loop.run(3, [&](uint64_t k) { log.push_back("frame" + std::to_string(k) + "@" + std::to_string(clock.elapsedNanos())); });
    const std::string half = std::to_string(frame / 2);
    const std::vector<std::string> expected{
        "frame0@0",
        "first@" + half,
        "repeat@" + half,
        "repeat@" + std::to_string(frame / 2 * 2),
        "frame1@" + std::to_string(clock.tickOffsetNanos(1)),
        "late@" + std::to_string(frame + 2),
        "tie@" + std::to_string(frame + 2),
        "repeat@" + std::to_string(frame / 2 * 3),
        "repeat@" + std::to_string(frame / 2 * 4),
        "frame2@" + std::to_string(clock.tickOffsetNanos(2)),
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(loop.pendingTimers(), 1u);  // the repeating one
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RunLoopTest, ::testing::Values(24u, 30u, 60u));

TEST(RunLoopPostTest, WorkFromOtherThreadsRunsOnTheLoopBeforeTheNextFrame) {
    VirtualClock clock(30);
    RunLoop loop(clock);
    std::vector<int> order;
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) loop.post([&order, i] { order.push_back(i); });
    });
    other.join();
    size_t seenAtFrame = 0;
    loop.runFrame(0, [&](uint64_t) { seenAtFrame = order.size(); });
    EXPECT_EQ(seenAtFrame, 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(RunLoopPostTest, StopEndsTheRunBeforeTheNextFrame) {
    VirtualClock clock(60);
    RunLoop loop(clock);
    uint64_t drawn = 0;
    loop.scheduleTimer(clock.tickOffsetNanos(5) + 1, 0, [&] { loop.stop(); });
    loop.run(std::nullopt, [&](uint64_t) { ++drawn; });
    EXPECT_EQ(drawn, 6u);  // frames 0 to 5; the timer due just after frame 5 stops the run
}

// The real clock keeps measuring real time while the virtual one stands still.
TEST(RunLoopPostTest, RealClockIgnoresTheVirtualClock) {
    VirtualClock clock(30);
    InstalledClock installed(clock);
    const uint64_t before = platform::realMonotonicMicros();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(platform::realMonotonicMicros() - before, 5000u);
    EXPECT_EQ(platform::machAbsoluteTime(), VirtualClock::kStartMonotonicNanos);
}

}  // namespace
}  // namespace host

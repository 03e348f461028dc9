#include "player/core/IntervalMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "player/core/ClockTime.h"
#include "player/core/CorePlayer.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// A timer that notes each firing (its id, given by the test, and the clock reading) and its
// destruction, and runs an optional action when it fires.
class RecordingTimer final : public IntervalTimer {
public:
    struct Log {
        std::vector<int32_t> ids;
        std::vector<int32_t> times;
        std::vector<int32_t> destroyed;
        std::vector<int32_t> ownerRemovals;
    };

    RecordingTimer(CorePlayer& player, double interval, Log& log, bool repeat = true, const void* owner = nullptr)
        : IntervalTimer(player, repeat, owner, nullptr, interval), log_(log) {}
    ~RecordingTimer() override { log_.destroyed.push_back(id); }

    void fire() override {
        log_.ids.push_back(id);
        log_.times.push_back(clockDifference(player().getTime(), VirtualClock::kStart));
        if (!repeats()) remove();
        if (onFire) onFire();
    }
    void ownerRemoved() override { log_.ownerRemovals.push_back(id); }

    int32_t id = 0;
    std::function<void()> onFire;

private:
    Log& log_;
};

class IntervalMgrTest : public PlayerFixture {
protected:
    // A player at the frame rate whose LimitFramerate copy is as given.
    TestPlayer& player(double frameRate, bool limitFramerate = true) {
        TestPlayer& made = startedPlayer(frameRate, &content_);
        made.limitFramerate = limitFramerate;
        return made;
    }
    // Registers a timer and notes its id in it.
    RecordingTimer& add(CorePlayer& on, double interval, bool repeat = true, const void* owner = nullptr) {
        auto timer = std::make_unique<RecordingTimer>(on, interval, log_, repeat, owner);
        RecordingTimer& made = *timer;
        const IntervalMgr::Registration registration = on.intervals().addTimer(std::move(timer));
        EXPECT_TRUE(registration.added);
        made.id = static_cast<int32_t>(registration.id);
        return made;
    }
    // Moves the clock by step and runs a frame run, count times.
    void runFrames(CorePlayer& on, int32_t step, int count) {
        for (int i = 0; i < count; ++i) {
            clock_.advance(step);
            on.intervals().runFrame();
        }
    }
    void runBetweenFrames(CorePlayer& on, int32_t step, int count) {
        for (int i = 0; i < count; ++i) {
            clock_.advance(step);
            on.intervals().runFastTimers();
        }
    }

    TestContent* content_ = nullptr;
    RecordingTimer::Log log_;
};

std::string patternText(const IntervalTimer& timer) {
    std::string text;
    for (const uint8_t tick : timer.firingPattern()) text += tick != 0 ? '1' : '0';
    return text;
}

struct PatternCase {
    const char* name;
    double interval;
    bool limitFramerate;
    const char* pattern;
};

class IntervalPatternTest : public IntervalMgrTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(IntervalPatternTest, MarksTheTicksInWhichAPeriodEnds) {
    const PatternCase& c = GetParam();
    TestPlayer& on = player(30, c.limitFramerate);
    RecordingTimer& timer = add(on, c.interval);
    EXPECT_EQ(patternText(timer), c.pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalPatternTest,
    ::testing::Values(
        // 25 ms over 16.67 ms ticks: the period ends in the second and third of every three ticks.
        PatternCase{"TwentyFive", 25, true, "01101101101101101101101101101101"},
        // 1 ms is raised to one tick: every tick holds a firing.
        PatternCase{"OneMsRaisedToATick", 1, true, "11111111111111111111111111111111"},
        PatternCase{"Fifty", 50, true, "00100100100100100100100100100100"},
        PatternCase{"Hundred", 100, true, "00000100000100000100000100000100"},
        // Without the limit a 0 ms period ends in every tick.
        PatternCase{"ZeroWithoutLimit", 0, false, "11111111111111111111111111111111"}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return info.param.name; });

TEST_F(IntervalMgrTest, EffectiveIntervalAndFastTimersFollowTheLimitAndTheFrameRate) {
    TestPlayer& limited = player(30);
    const RecordingTimer& oneMs = add(limited, 1);
    const RecordingTimer& twentyFive = add(limited, 25);
    const RecordingTimer& slow = add(limited, 50);
    EXPECT_DOUBLE_EQ(oneMs.effectiveInterval(), 1000.0 / 60.0);
    EXPECT_TRUE(twentyFive.isFast());
    EXPECT_FALSE(slow.isFast());
    EXPECT_EQ(limited.intervals().fastCount(), 2);

    TestPlayer& unlimited = player(30, false);
    const RecordingTimer& raw = add(unlimited, 1);
    EXPECT_DOUBLE_EQ(raw.effectiveInterval(), 1.0);
}

TEST_F(IntervalMgrTest, WithoutTheLimitAFiveMsTimerFiresEveryFiveMsBetweenFrames) {
    TestPlayer& on = player(10, false);
    add(on, 5);
    runBetweenFrames(on, 1, 30);
    EXPECT_EQ(log_.times, (std::vector<int32_t>{5, 10, 15, 20, 25, 30}));
}

TEST_F(IntervalMgrTest, WithTheLimitAOneMsTimerFiresAtMostOncePerTick) {
    TestPlayer& on = player(10);
    add(on, 1);
    runBetweenFrames(on, 1, 200);
    ASSERT_GE(log_.times.size(), 11u);
    EXPECT_LE(log_.times.size(), 12u);
    // One firing per 60 Hz tick, on the whole milliseconds of the grid.
    for (size_t i = 1; i < log_.times.size(); ++i) {
        const int32_t gap = log_.times[i] - log_.times[i - 1];
        EXPECT_TRUE(gap == 16 || gap == 17) << "firing " << i << " after " << gap << " ms";
    }
}

TEST_F(IntervalMgrTest, TheBetweenFrameRunServesOnlyTimersAtLeastAsFastAsFrames) {
    TestPlayer& on = player(20);  // 50 ms frames
    add(on, 100);
    add(on, 50);
    // Without a fast timer the run between frames does not walk the table at all.
    runBetweenFrames(on, 10, 10);
    EXPECT_TRUE(log_.ids.empty());
    add(on, 30);
    runBetweenFrames(on, 10, 10);
    // The timer at the frame interval fires between frames too, catching up the period it missed while
    // nothing walked (at 110 and 120, then 150 and 200); the 100 ms one waits for a frame run.
    EXPECT_EQ(std::count(log_.ids.begin(), log_.ids.end(), 1), 0);
    EXPECT_EQ(std::count(log_.ids.begin(), log_.ids.end(), 2), 4);
    EXPECT_GE(std::count(log_.ids.begin(), log_.ids.end(), 3), 3);
    on.intervals().runFrame();
    EXPECT_EQ(log_.ids.back(), 1);
}

TEST_F(IntervalMgrTest, AStalledTimerFiresOnceAndKeepsItsPhase) {
    TestPlayer& on = player(10);  // 100 ms frames: a 100 ms timer fires at frames only
    add(on, 100);
    runFrames(on, 100, 2);
    // Ten intervals pass without a run: one firing, not ten.
    runFrames(on, 1030, 1);
    EXPECT_EQ(log_.times, (std::vector<int32_t>{100, 200, 1230}));
    // The phase stays on the hundreds: the period runs on from the next phase point, 1300.
    runFrames(on, 10, 30);
    EXPECT_EQ(log_.times, (std::vector<int32_t>{100, 200, 1230, 1400, 1500}));
}

TEST_F(IntervalMgrTest, ARunVisitsTimersByBucketAndEachBucketNewestFirst) {
    TestPlayer& on = player(10);
    for (int i = 0; i < 128; ++i) add(on, 50);
    runFrames(on, 60, 1);
    ASSERT_EQ(log_.ids.size(), 128u);
    // Bucket 0 holds 127; bucket 1 holds 1 and 128, the newer first; then 2 to 126.
    EXPECT_EQ(log_.ids[0], 127);
    EXPECT_EQ(log_.ids[1], 128);
    EXPECT_EQ(log_.ids[2], 1);
    EXPECT_EQ(log_.ids[3], 2);
    EXPECT_EQ(log_.ids.back(), 126);
}

TEST_F(IntervalMgrTest, IdsGrowAndAreNeverReused) {
    TestPlayer& on = player(10);
    const RecordingTimer& first = add(on, 50);
    EXPECT_EQ(first.id, 1);
    EXPECT_TRUE(on.intervals().markRemoved(1));
    runFrames(on, 10, 1);
    EXPECT_EQ(log_.destroyed, (std::vector<int32_t>{1}));
    EXPECT_EQ(add(on, 50).id, 2);
    EXPECT_EQ(on.intervals().nextId(), 3);
}

TEST_F(IntervalMgrTest, ClearingWhileFiringStopsAtOnceAndTheFrameSweepDestroys) {
    TestPlayer& on = player(10);
    RecordingTimer& self = add(on, 50);
    RecordingTimer& other = add(on, 50);
    self.onFire = [&] {
        // The timer clears itself and the one after it: neither fires again, and both stay linked (but
        // dead to liveTimer) until the run's sweep.
        EXPECT_TRUE(on.intervals().markRemoved(1));
        EXPECT_TRUE(on.intervals().markRemoved(2));
        EXPECT_FALSE(on.intervals().markRemoved(2));
        EXPECT_EQ(on.intervals().liveTimer(1), nullptr);
        EXPECT_TRUE(log_.destroyed.empty());
    };
    (void)other;
    runFrames(on, 60, 1);
    EXPECT_EQ(log_.ids, (std::vector<int32_t>{1}));
    EXPECT_EQ(log_.destroyed, (std::vector<int32_t>{1, 2}));
}

TEST_F(IntervalMgrTest, TheBetweenFrameRunNeverSweeps) {
    TestPlayer& on = player(10);
    RecordingTimer& fast = add(on, 20);
    fast.onFire = [&] { fast.remove(); };
    runBetweenFrames(on, 5, 10);
    EXPECT_EQ(log_.ids.size(), 1u);
    EXPECT_TRUE(log_.destroyed.empty());
    EXPECT_EQ(on.intervals().activeCount(), 0u);
    on.intervals().runFrame();
    EXPECT_EQ(log_.destroyed.size(), 1u);
    EXPECT_EQ(on.intervals().fastCount(), 0);
}

TEST_F(IntervalMgrTest, OneShotTimersFireOnce) {
    TestPlayer& on = player(10);
    add(on, 50, false);
    runFrames(on, 60, 5);
    EXPECT_EQ(log_.times, (std::vector<int32_t>{60}));
    EXPECT_EQ(log_.destroyed.size(), 1u);
}

struct RegistrationCase {
    const char* name;
    int32_t contentVersion;
    double interval;
    bool addedInLaterBucket;
    bool firesInTheSameRun;
};

class IntervalRegistrationTest : public IntervalMgrTest, public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(IntervalRegistrationTest, ATimerMadeDuringARunWaitsUnlessOldContentMadeItWithZeroMs) {
    const RegistrationCase& c = GetParam();
    TestPlayer& on = player(10, false);
    content_->version = c.contentVersion;
    // Timer 1 makes timer 2 (bucket 2, later in the walk) or, after 126 idle timers, timer 128 (bucket
    // 1, its maker's, where the walk has passed the head), on its first firing.
    RecordingTimer& maker = add(on, 50);
    if (!c.addedInLaterBucket) {
        for (int i = 0; i < 126; ++i) add(on, 1e9);
    }
    bool made = false;
    maker.onFire = [&] {
        if (std::exchange(made, true)) return;
        add(on, c.interval);
    };
    runFrames(on, 60, 1);
    const int32_t madeId = c.addedInLaterBucket ? 2 : 128;
    const bool fired = std::find(log_.ids.begin(), log_.ids.end(), madeId) != log_.ids.end();
    EXPECT_EQ(fired, c.firesInTheSameRun);
    // The next run serves it whatever the version.
    runFrames(on, 60, 1);
    EXPECT_NE(std::find(log_.ids.begin(), log_.ids.end(), madeId), log_.ids.end());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalRegistrationTest,
    ::testing::Values(RegistrationCase{"Version13ZeroMsWaits", 13, 0, true, false},
                      RegistrationCase{"Version12ZeroMsFiresInALaterBucket", 12, 0, true, true},
                      RegistrationCase{"Version12ZeroMsInAPassedBucketWaits", 12, 0, false, false},
                      RegistrationCase{"Version12NonZeroWaits", 12, -1, true, false}),
    [](const ::testing::TestParamInfo<RegistrationCase>& info) { return info.param.name; });

TEST_F(IntervalMgrTest, AnOwnerUnloadedDuringARunStopsItsTimersAtOnceAndTheRunDestroysThem) {
    TestPlayer& on = player(10);
    const int movie = 0;
    const int otherMovie = 0;
    RecordingTimer& unloader = add(on, 50);
    add(on, 50, true, &movie);
    add(on, 50, true, &otherMovie);
    unloader.onFire = [&] {
        on.intervals().removeOwnedBy(&movie);
        EXPECT_TRUE(log_.destroyed.empty());
    };
    runFrames(on, 60, 1);
    EXPECT_EQ(log_.ids, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(log_.ownerRemovals, (std::vector<int32_t>{2}));
    EXPECT_EQ(log_.destroyed, (std::vector<int32_t>{2}));
    // Outside a run the owner's timers go at once.
    on.intervals().removeOwnedBy(&otherMovie);
    EXPECT_EQ(log_.ownerRemovals, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(log_.destroyed, (std::vector<int32_t>{2, 3}));
}

TEST_F(IntervalMgrTest, RunsDoNotNestAndAQuitWaitsForTheRunToEnd) {
    TestPlayer& on = player(10);
    RecordingTimer& timer = add(on, 50);
    timer.onFire = [&] {
        on.intervals().runFrame();
        on.intervals().runFastTimers();
        on.requestShutdown();
        EXPECT_FALSE(on.checkQuit());
    };
    runFrames(on, 60, 1);
    EXPECT_EQ(log_.ids.size(), 1u);
    EXPECT_EQ(on.record.commands, (std::vector<std::string>{"QSCommand:quit"}));
}

struct ClockCase {
    const char* name;
    double interval;
    int32_t start;  // the clock when the timer is added
    int32_t step;   // the clock's step between frame runs
    int runs;
    std::vector<int32_t> expected;  // offsets from start at which it fired
};

class IntervalClockTest : public IntervalMgrTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(IntervalClockTest, FramesFireTimersOnTheWidenedClock) {
    const ClockCase& c = GetParam();
    TestPlayer& on = player(60);  // every timer here is slower than frames: due times are plain periods
    clock_.set(c.start);
    on.intervals().runFrame();
    RecordingTimer& timer = add(on, c.interval);
    std::vector<int32_t> fired;
    timer.onFire = [&] { fired.push_back(clockDifference(clock_.now(), c.start)); };
    runFrames(on, c.step, c.runs);
    EXPECT_EQ(fired, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalClockTest,
    ::testing::Values(
        // 100 ms on 40 ms runs: due at 100, 200, 300; each firing in the first run at or after it.
        ClockCase{"KeepsItsRhythm", 100, 0, 40, 8, {120, 200, 320}},
        // The clock wraps from INT32_MAX to INT32_MIN between runs: the timer still keeps its time.
        ClockCase{"ClockWrap", 100, INT32_MAX - 60, 50, 4, {100, 200}},
        // A delay past the 32-bit range never wraps round to an early firing.
        ClockCase{"DelayBeyond32Bits", 4294967296.0 + 100, 0, 1 << 30, 4, {}}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

TEST_F(IntervalMgrTest, TheFrameLoopRunsFastTimersBetweenFramesAndTheRestAtFrames) {
    TestPlayer& on = player(10);  // 100 ms frames
    std::vector<int32_t> frameTimes;
    content_->onAdvance = [&] { frameTimes.push_back(clockDifference(clock_.now(), VirtualClock::kStart)); };
    RecordingTimer& slow = add(on, 150);
    RecordingTimer& fast = add(on, 50);
    (void)slow;
    (void)fast;
    tickFor(on, 401, 1);
    std::vector<int32_t> slowTimes;
    std::vector<int32_t> fastTimes;
    for (size_t i = 0; i < log_.ids.size(); ++i) (log_.ids[i] == 1 ? slowTimes : fastTimes).push_back(log_.times[i]);
    // The 150 ms timer fires only in frame ticks; the 50 ms one between them too, on the 60 Hz grid.
    for (const int32_t time : slowTimes) {
        EXPECT_NE(std::find(frameTimes.begin(), frameTimes.end(), time), frameTimes.end()) << time;
    }
    EXPECT_EQ(slowTimes.size(), 2u);
    EXPECT_GE(fastTimes.size(), 7u);
    EXPECT_LE(fastTimes.size(), 8u);
}

TEST_F(IntervalMgrTest, EveryFrameRunsItsTimersThoughAFastCallbackCrossesTheFrameTime) {
    TestPlayer& on = player(10);  // 100 ms frames
    int32_t frames = 0;
    content_->onAdvance = [&] { ++frames; };
    RecordingTimer& slow = add(on, 200);
    // The fast timer's callback takes longer than its interval, so it often ends past the frame time.
    RecordingTimer& fast = add(on, 20);
    fast.onFire = [&] { clock_.advance(25); };
    (void)slow;
    tickFor(on, 2000, 1);
    const auto slowFirings = std::count(log_.ids.begin(), log_.ids.end(), 1);
    EXPECT_GE(frames, 10);
    // A frame never runs without the per-frame run: the 200 ms timer fires about every other frame.
    EXPECT_GE(slowFirings, 7);
}

TEST_F(IntervalMgrTest, ClearDropsEveryTimerOrDefersToTheRunningSweep) {
    TestPlayer& on = player(10);
    RecordingTimer& clearer = add(on, 50);
    add(on, 50);
    clearer.onFire = [&] {
        on.intervals().clear();
        EXPECT_TRUE(log_.destroyed.empty());
    };
    runFrames(on, 60, 1);
    EXPECT_EQ(log_.ids, (std::vector<int32_t>{1}));
    EXPECT_EQ(log_.destroyed.size(), 2u);
    add(on, 50);
    on.intervals().clear();
    EXPECT_EQ(log_.destroyed.size(), 3u);
    EXPECT_EQ(on.intervals().fastCount(), 0);
}

}  // namespace
}  // namespace lumio::testing

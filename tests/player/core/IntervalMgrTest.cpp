#include "player/core/IntervalMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lumio {
namespace {

// A timer that records the clock reading of each firing and runs an optional action then.
class RecordingIntervalTimer final : public IntervalTimer {
public:
    RecordingIntervalTimer(double intervalMs, const int32_t& clock, std::vector<int32_t>& firings)
        : IntervalTimer(IntervalTimerKind::kScriptTimer, intervalMs), clock_(clock), firings_(firings) {}
    void fire() override {
        firings_.push_back(clock_);
        if (onFire) onFire();
    }
    std::function<void()> onFire;

private:
    const int32_t& clock_;
    std::vector<int32_t>& firings_;
};

struct IntervalPassCase {
    const char* name;
    double intervalMs;
    int32_t start;       // the clock when the timer is added
    int32_t step;        // the clock's step between passes
    int passes;
    std::vector<int32_t> expected;  // clock readings at which it fired
};

class IntervalMgrPassTest : public ::testing::TestWithParam<IntervalPassCase> {};

TEST_P(IntervalMgrPassTest, FiresOnTheClockAtMostOncePerPass) {
    const IntervalPassCase& c = GetParam();
    IntervalMgr manager;
    int32_t clock = c.start;
    std::vector<int32_t> firings;
    manager.add(std::make_unique<RecordingIntervalTimer>(c.intervalMs, clock, firings), clock);
    for (int pass = 0; pass < c.passes; ++pass) {
        clock = static_cast<int32_t>(static_cast<uint32_t>(clock) + static_cast<uint32_t>(c.step));
        manager.runDue(clock);
    }
    EXPECT_EQ(firings, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalMgrPassTest,
    ::testing::Values(
        // 100 ms on 40 ms passes: due at 100, 200, 300; each tick in the first pass at or after it.
        IntervalPassCase{"KeepsItsRhythm", 100, 0, 40, 8, {120, 200, 320}},
        // 0 ms is raised to one 60 Hz frame, and a pass fires a timer once, however late it is.
        IntervalPassCase{"ZeroDelayOncePerPass", 0, 0, 50, 3, {50, 100, 150}},
        // A late pass (250 ms after a 100 ms timer was added) fires once and starts again from there.
        IntervalPassCase{"NoCatchUpAfterALatePass", 100, 0, 250, 2, {250, 500}},
        // The clock wraps from INT32_MAX to INT32_MIN between passes: the timer still keeps its time.
        IntervalPassCase{"ClockWrap", 100, INT32_MAX - 60, 50, 4, {INT32_MIN + 39, INT32_MIN + 139}},
        // A delay past the 32-bit range never wraps round to an early tick.
        IntervalPassCase{"DelayBeyond32Bits", 4294967296.0 + 100, 0, 1 << 30, 4, {}}),
    [](const ::testing::TestParamInfo<IntervalPassCase>& info) { return info.param.name; });

TEST(IntervalMgrTest, CancelledTimersStopAndAreDeletedAfterThePass) {
    IntervalMgr manager;
    int32_t clock = 0;
    std::vector<int32_t> firings;
    auto first = std::make_unique<RecordingIntervalTimer>(20, clock, firings);
    auto second = std::make_unique<RecordingIntervalTimer>(20, clock, firings);
    RecordingIntervalTimer* secondTimer = second.get();
    // The first cancels the second while the pass runs: the second does not fire.
    first->onFire = [&] { secondTimer->cancel(); };
    manager.add(std::move(first), clock);
    manager.add(std::move(second), clock);
    clock = 30;
    manager.runDue(clock);
    EXPECT_EQ(firings, std::vector<int32_t>{30});
    EXPECT_EQ(manager.activeCount(), 1u);
}

TEST(IntervalMgrTest, TimersAddedOrClearedWhileFiringWaitForThePassToEnd) {
    IntervalMgr manager;
    int32_t clock = 0;
    std::vector<int32_t> firings;
    auto adder = std::make_unique<RecordingIntervalTimer>(20, clock, firings);
    RecordingIntervalTimer* adderTimer = adder.get();
    int fired = 0;
    adderTimer->onFire = [&] {
        if (++fired == 1) {
            // The new timer is not fired by the running pass, and a nested pass does nothing.
            manager.add(std::make_unique<RecordingIntervalTimer>(0, clock, firings), clock);
            manager.runDue(clock);
        } else {
            manager.clear();
        }
    };
    manager.add(std::move(adder), clock);
    clock = 20;
    manager.runDue(clock);
    EXPECT_EQ(firings, std::vector<int32_t>{20});
    EXPECT_EQ(manager.activeCount(), 2u);
    // Clearing from inside a pass cancels everything; the pass then deletes it all.
    clock = 40;
    manager.runDue(clock);
    EXPECT_EQ(manager.activeCount(), 0u);
    clock = 200;
    manager.runDue(clock);
    EXPECT_EQ(firings, (std::vector<int32_t>{20, 40}));
}

}  // namespace
}  // namespace lumio

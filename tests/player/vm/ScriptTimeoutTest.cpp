#include "player/vm/ScriptTimeout.h"

#include <gtest/gtest.h>

#include "platform/gc/GC.h"
#include "platform/os/ClockSource.h"
#include "platform/os/SanitizerBuild.h"
#include "platform/os/ThreadPrimitives.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/VmCore.h"

namespace lumio::testing {
namespace {

// The clock of a core without a watchdog thread, looked at by hand. The deadlines are far apart
// from the sleeps, so that a slow machine still tells them apart.
class ScriptTimeoutTest : public PlayerVmFixture {
protected:
    void SetUp() override {
        PlayerVmFixture::SetUp();
        owner.mainPlayer = false;
    }

    // One look at the clock; a request it made is taken back.
    static bool interrupts(PlayerVmCore& core) {
        const bool interrupted = core.scriptTimeout().poll();
        EXPECT_EQ(core.pendingInterrupt(), interrupted ? vexcore::VmCore::kScriptTimeout : vexcore::VmCore::kNoInterrupt);
        core.clearInterrupt();
        (void)core.restoreStackLimit();
        return interrupted;
    }
};

// A wait that passes a deadline the clock was armed with: the clock times this build's scripts
// kTimeLimitGrowthFactor times longer (under the address sanitizer).
void sleepPastTheLimit(uint32_t millis) { platform::sleepMillis(millis * platform::kTimeLimitGrowthFactor); }

TEST_F(ScriptTimeoutTest, TheClockInterruptsOnlyWhenArmedUnpausedAndPastItsDeadline) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  ScriptTimeout& clock = core.scriptTimeout();
                  EXPECT_FALSE(interrupts(core));  // not armed
                  EXPECT_TRUE(clock.armIfIdle(0));
                  EXPECT_FALSE(clock.armIfIdle(0));  // armed already: the first deadline stays
                  platform::sleepMillis(20);
                  EXPECT_TRUE(interrupts(core));
                  owner.suspended = true;
                  EXPECT_FALSE(interrupts(core));
                  owner.suspended = false;
                  clock.disarm();
                  EXPECT_FALSE(interrupts(core));
              }),
              "");
}

TEST_F(ScriptTimeoutTest, APauseMovesTheDeadlineByThePausedTimeFromTheFirstPause) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  ScriptTimeout& clock = core.scriptTimeout();
                  EXPECT_TRUE(clock.armIfIdle(400));
                  clock.pause();
                  platform::sleepMillis(300);
                  clock.pause();  // the second pause keeps the first start
                  platform::sleepMillis(300);
                  EXPECT_FALSE(interrupts(core));  // paused
                  clock.resume();
                  // 600 ms passed, 600 ms were paused: the deadline is still 400 ms away.
                  EXPECT_FALSE(interrupts(core));
                  sleepPastTheLimit(600);
                  EXPECT_TRUE(interrupts(core));
              }),
              "");
}

TEST_F(ScriptTimeoutTest, AnEntryArmsAnIdleClockAndDisarmsItOnlyWhenItArmedIt) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  ScriptTimeout& clock = core.scriptTimeout();
                  {
                      const ScriptTimeoutDisarm outer(&clock, 1000);
                      EXPECT_TRUE(clock.armed());
                      { const ScriptTimeoutDisarm inner(&clock, 1000); }
                      EXPECT_TRUE(clock.armed());
                  }
                  EXPECT_FALSE(clock.armed());
                  { const ScriptTimeoutDisarm without(nullptr, 1000); }
              }),
              "");
}

// A core whose collector works at every allocation (the stress switch on, whatever the environment).
class StressedScriptTimeoutTest : public ScriptTimeoutTest {
protected:
    pelgc::GCConfig config() const override {
        pelgc::GCConfig settings;
        settings.stress = true;
        return settings;
    }
    bool collectsOnItsOwn() const override { return true; }
};

TEST_F(StressedScriptTimeoutTest, TheStressedCollectorsWorkIsNotTheScriptsTime) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  ScriptTimeout& clock = core.scriptTimeout();
                  const uint64_t workBefore = gc().stressWorkMillis();
                  EXPECT_TRUE(clock.armIfIdle(300));
                  // Allocations for twice the limit, nearly all of it spent collecting.
                  const uint64_t start = platform::realMonotonicMicros();
                  while (platform::realMonotonicMicros() - start < 600000) (void)gc().alloc(16);
                  EXPECT_GE(gc().stressWorkMillis() - workBefore, 400u);
                  EXPECT_FALSE(interrupts(core));
                  sleepPastTheLimit(600);
                  EXPECT_TRUE(interrupts(core));
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing

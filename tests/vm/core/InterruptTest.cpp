/*
 * Exercises a core's interrupt requests: one thread raises a request and another polls for it, a
 * second reason waits behind a pending safepoint poll, and the stack limit reads as raised until
 * the request is cleared. Two further tests check which core counts as active and what the
 * settings start as.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCOwnerScope.h"
#include "tests/vm/core/CoreTestSupport.h"

namespace vexcore {
namespace {

using testing::CoreTest;

TEST_F(CoreTest, InterruptRequestedFromAnotherThreadIsSeenAtTheNextCheck) {
    EXPECT_FALSE(core().interruptPending());
    std::atomic<bool> requested{false};
    std::thread watchdog([&] {
        core().requestInterrupt(VmCore::kScriptTimeout);
        requested.store(true, std::memory_order_release);
    });
    // The owning thread polls at its safe points until the request shows.
    uint64_t checks = 0;
    while (!core().interruptPending()) {
        ++checks;
        std::this_thread::yield();
    }
    // The loop can end between the watchdog's request and its store to the flag, so the flag is
    // read after the join.
    watchdog.join();
    EXPECT_TRUE(requested.load(std::memory_order_acquire));
    EXPECT_EQ(core().pendingInterrupt(), VmCore::kScriptTimeout);
    core().clearInterrupt();
    EXPECT_FALSE(core().interruptPending());
}

TEST_F(CoreTest, ReasonsRequestedDuringASafepointPollWaitBehindIt) {
    core().requestInterrupt(VmCore::kSafepointPoll);
    core().requestInterrupt(VmCore::kWorkerTermination);
    EXPECT_EQ(core().pendingInterrupt(), VmCore::kSafepointPoll);
    EXPECT_EQ(core().deferredInterrupt(), VmCore::kWorkerTermination);
    core().clearInterrupt();
    // Emptied by hand, so that the last check shows the new request going straight to pending with
    // nothing parked behind it.
    core().setDeferredInterrupt(VmCore::kNoInterrupt);
    core().requestInterrupt(VmCore::kWorkerTermination);
    EXPECT_EQ(core().pendingInterrupt(), VmCore::kWorkerTermination);
    EXPECT_EQ(core().deferredInterrupt(), VmCore::kNoInterrupt);
}

TEST_F(CoreTest, StackLimitStaysRaisedWhileAnInterruptIsPending) {
    core().setStackLimit(0x1000);
    EXPECT_EQ(core().stackLimit(), 0x1000u);
    EXPECT_EQ(core().realStackLimit(), 0x1000u);
    core().requestInterrupt(VmCore::kScriptTimeout);
    EXPECT_EQ(core().stackLimit(), VmCore::kRaisedStackLimit);
    // A limit set while a request is pending is kept as the real one: 0x2000 shows in
    // realStackLimit() now and in stackLimit() after the clear, not the 0x1000 in force when the
    // request came.
    core().setStackLimit(0x2000);
    EXPECT_EQ(core().stackLimit(), VmCore::kRaisedStackLimit);
    EXPECT_EQ(core().realStackLimit(), 0x2000u);
    core().clearInterrupt();
    EXPECT_EQ(core().stackLimit(), 0x2000u) << "the new real limit once nothing is pending";
}

TEST_F(CoreTest, ActiveCoreIsTheCoreOfTheEnteredCollector) {
    EXPECT_EQ(VmCore::getActiveCore(), nullptr);
    pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope scope(&gc());
        EXPECT_EQ(VmCore::getActiveCore(), &core());
    });
}

TEST_F(CoreTest, SettingsStartAsTheHostExpects) {
    // The setting's -1 reads as 0 through localeIndex(), while 3 comes back unchanged.
    EXPECT_EQ(core().settings.localeIndex, -1);
    EXPECT_EQ(core().localeIndex(), 0);
    core().settings.localeIndex = 3;
    EXPECT_EQ(core().localeIndex(), 3);
    EXPECT_EQ(core().settings.verifyOnly, 0);
    EXPECT_EQ(core().apiSeries(), 0);
    EXPECT_EQ(core().apiSeriesBit(), 1u);
}

}  // namespace
}  // namespace vexcore

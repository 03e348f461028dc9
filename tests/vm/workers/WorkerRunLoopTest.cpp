#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/vm/workers/WorkerTestSupport.h"
#include "vm/workers/WorkerRunLoop.h"

namespace vexcore {
namespace {

using testing::Latch;

TEST(WorkerRunLoopTest, StopBeforeRunReturnsAtOnce) {
    WorkerRunLoop loop;
    loop.stop();
    int steps = 0;
    EXPECT_TRUE(loop.run([&] { ++steps; }));
    EXPECT_EQ(steps, 0);
    // A loop runs once; stopping again changes nothing.
    loop.stop();
    EXPECT_FALSE(loop.run([&] { ++steps; }));
    EXPECT_TRUE(loop.isStopRequested());
}

TEST(WorkerRunLoopTest, StepsAtOnceThenStopFromAnotherThreadEndsTheLoop) {
    WorkerRunLoop loop;
    Latch stepped;
    std::thread thread([&] { (void)loop.run([&] { stepped.open(); }); });
    stepped.wait();
    loop.stop();
    thread.join();
}

TEST(WorkerRunLoopTest, AStepMayStopTheLoop) {
    WorkerRunLoop loop;
    std::atomic<int> steps{0};
    EXPECT_TRUE(loop.run([&] {
        if (++steps == 2) loop.stop();
    }));
    // The second step came one interval after the first.
    EXPECT_EQ(steps.load(), 2);
}

// A wake runs a step at once, without waiting for the interval: three wakes give three more steps long
// before three intervals could pass (the wakes come from the steps themselves, so none is lost).
TEST(WorkerRunLoopTest, AWakeRunsAStepAtOnce) {
    WorkerRunLoop loop;
    int steps = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(loop.run([&] {
        if (++steps == 4) {
            loop.stop();
        } else {
            loop.wake();
        }
    }));
    EXPECT_EQ(steps, 4);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2 * WorkerRunLoop::kStepIntervalMillis));
}

}  // namespace
}  // namespace vexcore

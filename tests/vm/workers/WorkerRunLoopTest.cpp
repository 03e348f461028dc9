#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace vexcore

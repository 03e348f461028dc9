#include <gtest/gtest.h>

#include <thread>

#include "tests/vm/workers/WorkerTestSupport.h"
#include "vm/workers/WaitList.h"

namespace vexcore {
namespace {

using testing::awaitWaiters;

struct WaitOutcome {
    bool interrupted = false;
    bool timedOut = false;
};

// Registers, waits once and unregisters, as a blocking operation does.
WaitOutcome waitOnce(WaitList& list, int64_t timeoutMillis, WorkerContext* context = nullptr) {
    Waiter waiter(context);
    list.registerWaiter(waiter);
    list.wait(waiter, timeoutMillis);
    list.unregisterWaiter(waiter);
    return {waiter.interrupted, waiter.timedOut};
}

TEST(WaitListTest, ZeroTimeoutReturnsAtOnceAsTimedOut) {
    WaitList list;
    WaitOutcome outcome = waitOnce(list, 0);
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_FALSE(outcome.interrupted);
    EXPECT_FALSE(list.hasWaiters());
}

TEST(WaitListTest, NotifyOneReleasesTheWaitersInQueueOrder) {
    WaitList list;
    std::atomic<int> released{0};
    std::atomic<int> firstOut{0};
    auto waitAs = [&](int who) {
        WaitOutcome outcome = waitOnce(list, WaitList::kNoTimeout);
        EXPECT_FALSE(outcome.timedOut);
        int expected = 0;
        firstOut.compare_exchange_strong(expected, who);
        released.fetch_add(1);
    };
    std::thread first(waitAs, 1);
    awaitWaiters(list, 1);
    std::thread second(waitAs, 2);
    awaitWaiters(list, 2);

    list.notifyOne();
    first.join();
    EXPECT_EQ(firstOut.load(), 1);
    EXPECT_EQ(released.load(), 1);
    EXPECT_EQ(list.waitingCount(), 1);

    list.notifyAll();
    second.join();
    EXPECT_EQ(released.load(), 2);
}

TEST(WaitListTest, NotifyWithoutWaitersIsNotKept) {
    WaitList list;
    list.notifyOne();
    list.notifyAll();
    EXPECT_TRUE(waitOnce(list, 0).timedOut);
}

TEST(WaitListTest, LongestTimeoutDoesNotOverflowTheDeadline) {
    // 2147483647 ms is the longest wait a script can ask for; its deadline lies 24 days ahead.
    WaitList list;
    WaitOutcome outcome;
    std::thread waiter([&] { outcome = waitOnce(list, 2147483647); });
    awaitWaiters(list, 1);
    list.notifyOne();
    waiter.join();
    EXPECT_FALSE(outcome.timedOut);
}

TEST(WaitListTest, InterruptWithoutTerminationLeavesTheWaitersWaiting) {
    WaitList list;
    WaitOutcome outcome;
    std::thread waiter([&] { outcome = waitOnce(list, WaitList::kNoTimeout); });
    awaitWaiters(list, 1);
    // The mark is consumed by a waiter whose worker did not stop; it must still see the next notify.
    list.interrupt();
    list.notifyOne();
    waiter.join();
    EXPECT_FALSE(outcome.interrupted);
    EXPECT_FALSE(outcome.timedOut);
}

}  // namespace
}  // namespace vexcore

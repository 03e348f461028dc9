#include "services/filesystem/AsyncOperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "player/core/ASyncManager.h"
#include "tests/support/Eventually.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// Records where each operation ran and completed, in order.
struct OperationLog {
    std::vector<int> ran;
    std::vector<int> completed;
    std::vector<int> cancelled;
    std::atomic<bool> gateOpen{true};
};

class LoggedOperation final : public AsyncOperation {
public:
    LoggedOperation(OperationLog& log, int number) : log_(log), number_(number) {}
    void run(PlatformFileManager& /*manager*/) override {
        while (!log_.gateOpen.load()) std::this_thread::yield();
        log_.ran.push_back(number_);
    }
    void complete() override { log_.completed.push_back(number_); }
    void cancelled() override { log_.cancelled.push_back(number_); }

private:
    OperationLog& log_;
    const int number_;
};

using AsyncOperationQueueTest = PlayerFixture;

// One worker takes the operations in the order they were queued and the player completes them in that
// order; the queue is the player's background work until the last has run; a cancel takes an operation
// that has not started off the queue.
TEST_F(AsyncOperationQueueTest, RunsAndCompletesInQueueOrderAndCancelsWaitingOnes) {
    TestPlayer& player = makePlayer();
    ASyncManager& manager = globals_.asyncManager();
    OperationLog log;
    log.gateOpen = false;
    uint64_t tickets[5] = {};
    for (int number = 0; number < 5; ++number) {
        tickets[number] = AsyncOperationQueue::enqueue(player, std::make_unique<LoggedOperation>(log, number));
    }
    // The first one holds the worker: the third has not started when it is cancelled.
    AsyncOperationQueue::cancel(player, tickets[2]);
    EXPECT_FALSE(manager.waitWhileBusy(player, 0));
    log.gateOpen = true;
    EXPECT_TRUE(manager.waitWhileBusy(player, 5000));
    player.processMessages(1000);
    EXPECT_EQ(log.ran, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(log.completed, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(log.cancelled, std::vector<int>{2});
    // A ticket that already ran is no longer on the queue.
    AsyncOperationQueue::cancel(player, tickets[0]);
    EXPECT_EQ(log.cancelled.size(), 1u);
}

// Each lane has a worker of its own: a lane whose operation waits does not hold another lane back. A
// retired lane's next operation gets a new queue.
TEST_F(AsyncOperationQueueTest, LanesRunBesideEachOtherAndARetiredLaneStartsAgain) {
    TestPlayer& player = makePlayer();
    ASyncManager& manager = globals_.asyncManager();
    OperationLog held;
    OperationLog free;
    held.gateOpen = false;
    const uint64_t heldLane = AsyncOperationQueue::newLane();
    const uint64_t freeLane = AsyncOperationQueue::newLane();
    EXPECT_NE(heldLane, freeLane);
    (void)AsyncOperationQueue::enqueue(player, std::make_unique<LoggedOperation>(held, 1), heldLane);
    (void)AsyncOperationQueue::enqueue(player, std::make_unique<LoggedOperation>(free, 2), freeLane);
    EXPECT_TRUE(eventually([&] {
        player.processMessages(10);
        return free.completed.size() == 1;
    }));
    EXPECT_TRUE(held.ran.empty());
    AsyncOperationQueue::retire(player, freeLane);
    (void)AsyncOperationQueue::enqueue(player, std::make_unique<LoggedOperation>(free, 3), freeLane);
    held.gateOpen = true;
    EXPECT_TRUE(manager.waitWhileBusy(player, 5000));
    player.processMessages(1000);
    EXPECT_EQ(held.completed, std::vector<int>{1});
    EXPECT_EQ(free.completed, (std::vector<int>{2, 3}));
}

// A queue without work for the idle time-out ends once its completions are handled, and holds no
// thread; the lane's next operation gets a new queue whose tickets never repeat the old ones.
TEST_F(AsyncOperationQueueTest, AnIdleQueueEndsAndTheLaneStartsAgainOnItsNextOperation) {
    TestPlayer& player = makePlayer();
    ASyncManager& manager = globals_.asyncManager();
    AsyncOperationQueue::setIdleTimeout(std::chrono::milliseconds(20));
    OperationLog log;
    const uint64_t lane = AsyncOperationQueue::newLane();
    const uint64_t first = AsyncOperationQueue::enqueue(player, std::make_unique<LoggedOperation>(log, 1), lane);
    // The completion waits for the player's thread: until it is handled the queue stays.
    EXPECT_TRUE(manager.waitWhileBusy(player, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(manager.hasOpenReceiverOf(&player));
    EXPECT_TRUE(eventually([&] {
        player.processMessages(10);
        return !manager.hasOpenReceiverOf(&player);
    }));
    EXPECT_EQ(log.completed, std::vector<int>{1});
    const uint64_t second = AsyncOperationQueue::enqueue(player, std::make_unique<LoggedOperation>(log, 2), lane);
    EXPECT_GT(second, first);
    EXPECT_TRUE(manager.hasOpenReceiverOf(&player));
    EXPECT_TRUE(manager.waitWhileBusy(player, 5000));
    player.processMessages(1000);
    EXPECT_EQ(log.completed, (std::vector<int>{1, 2}));
    AsyncOperationQueue::setIdleTimeout(std::chrono::seconds(10));
}

}  // namespace
}  // namespace lumio::testing

/*
 * Checks that an exclusive task runs only while the registered threads are stopped at a poll or
 * marked blocked, and that they go on afterwards, even if the task throws. Helper threads enter
 * the manager, work, and leave it on their own thread, while the test thread submits the tasks.
 * The last test nests records of two managers on a single thread.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "tests/vm/workers/WorkerTestSupport.h"
#include "vm/workers/SafepointBlocking.h"
#include "vm/workers/SafepointManager.h"

namespace vexcore {
namespace {

using testing::Latch;

// Turns a lambda into a task. The Body type is deduced from the constructor argument, so tests can
// write LambdaTask([&] { ... }) without naming it.
template <typename Body>
struct LambdaTask final : SafepointTask {
    explicit LambdaTask(Body taskBody) : body(std::move(taskBody)) {}
    void run() override { body(); }
    Body body;
};

// A thread that registers with the manager and runs "script code": a loop that polls at every pass.
class PollingThread {
public:
    // Returns only after the thread has entered the manager, so a task submitted next is certain
    // to have this thread to stop.
    explicit PollingThread(SafepointManager& manager)
        : thread_([this, &manager] {
              manager.enter(record_);
              registered_.open();
              while (!stop_.load(std::memory_order_acquire)) {
                  passes_.fetch_add(1, std::memory_order_relaxed);
                  SafepointManager::poll();
              }
              manager.leave(record_);
          }) {
        registered_.wait();
    }
    // The join also waits for leave(), so a manager declared before this object outlives the
    // registration.
    ~PollingThread() {
        stop_.store(true, std::memory_order_release);
        thread_.join();
    }

    [[nodiscard]] const SafepointRecord& record() const { return record_; }
    [[nodiscard]] uint64_t passes() const { return passes_.load(std::memory_order_relaxed); }

private:
    SafepointRecord record_;
    Latch registered_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> passes_{0};
    // Declared last, because members are initialised in this order and the thread uses the record,
    // the latch and both atomics as soon as it starts.
    std::thread thread_;
};

TEST(SafepointManagerTest, TaskRunsWhileEveryOtherThreadIsStopped) {
    SafepointManager manager;
    PollingThread first(manager), second(manager);
    EXPECT_EQ(manager.registeredCount(), 2);
    bool ranStopped = false;
    auto task = LambdaTask([&] {
        uint64_t before = first.passes() + second.passes();
        ranStopped = first.record().isBlocked() && second.record().isBlocked();
        // Nobody makes progress while the task runs.
        std::this_thread::yield();
        ranStopped = ranStopped && first.passes() + second.passes() == before;
    });
    manager.runExclusive(task);
    EXPECT_TRUE(ranStopped);
}

TEST(SafepointManagerTest, ThreadBlockedOnALockDoesNotHoldUpTheTask) {
    SafepointManager manager;
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&mutex);
    SafepointRecord record;
    Latch registered;
    std::thread locker([&] {
        manager.enter(record);
        registered.open();
        // Never polls: it blocks on the lock, marked blocked.
        lockSafepointAware(mutex);
        pthread_mutex_unlock(&mutex);
        manager.leave(record);
    });
    registered.wait();
    bool blockedDuringTask = false;
    auto task = LambdaTask([&] { blockedDuringTask = record.isBlocked(); });
    // The locker may not have reached the lock yet. The mutex is released only after this call, so
    // the task has to run while the locker is stuck there.
    manager.runExclusive(task);
    EXPECT_TRUE(blockedDuringTask);
    pthread_mutex_unlock(&mutex);
    locker.join();
    EXPECT_EQ(manager.registeredCount(), 0);
}

TEST(SafepointManagerTest, ThrowingTaskStillReleasesTheThreads) {
    SafepointManager manager;
    PollingThread worker(manager);
    auto failing = LambdaTask([] { throw std::runtime_error("task failed"); });
    EXPECT_THROW(manager.runExclusive(failing), std::runtime_error);
    // The worker runs on: another task finds it and completes.
    uint64_t passesSeen = 0;
    auto counting = LambdaTask([&] { passesSeen = worker.passes(); });
    manager.runExclusive(counting);
    // A pass is counted before its poll, so a thread stopped in poll() has at least one behind it.
    EXPECT_GT(passesSeen, 0u);
}

// Entering a second manager makes the inner record current and marks the outer one blocked, so the
// outer manager need not wait for this thread. Leaving in reverse order restores the outer record,
// then null.
TEST(SafepointManagerTest, InnerRecordMarksTheOuterOneBlocked) {
    SafepointManager outerManager, innerManager;
    SafepointRecord outer, inner;
    outerManager.enter(outer);
    innerManager.enter(inner);
    EXPECT_EQ(SafepointRecord::current(), &inner);
    EXPECT_TRUE(outer.isBlocked());
    innerManager.leave(inner);
    EXPECT_EQ(SafepointRecord::current(), &outer);
    EXPECT_FALSE(outer.isBlocked());
    outerManager.leave(outer);
    EXPECT_EQ(SafepointRecord::current(), nullptr);
}

}  // namespace
}  // namespace vexcore

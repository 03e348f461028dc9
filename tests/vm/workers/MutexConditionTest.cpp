/*
 * Drives a reentrant mutex and its condition from real threads, each acting for its own worker
 * context, and checks the outcome that every blocking call reports. The tests avoid sleeping: they
 * use latches, the list a context is blocked on and the mutex itself to know that another thread
 * has reached its wait. Results written by a thread are read only after it is joined. A final
 * table test covers the conversion of script timeouts without threads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/vm/workers/AggregateTestSupport.h"
#include "tests/vm/workers/WorkerTestSupport.h"
#include "vm/workers/ConditionState.h"
#include "vm/workers/MutexState.h"

namespace vexcore {
namespace {

using Outcome = BlockingOutcome;

// Worker contexts (never started) for the threads of a test, and a mutex and condition over one state.
class MutexConditionTest : public testing::AggregateFixture {
protected:
    void SetUp() override {
        AggregateFixture::SetUp();
        mutex_.assign(new MutexState);
        condition_.assign(new ConditionState(*mutex_));
    }
    // The condition is built on the mutex, so the two references are dropped in reverse order,
    // before the base fixture is torn down.
    void TearDown() override {
        condition_.reset();
        mutex_.reset();
        AggregateFixture::TearDown();
    }
    // The first context is made without a parent argument and later ones are given the first. The
    // raw pointer stays usable when the vector grows, because the vector holds references and not
    // the contexts themselves.
    [[nodiscard]] WorkerContext* worker() {
        workers_.push_back(group_->newWorker(workers_.empty() ? nullptr : workers_.front().get()));
        return workers_.back().get();
    }
    std::vector<FixedHeapRef<WorkerContext>> workers_;
    FixedHeapRef<MutexState> mutex_;
    FixedHeapRef<ConditionState> condition_;
};

TEST_F(MutexConditionTest, OwnerLocksReentrantlyAndOthersCannotTryLock) {
    WorkerContext* self = worker();
    ASSERT_TRUE(mutex_->isInitialised());
    EXPECT_EQ(mutex_->lock(self), Outcome::kDone);
    EXPECT_EQ(mutex_->lock(self), Outcome::kDone);
    EXPECT_TRUE(mutex_->tryLock());
    EXPECT_EQ(mutex_->lockCount(), 3);
    // A foreign unlock must fail without touching the count: the owner's three locks still need
    // exactly three unlocks, and the fourth returns false.
    std::thread other([&] {
        EXPECT_FALSE(mutex_->tryLock());
        EXPECT_FALSE(mutex_->unlock());
    });
    other.join();
    EXPECT_TRUE(mutex_->unlock());
    EXPECT_TRUE(mutex_->unlock());
    EXPECT_TRUE(mutex_->unlock());
    EXPECT_FALSE(mutex_->unlock());
    EXPECT_FALSE(mutex_->isHeldByCurrentThread());
    // Outside any worker a lock does nothing.
    EXPECT_EQ(mutex_->lock(nullptr), Outcome::kNoWorker);
    EXPECT_FALSE(mutex_->isHeldByCurrentThread());
}

TEST_F(MutexConditionTest, WaitingLockersTakeTheMutexInArrivalOrder) {
    WorkerContext* self = worker();
    ASSERT_EQ(mutex_->lock(self), Outcome::kDone);
    std::mutex orderLock;
    std::vector<int> order;
    std::vector<std::thread> lockers;
    for (int who = 1; who <= 3; ++who) {
        WorkerContext* context = worker();
        lockers.emplace_back([&, who, context] {
            ASSERT_EQ(mutex_->lock(context), Outcome::kDone);
            {
                std::lock_guard guard(orderLock);
                order.push_back(who);
            }
            EXPECT_TRUE(mutex_->unlock());
        });
        // The next locker starts only once this one waits.
        while (!context->blockedOn()) std::this_thread::yield();
        // The earlier lockers are still queued, because the test thread holds the mutex, so the
        // list must reach 1, then 2, then 3 waiters. Without this wait the threads could queue in
        // another order than they were started.
        testing::awaitWaiters(*context->blockedOn(), who);
    }
    EXPECT_TRUE(mutex_->unlock());
    for (std::thread& locker : lockers) locker.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MutexConditionTest, WaitWithoutTimeLeftTimesOutAndKeepsTheLockCount) {
    WorkerContext* self = worker();
    ASSERT_EQ(mutex_->lock(self), Outcome::kDone);
    ASSERT_EQ(mutex_->lock(self), Outcome::kDone);
    // A condition wait gives up the whole mutex, so it has to restore the count of 2 even when it
    // times out. The two unlocks below rely on that.
    EXPECT_EQ(condition_->wait(0, self), Outcome::kTimedOut);
    EXPECT_TRUE(mutex_->isHeldByCurrentThread());
    EXPECT_EQ(mutex_->lockCount(), 2);
    EXPECT_TRUE(mutex_->unlock());
    EXPECT_TRUE(mutex_->unlock());
    // Without the mutex nothing waits or notifies.
    EXPECT_EQ(condition_->wait(0, self), Outcome::kNotOwner);
    EXPECT_EQ(condition_->notify(), Outcome::kNotOwner);
    EXPECT_EQ(condition_->notifyAll(), Outcome::kNotOwner);
}

TEST_F(MutexConditionTest, NotifiedWaiterReturnsWithTheMutex) {
    WorkerContext* waiterContext = worker();
    WorkerContext* self = worker();
    // Starts at a value the test does not expect, so that the final check passes only if the
    // waiter stored its result.
    Outcome outcome = Outcome::kNoWorker;
    testing::Latch locked;
    std::thread waiter([&] {
        ASSERT_EQ(mutex_->lock(waiterContext), Outcome::kDone);
        locked.open();
        outcome = condition_->wait(WaitList::kNoTimeout, waiterContext);
        EXPECT_TRUE(mutex_->isHeldByCurrentThread());
        EXPECT_TRUE(mutex_->unlock());
    });
    // The waiter lets the mutex go only after it has queued on the condition.
    locked.wait();
    // The latch opens while the waiter still holds the mutex, so this lock succeeds only once
    // wait() has released it. The notify therefore cannot come before the waiter is queued and get
    // lost.
    ASSERT_EQ(mutex_->lock(self), Outcome::kDone);
    EXPECT_EQ(condition_->notify(), Outcome::kDone);
    // The notified waiter needs the mutex to return, so joining it before this unlock would
    // deadlock.
    EXPECT_TRUE(mutex_->unlock());
    waiter.join();
    EXPECT_EQ(outcome, Outcome::kDone);
}

// One worker blocks on a mutex the test holds, the other on a condition with its own mutex.
// Terminating each must end both kinds of blocking with kInterrupted, although the first mutex is
// never released to the locker and the condition is never notified.
TEST_F(MutexConditionTest, TerminatingABlockedWorkerInterruptsItsLockAndItsWait) {
    WorkerContext* self = worker();
    WorkerContext* locker = worker();
    WorkerContext* sleeper = worker();
    for (WorkerContext* context : {locker, sleeper}) group_->setState(*context, WorkerState::kRunning);
    FixedHeapRef<MutexState> other(new MutexState);
    FixedHeapRef<ConditionState> otherCondition(new ConditionState(*other));
    Outcome lockOutcome = Outcome::kDone, waitOutcome = Outcome::kDone;

    ASSERT_EQ(mutex_->lock(self), Outcome::kDone);
    testing::Latch sleeperLocked;
    std::thread lockThread([&] { lockOutcome = mutex_->lock(locker); });
    std::thread waitThread([&] {
        ASSERT_EQ(other->lock(sleeper), Outcome::kDone);
        sleeperLocked.open();
        waitOutcome = otherCondition->wait(WaitList::kNoTimeout, sleeper);
    });
    // The sleeper gives its mutex up only once it is queued on the condition.
    sleeperLocked.wait();
    ASSERT_EQ(other->lock(self), Outcome::kDone);
    EXPECT_TRUE(other->unlock());
    // Termination is sent only after the context shows up as a waiter, so that it hits a thread
    // that is really blocked.
    for (WorkerContext* context : {locker, sleeper}) {
        while (!context->blockedOn()) std::this_thread::yield();
        testing::awaitWaiters(*context->blockedOn(), 1);
        EXPECT_EQ(group_->terminate(context->id(), nullptr), Aggregate::TerminateResult::kTerminated);
    }
    lockThread.join();
    waitThread.join();
    EXPECT_EQ(lockOutcome, Outcome::kInterrupted);
    EXPECT_EQ(waitOutcome, Outcome::kInterrupted);
    EXPECT_TRUE(mutex_->unlock());
    for (WorkerContext* context : {locker, sleeper}) group_->coreShutDown(*context);
}

// Only -1 means no limit; other negative values give no result. The sign counts before rounding:
// -0.5 is refused, though rounding it up would give zero. Fractions round up, so 1.2 becomes 2,
// and 3e9 is capped at 2147483647. NaN counts as 0.
TEST(ConditionTimeoutTest, ScriptTimeoutsBecomeMilliseconds) {
    struct Case {
        double timeout;
        std::optional<int64_t> millis;
    };
    const Case cases[] = {
        {-1, WaitList::kNoTimeout}, {-2, std::nullopt}, {-0.5, std::nullopt}, {NAN, 0},
        {0, 0},  {1.2, 2},  {3e9, 2147483647}, {INFINITY, 2147483647}, {-INFINITY, std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(ConditionState::timeoutMillis(test.timeout), test.millis) << test.timeout;
}

}  // namespace
}  // namespace vexcore

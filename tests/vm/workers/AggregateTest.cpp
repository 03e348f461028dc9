/*
 * Drives a worker group through creating, starting, terminating and shutting down workers, and
 * checks the ids, states and counts it reports. The first fixture runs scripted workers on their
 * own threads; a test sets the factory's body before it creates a worker, since each worker gets
 * its copy of the body at creation. The second fixture's tests start no thread: they bind a worker
 * to a test core by hand, so the test itself moves the worker through its states and finishes it
 * with coreShutDown.
 */
#include <gtest/gtest.h>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/workers/AggregateTestSupport.h"
#include "tests/vm/workers/WorkerTestSupport.h"
#include "vm/workers/SafepointScope.h"
#include "vm/workers/WaitList.h"

namespace vexcore {
namespace {

using testing::Latch;
using testing::ScriptedWorker;
using State = WorkerState;
using Result = Aggregate::TerminateResult;

class AggregateTest : public testing::AggregateFixture {
protected:
    // The count is read before the base tear-down drops the group. It must be 0 even for workers a
    // test created and never started.
    void TearDown() override {
        group_->requestShutdown();
        group_->waitForAll();
        EXPECT_EQ(group_->activeCount(), 0);
        AggregateFixture::TearDown();
    }
    [[nodiscard]] Aggregate& group() { return *group_; }
    // The cast is unchecked. It holds because the fixture's factory creates every worker of the
    // group as a ScriptedWorker.
    [[nodiscard]] static ScriptedWorker& scripted(const FixedHeapRef<WorkerContext>& context) {
        return static_cast<ScriptedWorker&>(*context);
    }
};

TEST_F(AggregateTest, FirstWorkerIsPrimordialAndIdsCountUp) {
    auto first = group().newWorker(nullptr);
    auto second = group().newWorker(first.get());
    auto third = group().newWorker(first.get());
    EXPECT_EQ(first->id(), 1);
    EXPECT_TRUE(first->isPrimordial());
    EXPECT_EQ(second->id(), 2);
    EXPECT_EQ(third->id(), 3);
    EXPECT_FALSE(second->isPrimordial());
    EXPECT_EQ(second->parentId(), 1);
    // A worker created with a null parent reports parent id 0, which is no worker's id, as ids
    // start at 1.
    EXPECT_EQ(first->parentId(), 0);
    EXPECT_EQ(group().stateOf(*second), State::kCreated);
    // Workers count as active from their creation; none of the three has been started.
    EXPECT_EQ(group().activeCount(), 3);
    EXPECT_EQ(group().lookup(2).get(), second.get());
    EXPECT_FALSE(group().lookup(4));
}

TEST_F(AggregateTest, IdsWrapToOneAndSkipTheIdsInUse) {
    auto first = group().newWorker(nullptr);
    auto second = group().newWorker(first.get());
    // This is one below the largest int32_t, so the next worker takes the last usable id and the
    // one after it has to wrap.
    group().setNextIdForTesting(2147483646);
    EXPECT_EQ(group().newWorker(first.get())->id(), 2147483646);
    // 2147483647 is never handed out; 1 and 2 are taken.
    EXPECT_EQ(group().newWorker(first.get())->id(), 3);
    EXPECT_EQ(group().newWorker(first.get())->id(), 4);
}

TEST_F(AggregateTest, WorkerRunsThroughItsStatesAndFinishesOnce) {
    // The worker opens running once it is in kRunning, then blocks on finish, so the checks in
    // between cannot race with its end.
    Latch running, finish;
    factory_.body = [&](ScriptedWorker& worker) {
        worker.group().setState(worker, State::kRunning);
        running.open();
        finish.wait();
    };
    auto worker = group().newWorker(nullptr);
    ASSERT_TRUE(group().startWorker(*worker));
    running.wait();
    EXPECT_EQ(group().stateOf(*worker), State::kRunning);
    ASSERT_EQ(group().runningWorkers().size(), 1u);
    finish.open();
    group().waitForAll();
    EXPECT_EQ(worker->state(), State::kTerminated);
    // The list is read only after waitForAll, when the worker's thread adds nothing more. kStarted
    // and kBooting come before the body runs, kRunning from the body, and kTerminated once,
    // through the coreShutDown that follows the body.
    EXPECT_EQ(scripted(worker).states,
              (std::vector<State>{State::kStarted, State::kBooting, State::kRunning, State::kTerminated}));
    EXPECT_EQ(group().activeCount(), 0);
    EXPECT_TRUE(group().runningWorkers().empty());
}

TEST_F(AggregateTest, TerminatingAWorkerNeverStartedChangesNothing) {
    auto root = group().newWorker(nullptr);
    auto child = group().newWorker(root.get());
    EXPECT_EQ(group().terminate(child->id(), nullptr), Result::kNotTerminated);
    EXPECT_EQ(group().stateOf(*child), State::kCreated);
    // No worker has id 99; an unknown id gets the same answer as a worker that was never started.
    EXPECT_EQ(group().terminate(99, nullptr), Result::kNotTerminated);
    // The shutdown ends it without a thread.
    group().requestShutdown();
    EXPECT_EQ(group().stateOf(*child), State::kTerminated);
    // After a shutdown request the group creates no more workers and returns an empty reference.
    EXPECT_FALSE(group().newWorker(root.get()));
}

TEST_F(AggregateTest, ShutdownBeforeTheThreadRunsCountsTheWorkerOutOnce) {
    // The shutdown comes while startWorker still holds the group's lock, so the thread has not moved
    // the worker to 3: the shutdown sets 6, and the thread, finding termination requested, sets 6 again.
    auto worker = group().newWorker(nullptr);
    // The hook calls back into the group from inside startWorker. The check for kStarted keeps it
    // from asking for shutdown again on the kTerminated changes that the shutdown itself causes.
    scripted(worker).stateHook = [&](State state) {
        if (state == State::kStarted) group().requestShutdown();
    };
    EXPECT_TRUE(group().startWorker(*worker));
    group().waitForAll();
    // Two changes to kTerminated must still lower the count only once: from 1 to 0, not to -1.
    EXPECT_EQ(group().activeCount(), 0);
    EXPECT_EQ(scripted(worker).states, (std::vector<State>{State::kStarted, State::kTerminated, State::kTerminated}));
    // A finished worker does not start again.
    EXPECT_FALSE(group().startWorker(*worker));
    EXPECT_EQ(worker->state(), State::kTerminated);
}

// Blocks the worker in a wait on the list until something ends the wait; whether it was interrupted.
bool waitIsInterrupted(WaitList& list, WorkerContext* worker) {
    // The waiter lives in this stack frame while the list knows it, so it must be unregistered
    // before the function returns.
    Waiter waiter(worker);
    list.registerWaiter(waiter);
    list.wait(waiter, WaitList::kNoTimeout);
    list.unregisterWaiter(waiter);
    return waiter.interrupted;
}

TEST_F(AggregateTest, TerminatingWakesAWorkerBlockedInAWait) {
    WaitList list;
    bool interrupted = false;
    factory_.body = [&](ScriptedWorker& worker) {
        worker.group().setState(worker, State::kRunning);
        // Written on the worker's thread and read by the test only after waitForAll, so the plain
        // bool needs no lock.
        interrupted = waitIsInterrupted(list, &worker);
    };
    auto root = group().newWorker(nullptr);
    auto worker = group().newWorker(root.get());
    auto grandchild = group().newWorker(worker.get());
    ASSERT_TRUE(group().startWorker(*worker));
    // Terminating before the worker blocks would not test the wake-up.
    testing::awaitWaiters(list, 1);
    EXPECT_EQ(group().terminate(worker->id(), nullptr), Result::kTerminated);
    // The id stops resolving as soon as terminate returns, without waiting for the thread to end.
    // The terminated worker's child, itself never started, falls back to parent id 0.
    EXPECT_FALSE(group().lookup(worker->id()));
    EXPECT_EQ(grandchild->parentId(), 0);
    // root and grandchild have no thread that could finish them; the shutdown does it, ahead of
    // the wait for all workers.
    group().requestShutdown();
    group().waitForAll();
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(worker->state(), State::kTerminated);
}

TEST_F(AggregateTest, SafepointScopeRegistersTheThreadWhileItLives) {
    {
        SafepointScope scope(group_.get());
        EXPECT_EQ(group().safepoints().registeredCount(), 1);
        EXPECT_EQ(SafepointRecord::current(), &scope.record());
        // Leaving early ends the registration while the scope object still exists; its destructor
        // runs later, at the closing brace.
        scope.leave();
        EXPECT_EQ(group().safepoints().registeredCount(), 0);
        EXPECT_EQ(SafepointRecord::current(), nullptr);
    }
    // A VM without workers gets an empty scope.
    SafepointScope none(nullptr);
    EXPECT_EQ(SafepointRecord::current(), nullptr);
}

class AggregateCoreTest : public testing::AggregateFixture {
protected:
    void SetUp() override {
        AggregateFixture::SetUp();
        // The core is built on the collector, so it comes after the base set-up and is released
        // before the base tear-down.
        core_ = std::make_unique<testing::TestCore>(&gc());
    }
    void TearDown() override {
        // The group's workers are bound to the core: the group goes first.
        stopGroup();
        core_.reset();
        AggregateFixture::TearDown();
    }

    std::unique_ptr<testing::TestCore> core_;
};

TEST_F(AggregateCoreTest, TerminatingTheCallersOwnWorkerAsksItToThrow) {
    auto worker = group_->newWorker(nullptr);
    group_->bindCore(*worker, core_.get());
    group_->setState(*worker, State::kRunning);
    // The caller passes the worker's own core, so the worker is only marked as
    // kTerminationRequested and no interrupt is posted. It reaches kTerminated in coreShutDown.
    EXPECT_EQ(group_->terminate(worker->id(), core_.get()), Result::kSelfTerminated);
    EXPECT_EQ(worker->state(), State::kTerminationRequested);
    EXPECT_FALSE(core_->interruptPending());
    group_->coreShutDown(*worker);
    EXPECT_EQ(worker->state(), State::kTerminated);
}

TEST_F(AggregateCoreTest, TerminatingAnotherWorkerInterruptsItsCore) {
    auto worker = group_->newWorker(nullptr);
    group_->bindCore(*worker, core_.get());
    group_->setState(*worker, State::kRunning);
    // With no calling core this is a termination from outside, which reaches the worker as an
    // interrupt on its core.
    EXPECT_EQ(group_->terminate(worker->id(), nullptr), Result::kTerminated);
    EXPECT_EQ(core_->pendingInterrupt(), VmCore::kWorkerTermination);
    core_->clearInterrupt();
    group_->coreShutDown(*worker);
    // coreShutDown also undoes the binding made by bindCore.
    EXPECT_EQ(worker->core(), nullptr);
}

TEST_F(AggregateCoreTest, ScriptTimeoutEndsABlockedWaitAsInterrupted) {
    auto worker = group_->newWorker(nullptr);
    group_->bindCore(*worker, core_.get());
    // The interrupt is pending before the wait begins, and nothing wakes the list later: a wait
    // without timeout that missed it would hang the test.
    core_->requestInterrupt(VmCore::kScriptTimeout);
    WaitList list;
    EXPECT_TRUE(waitIsInterrupted(list, worker.get()));
    core_->clearInterrupt();
    group_->coreShutDown(*worker);
}

// A timeout that arrives while a safepoint poll is pending (one the collector asked for) waits behind
// the poll, and still ends the wait.
TEST_F(AggregateCoreTest, ScriptTimeoutBehindASafepointPollEndsABlockedWait) {
    auto worker = group_->newWorker(nullptr);
    group_->bindCore(*worker, core_.get());
    // The order matters: the poll takes the pending place first, so the timeout has to be carried
    // behind it.
    core_->requestInterrupt(VmCore::kSafepointPoll);
    core_->requestInterrupt(VmCore::kScriptTimeout);
    ASSERT_EQ(core_->pendingInterrupt(), VmCore::kSafepointPoll);
    EXPECT_EQ(core_->carriedInterrupt(), VmCore::kScriptTimeout);
    WaitList list;
    EXPECT_TRUE(waitIsInterrupted(list, worker.get()));
    // Empties both places, the pending interrupt and the deferred one, before the worker shuts
    // down.
    core_->clearInterrupt();
    core_->setDeferredInterrupt(VmCore::kNoInterrupt);
    group_->coreShutDown(*worker);
}

}  // namespace
}  // namespace vexcore

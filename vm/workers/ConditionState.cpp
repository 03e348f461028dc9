#include "vm/workers/ConditionState.h"

#include <cmath>

namespace vexcore {

namespace {

// How often a woken waiter that is not yet at the head of the queue checks again.
constexpr int64_t kTurnCheckMillis = 1;
constexpr int64_t kLongestWait = 2147483647;

}  // namespace

std::optional<int64_t> ConditionState::timeoutMillis(double timeout) {
    if (std::isnan(timeout)) return 0;
    if (timeout == -1) return WaitList::kNoTimeout;
    if (timeout < 0) return std::nullopt;
    double rounded = std::ceil(timeout);
    return rounded > static_cast<double>(kLongestWait) ? kLongestWait : static_cast<int64_t>(rounded);
}

BlockingOutcome ConditionState::wait(int64_t timeoutMillis, WorkerContext* caller) {
    if (!mutex_->isHeldByCurrentThread()) return BlockingOutcome::kNotOwner;
    if (caller == nullptr) return BlockingOutcome::kNoWorker;

    // Queue up first, then let the mutex go, so that no notification can fall between the two.
    Waiter waiter(caller);
    waiters_.registerWaiter(waiter);
    int64_t lockCount = mutex_->releaseForWait();
    mutex_->lockers_.notifyAll();

    waiters_.wait(waiter, timeoutMillis);
    bool timedOut = waiter.timedOut;
    bool interrupted = waiter.interrupted;
    // A woken waiter leaves only from the head of the queue.
    while (!interrupted && !timedOut && !waiters_.isHead(waiter)) {
        waiters_.wait(waiter, kTurnCheckMillis);
        interrupted = waiter.interrupted;
    }
    waiters_.unregisterWaiter(waiter);
    if (interrupted) return BlockingOutcome::kInterrupted;

    // Take the mutex again in turn with the other lockers.
    Waiter locker(caller);
    mutex_->lockers_.registerWaiter(locker);
    bool acquired = mutex_->acquireInTurn(locker);
    if (acquired) mutex_->becomeOwner(lockCount);
    mutex_->lockers_.unregisterWaiter(locker);
    if (!acquired) return BlockingOutcome::kInterrupted;
    return timedOut ? BlockingOutcome::kTimedOut : BlockingOutcome::kDone;
}

BlockingOutcome ConditionState::notify() {
    if (!mutex_->isHeldByCurrentThread()) return BlockingOutcome::kNotOwner;
    waiters_.notifyOne();
    return BlockingOutcome::kDone;
}

BlockingOutcome ConditionState::notifyAll() {
    if (!mutex_->isHeldByCurrentThread()) return BlockingOutcome::kNotOwner;
    waiters_.notifyAll();
    return BlockingOutcome::kDone;
}

}  // namespace vexcore

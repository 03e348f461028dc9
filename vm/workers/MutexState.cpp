/*
 * A recursive lock passed on in queue order: acquireInTurn takes mutex_ for the waiter at the
 * head, becomeOwner records the thread and its count, and unlock or releaseForWait gives both up.
 */
#include "vm/workers/MutexState.h"

namespace vexcore {

namespace {

// A non-zero token unique to the calling thread.
uintptr_t currentThreadToken() {
    static thread_local char token;
    return reinterpret_cast<uintptr_t>(&token);
}

}  // namespace

bool MutexState::isHeldByCurrentThread() const {
    return owner_.load(std::memory_order_acquire) == currentThreadToken();
}

bool MutexState::acquireInTurn(Waiter& waiter) {
    // The head test comes first, so a waiter further back never takes mutex_ out of turn.
    while (!(lockers_.isHead(waiter) && mutex_.tryLock())) {
        lockers_.wait(waiter, WaitList::kNoTimeout);
        if (waiter.interrupted) return false;
    }
    return true;
}

void MutexState::becomeOwner(int64_t count) {
    owner_.store(currentThreadToken(), std::memory_order_release);
    lockCount_ = count;
}

BlockingOutcome MutexState::lock(WorkerContext* caller) {
    if (caller == nullptr) return BlockingOutcome::kNoWorker;
    Waiter waiter(caller);
    lockers_.registerWaiter(waiter);
    if (!isHeldByCurrentThread() && !acquireInTurn(waiter)) {
        lockers_.unregisterWaiter(waiter);
        return BlockingOutcome::kInterrupted;
    }
    // A new owner finds the count at 0 and sets 1; an owner locking again goes from 1 to 2 without
    // touching mutex_.
    becomeOwner(lockCount_ + 1);
    lockers_.unregisterWaiter(waiter);
    return BlockingOutcome::kDone;
}

bool MutexState::tryLock() {
    if (!isHeldByCurrentThread()) {
        // Fails while others are queued, so that a try cannot overtake them.
        if (lockers_.hasWaiters() || !mutex_.tryLock()) return false;
    }
    becomeOwner(lockCount_ + 1);
    return true;
}

bool MutexState::unlock() {
    if (!isHeldByCurrentThread()) return false;
    if (--lockCount_ == 0) {
        // The owner is cleared before mutex_ is released; afterwards the store could wipe out the
        // next owner's token.
        owner_.store(0, std::memory_order_release);
        mutex_.unlock();
        // Every waiting locker wakes; only the head of the queue may take the mutex.
        lockers_.notifyAll();
    }
    return true;
}

// Drops all nested locks at once and returns their count, which the caller hands to becomeOwner
// later. The caller must hold the lock and wake the lockers itself.
int64_t MutexState::releaseForWait() {
    int64_t count = lockCount_;
    lockCount_ = 0;
    owner_.store(0, std::memory_order_release);
    mutex_.unlock();
    return count;
}

}  // namespace vexcore

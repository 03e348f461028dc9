#include "vm/workers/WaitList.h"

#include "vm/workers/WorkerContext.h"

#include <time.h>

namespace vexcore {

namespace {

// How often a thread re-checks the marks of an interruption broadcast that others must consume.
constexpr uint32_t kMarkCheckMillis = 1;

// The monotonic-clock instant the given milliseconds from now (any non-negative int64 count).
timespec deadlineAfter(int64_t millis) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(millis / 1000);
    deadline.tv_nsec += static_cast<long>(millis % 1000) * 1'000'000;
    if (deadline.tv_nsec >= 1'000'000'000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000;
    }
    return deadline;
}

bool interruptRequested(const Waiter& waiter) {
    return waiter.context != nullptr && waiter.context->isWaitInterruptRequested();
}

}  // namespace

void WaitList::registerWaiter(Waiter& waiter) {
    waiter.list = this;
    waiter.node = WaitNode{};
    if (WorkerContext* context = waiter.context) {
        // The worker's block monitor is held while the list is recorded and its monitor taken, so that a
        // terminating thread always finds the list the worker is about to wait in.
        MonitorLock blockLock(context->blockMonitor());
        context->setBlockedOn(this);
        lock();
    } else {
        lock();
    }
    append(waiter.node);
}

void WaitList::unregisterWaiter(Waiter& waiter) {
    unlink(waiter.node);
    if (waiter.node.marked) {
        waiter.node.marked = false;
        --pending_;
        broadcast();
    }
    unlock();
    if (WorkerContext* context = waiter.context) {
        MonitorLock blockLock(context->blockMonitor());
        context->setBlockedOn(nullptr);
    }
    waiter.list = nullptr;
}

void WaitList::wait(Waiter& waiter, int64_t timeoutMillis) {
    waiter.timedOut = false;
    waiter.interrupted = interruptRequested(waiter);
    if (waiter.interrupted) return;
    if (waiter.context != nullptr) waiter.context->onWaitBegins();
    waiting_.fetch_add(1, std::memory_order_acq_rel);
    bool timed = timeoutMillis >= 0;
    timespec deadline = timed ? deadlineAfter(timeoutMillis) : timespec{};
    uint32_t notificationsBefore = waiter.node.notifications;
    for (;;) {
        if (timed) {
            waiter.timedOut = waitUntil(deadline);
        } else {
            RecursiveMonitor::wait();
        }
        waiter.interrupted = interruptRequested(waiter);
        // A mark of an interruption broadcast is consumed whether or not it was meant for this worker.
        if (waiter.node.marked) {
            waiter.node.marked = false;
            --pending_;
        }
        if (waiter.interrupted || waiter.node.notifications != notificationsBefore || waiter.timedOut) break;
        // A spurious wake-up or another worker's interruption: wait on.
    }
    waiting_.fetch_sub(1, std::memory_order_acq_rel);
}

void WaitList::waitForPendingMarks() {
    while (pending_ > 0) (void)timedWait(kMarkCheckMillis);
}

void WaitList::notifyFirst() {
    for (WaitNode* node = head_; node != nullptr; node = node->next) {
        if (node->awaitsNotifyOne) {
            node->awaitsNotifyOne = false;
            ++node->notifications;
            // A plain signal might wake another thread; every waiter re-checks its own node.
            broadcast();
            return;
        }
    }
}

void WaitList::notifyOne() {
    MonitorLock lock(*this);
    waitForPendingMarks();
    notifyFirst();
}

void WaitList::notifyAll() {
    MonitorLock lock(*this);
    waitForPendingMarks();
    notifyEvery();
}

void WaitList::signalAll() {
    MonitorLock lock(*this);
    notifyEvery();
}

void WaitList::notifyEvery() {
    for (WaitNode* node = head_; node != nullptr; node = node->next) {
        node->awaitsNotifyOne = false;
        ++node->notifications;
    }
    broadcast();
}

void WaitList::signal() {
    MonitorLock lock(*this);
    notifyFirst();
}

void WaitList::interrupt() {
    MonitorLock lock(*this);
    waitForPendingMarks();
    if (head_ == nullptr) return;
    for (WaitNode* node = head_; node != nullptr; node = node->next) {
        node->marked = true;
        ++pending_;
    }
    broadcast();
}

void WaitList::append(WaitNode& node) {
    node.next = nullptr;
    if (tail_ == nullptr) {
        head_ = &node;
    } else {
        tail_->next = &node;
    }
    tail_ = &node;
}

void WaitList::unlink(WaitNode& node) {
    WaitNode* previous = nullptr;
    for (WaitNode* current = head_; current != nullptr; previous = current, current = current->next) {
        if (current != &node) continue;
        if (previous == nullptr) {
            head_ = node.next;
        } else {
            previous->next = node.next;
        }
        if (tail_ == &node) tail_ = previous;
        node.next = nullptr;
        return;
    }
}

}  // namespace vexcore

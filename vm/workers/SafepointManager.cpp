#include "vm/workers/SafepointManager.h"

#include "vm/workers/SafepointBlocking.h"

#include <algorithm>

namespace vexcore {

namespace {

// How often a runner re-reads the records while it waits for the other threads to block.
constexpr uint32_t kRunnerCheckMillis = 1;

// Holds the manager's monitor with the plain blocking lock: the manager's own lock never goes through
// the safepoint-aware path.
class PlainLock {
public:
    explicit PlainLock(RecursiveMonitor& monitor) : monitor_(monitor) { monitor_.lockIgnoringSafepoints(); }
    ~PlainLock() { monitor_.unlock(); }
    PlainLock(const PlainLock&) = delete;
    PlainLock& operator=(const PlainLock&) = delete;

private:
    RecursiveMonitor& monitor_;
};

}  // namespace

void SafepointManager::enter(SafepointRecord& record) {
    PlainLock lock(monitor_);
    record.manager = this;
    record.owner = pthread_self();
    record.state.store(SafepointRecord::kRunning, std::memory_order_seq_cst);
    record.outer = SafepointRecord::current();
    if (record.outer != nullptr) {
        record.outer->state.store(SafepointRecord::kBlocked, std::memory_order_seq_cst);
        if (record.outer->manager != this && record.outer->manager != nullptr) record.outer->manager->noteBlocked();
    }
    records_.push_back(&record);
    monitor_.broadcast();
    SafepointRecord::setCurrent(&record);
}

void SafepointManager::leave(SafepointRecord& record) {
    {
        PlainLock lock(monitor_);
        records_.erase(std::remove(records_.begin(), records_.end(), &record), records_.end());
        SafepointRecord::setCurrent(record.outer);
        monitor_.broadcast();
    }
    if (SafepointRecord* outer = record.outer) {
        if (outer->manager != nullptr) {
            outer->manager->resumeAfterBlocking(*outer);
        } else {
            outer->state.store(SafepointRecord::kRunning, std::memory_order_seq_cst);
        }
    }
    record.outer = nullptr;
    record.manager = nullptr;
}

bool SafepointManager::othersBlocked(const SafepointRecord* self) const {
    pthread_t me = pthread_self();
    return std::all_of(records_.begin(), records_.end(), [&](const SafepointRecord* record) {
        return record == self || pthread_equal(record->owner, me) || record->isBlocked();
    });
}

void SafepointManager::runExclusive(SafepointTask& task) {
    SafepointRecord* self = SafepointRecord::current();
    if (self != nullptr && self->manager != this) self = nullptr;
    PlainLock lock(monitor_);
    // While another runner's task is pending this thread counts as stopped.
    if (self != nullptr) self->state.store(SafepointRecord::kBlocked, std::memory_order_seq_cst);
    while (taskRunning_) (void)monitor_.timedWaitIgnoringSafepoints(kRunnerCheckMillis);
    taskRunning_ = true;
    runner_ = pthread_self();
    if (self != nullptr) self->state.store(SafepointRecord::kRunning, std::memory_order_seq_cst);

    // Ask the other threads to stop, then wait until every one of them is blocked.
    pthread_t me = pthread_self();
    for (SafepointRecord* record : records_) {
        if (record != self && !pthread_equal(record->owner, me)) {
            record->requestWord->store(SafepointRecord::kPollRequested, std::memory_order_seq_cst);
        }
    }
    while (!othersBlocked(self)) (void)monitor_.timedWaitIgnoringSafepoints(kRunnerCheckMillis);

    // Whatever the task does, the other threads are let go afterwards.
    struct Release {
        SafepointManager& manager;
        ~Release() {
            manager.taskRunning_ = false;
            manager.monitor_.broadcast();
        }
    } release{*this};
    task.run();
}

void SafepointManager::poll() {
    SafepointRecord* record = SafepointRecord::current();
    if (record == nullptr || record->manager == nullptr || !record->isPollRequested()) return;
    runBlocked(*record, [record] { record->manager->answerPoll(*record); });
}

void SafepointManager::answerPoll(SafepointRecord& record) {
    PlainLock lock(monitor_);
    monitor_.broadcast();
    waitForTaskOfAnotherThread();
    record.requestWord->store(0, std::memory_order_seq_cst);
}

void SafepointManager::waitForTaskOfAnotherThread() {
    // The runner itself may block inside its task; it never waits for its own task.
    while (taskRunning_ && !pthread_equal(runner_, pthread_self())) monitor_.waitIgnoringSafepoints();
}

void SafepointManager::noteBlocked() {
    if (!monitor_.tryLock()) return;
    monitor_.broadcast();
    monitor_.unlock();
}

void SafepointManager::resumeAfterBlocking(SafepointRecord& record) {
    PlainLock lock(monitor_);
    waitForTaskOfAnotherThread();
    record.state.store(SafepointRecord::kRunning, std::memory_order_seq_cst);
    monitor_.broadcast();
}

int32_t SafepointManager::registeredCount() {
    PlainLock lock(monitor_);
    return static_cast<int32_t>(records_.size());
}

}  // namespace vexcore

/*
 * Keeps the part of a worker that other threads touch, with separate monitors for its shared
 * properties, its state listeners and its blocked wait. The worker's thread enters at run, which
 * goes on to runWorker only if the group agrees. Stopping a blocked worker takes two steps:
 * setTerminateRequested only raises the flag, and interruptWait wakes the wait. Where both are
 * needed, the block monitor is taken before the list's monitor.
 */
#include "vm/workers/WorkerContext.h"

#include <functional>

#include "vm/core/VmCore.h"
#include "vm/workers/Aggregate.h"
#include "vm/workers/WaitList.h"

namespace vexcore {

WorkerContext::WorkerContext(int32_t id, int32_t parentId, Aggregate& group)
    : id_(id), parentId_(parentId), group_(&group) {}

WorkerContext::~WorkerContext() {
    // The worker's thread has ended (or is this thread) before the context's locks go away.
    group_->joinThreadOf(id_);
    std::map<std::string, std::unique_ptr<SharedItem>, std::less<>> properties;
    {
        MonitorLock lock(propertiesMonitor_);
        properties.swap(sharedProperties_);
    }
}

void WorkerContext::run() {
    // The thread holds its own reference for as long as it runs, and drops the one startWorker added.
    FixedHeapRef<WorkerContext> self(this);
    // Must come after self: without that reference this could drop the last one and destroy the
    // context while its thread is still in it.
    release();
    if (group_->beginRun(*this)) runWorker();
}

void WorkerContext::releaseSharedState() {
    std::map<std::string, std::unique_ptr<SharedItem>, std::less<>> properties;
    {
        MonitorLock lock(propertiesMonitor_);
        // The swapped-out items die when the function returns, after the monitor is released, so
        // no item's destructor runs under it.
        properties.swap(sharedProperties_);
    }
    interruptWait();
}

void WorkerContext::setCode(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr) return;
    code_.assign(bytes, bytes + length);
}

bool WorkerContext::isPrimordial() const { return id_ == group_->primordialId(); }

bool WorkerContext::isWaitInterruptRequested() const {
    if (isTerminateRequested()) return true;
    VmCore* vm = core();
    return vm != nullptr && vm->carriedInterrupt() == VmCore::kScriptTimeout;
}

void WorkerContext::interruptWait() {
    MonitorLock lock(blockMonitor_);
    if (WaitList* list = blockedOn()) list->interrupt();
}

void WorkerContext::setTerminateRequested() {
    MonitorLock lock(blockMonitor_);
    if (WaitList* list = blockedOn()) {
        // A registered thread gives up this monitor only while it waits, so the flag cannot change
        // between its check and its going to sleep.
        MonitorLock listLock(*list);
        terminateRequested_.store(true, std::memory_order_release);
    } else {
        terminateRequested_.store(true, std::memory_order_release);
    }
}

void WorkerContext::setSharedProperty(std::string_view key, std::unique_ptr<SharedItem> item) {
    // Declared before the lock, so that the old item is destroyed after the monitor is released.
    std::unique_ptr<SharedItem> replaced;
    MonitorLock lock(propertiesMonitor_);
    auto found = sharedProperties_.find(key);
    if (found != sharedProperties_.end()) {
        replaced = std::move(found->second);
        sharedProperties_.erase(found);
    }
    if (item != nullptr) sharedProperties_.emplace(std::string(key), std::move(item));
}

size_t WorkerContext::sharedPropertyCount() {
    MonitorLock lock(propertiesMonitor_);
    return sharedProperties_.size();
}

void WorkerContext::addStateListener(int64_t receiverId) {
    MonitorLock lock(stateListenersMonitor_);
    stateListeners_.insert(receiverId);
}

void WorkerContext::removeStateListener(int64_t receiverId) {
    MonitorLock lock(stateListenersMonitor_);
    stateListeners_.erase(receiverId);
}

std::vector<int64_t> WorkerContext::stateListeners() {
    MonitorLock lock(stateListenersMonitor_);
    return {stateListeners_.begin(), stateListeners_.end()};
}

}  // namespace vexcore

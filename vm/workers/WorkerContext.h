#pragma once

#include "vm/bytearray/FixedHeapCounted.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/RecursiveMonitor.h"
#include "vm/workers/SharedItem.h"
#include "vm/workers/WorkerRunLoop.h"
#include "vm/workers/WorkerState.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vexcore {

class Aggregate;
class VmCore;
class WaitList;

// One worker of a group, as the group and the other workers see it: its ids, its state, the bytes of
// its code, the properties shared with it, the VM core that runs it and the wait it is blocked in. The
// player derives the concrete context, which builds and runs the worker's VM (runWorker).
//
// The state, failed and core fields change only under the group's lock (Aggregate::setState and
// friends); `blockedOn` and the termination flag under the block monitor.
class WorkerContext : public FixedHeapCounted {
public:
    WorkerContext(int32_t id, int32_t parentId, Aggregate& group);
    ~WorkerContext() override;

    // The thread's entry: the state moves to 3 and runWorker runs, unless termination was requested
    // before the thread got going (then the worker ends in 6 at once).
    virtual void run();
    // Builds the worker's VM and runs it; the worker's thread returns when it ends.
    virtual void runWorker() = 0;
    // Stops the worker's run loop (the worker's thread then leaves it and ends the worker).
    virtual void onTerminateRequested() { runLoop_.stop(); }
    // Called under the group's lock after every state change.
    virtual void onStateChanged(WorkerState /*state*/) {}
    // Called on the worker's thread as it starts to wait on a shared object (a mutex, a condition, a
    // message channel), with that object's list monitor held: what it waits for is another worker's.
    virtual void onWaitBegins() {}
    // Drops every shared property and wakes the worker from the wait it is blocked in.
    virtual void releaseSharedState();

    // Replaces the code with a copy of the given bytes.
    void setCode(const uint8_t* bytes, size_t length);
    [[nodiscard]] const std::vector<uint8_t>& code() const { return code_; }

    [[nodiscard]] int32_t id() const { return id_; }
    [[nodiscard]] int32_t parentId() const { return parentId_.load(std::memory_order_acquire); }
    [[nodiscard]] Aggregate& group() const { return *group_; }
    // The state as last stored; read it under the group's lock (Aggregate::stateOf) to act on it.
    [[nodiscard]] WorkerState state() const { return state_.load(std::memory_order_acquire); }
    [[nodiscard]] bool isFinished() const { return static_cast<int32_t>(state()) > 5; }
    [[nodiscard]] bool isPrimordial() const;
    [[nodiscard]] bool hasFailed() const { return failed_.load(std::memory_order_acquire); }
    [[nodiscard]] bool isTerminateRequested() const { return terminateRequested_.load(std::memory_order_acquire); }
    [[nodiscard]] VmCore* core() const { return core_.load(std::memory_order_acquire); }

    // Whether a blocking wait of this worker must end: termination was requested or its script ran out
    // of time (the core's pending interrupt).
    [[nodiscard]] bool isWaitInterruptRequested() const;
    // Marks and wakes the waiters of the list this worker is blocked in, if any.
    void interruptWait();
    [[nodiscard]] RecursiveMonitor& blockMonitor() { return blockMonitor_; }
    // Records the list this worker's thread is (about to be) blocked in; call with the block monitor held.
    void setBlockedOn(WaitList* list) { blockedOn_.store(list, std::memory_order_release); }
    [[nodiscard]] WaitList* blockedOn() const { return blockedOn_.load(std::memory_order_acquire); }

    // Shared properties, keyed by the UTF-8 bytes of their names. A null item removes the property.
    void setSharedProperty(std::string_view key, std::unique_ptr<SharedItem> item);
    // Calls visit(item or null) with the property's item while the store is locked.
    template <typename Visit>
    auto visitSharedProperty(std::string_view key, Visit&& visit) {
        MonitorLock lock(propertiesMonitor_);
        auto found = sharedProperties_.find(key);
        return visit(found == sharedProperties_.end() ? nullptr : found->second.get());
    }
    [[nodiscard]] size_t sharedPropertyCount();

    // ---- Who listens for this worker's state --------------------------------------------------------------
    // The id under which this worker's thread takes notifications from other threads (the player's
    // message receiver of the worker); -1 until it has one and again once it is gone.
    [[nodiscard]] int64_t eventReceiverId() const { return eventReceiverId_.load(std::memory_order_acquire); }
    void setEventReceiverId(int64_t id) { eventReceiverId_.store(id, std::memory_order_release); }
    // The event receivers of the workers that listen for this worker's state changes; adding one twice
    // keeps one entry.
    void addStateListener(int64_t receiverId);
    void removeStateListener(int64_t receiverId);
    [[nodiscard]] std::vector<int64_t> stateListeners();

    // The loop the worker's thread runs once its main script has run, until the worker is stopped.
    [[nodiscard]] WorkerRunLoop& runLoop() { return runLoop_; }

private:
    friend class Aggregate;

    // Sets the termination flag; a thread blocked in a wait reads it consistently (block monitor, then
    // the list's monitor).
    void setTerminateRequested();

    std::vector<uint8_t> code_;
    const int32_t id_;
    std::atomic<int32_t> parentId_;
    RecursiveMonitor propertiesMonitor_;
    std::map<std::string, std::unique_ptr<SharedItem>, std::less<>> sharedProperties_;
    std::atomic<VmCore*> core_{nullptr};
    std::atomic<WaitList*> blockedOn_{nullptr};
    RecursiveMonitor blockMonitor_;
    FixedHeapRef<Aggregate> group_;
    std::atomic<WorkerState> state_{WorkerState::kCreated};
    std::atomic<bool> failed_{false};
    std::atomic<bool> terminateRequested_{false};
    WorkerRunLoop runLoop_;
    std::atomic<int64_t> eventReceiverId_{-1};
    RecursiveMonitor stateListenersMonitor_;
    std::set<int64_t> stateListeners_;
};

}  // namespace vexcore

#pragma once

#include "vm/bytearray/FixedHeapCounted.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/bytearray/SafepointTask.h"
#include "vm/workers/RecursiveMonitor.h"
#include "vm/workers/SafepointManager.h"
#include "vm/workers/WorkerContext.h"
#include "vm/workers/WorkerState.h"
#include "vm/workers/WorkerThread.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace vexcore {

class VmCore;

// Makes the player's concrete worker context for a new worker of the group.
class WorkerContextFactory {
public:
    virtual WorkerContext* createWorkerContext(int32_t id, int32_t parentId, Aggregate& group) = 0;

protected:
    ~WorkerContextFactory() = default;
};

// The group of workers started from one application: the registry of its workers by id, the number of
// workers not yet finished, their threads, the group's safepoints and its shutdown. It lives as long as
// any FixedHeapRef holds it (the player, every context, every safepoint scope).
//
// Lock order: group lock, then table lock; group lock, then a context's block monitor, then a wait
// list's monitor. All of them recursive, taken safepoint-aware. The thread table has a lock of its own
// that is held only to file or take out a thread object, never across a join.
class Aggregate : public FixedHeapCounted {
public:
    // What terminate did.
    enum class TerminateResult {
        kNotTerminated,  // no such worker, or not in a state that can be terminated
        kTerminated,     // the worker was asked to stop and woken from its wait
        kSelfTerminated  // the caller terminated its own worker: it must end its script at once (error 1513)
    };

    static constexpr int32_t kLastId = 2147483647;

    explicit Aggregate(WorkerContextFactory& factory);
    ~Aggregate() override;

    // A new worker in state 1 with the next free id (null during shutdown). Without a parent it is the
    // group's primordial worker.
    [[nodiscard]] FixedHeapRef<WorkerContext> newWorker(WorkerContext* parent);
    // Starts the worker's thread: state 2 and true, or state 7 and false when the thread cannot start.
    // A worker that is not in state 1 is refused (false) and keeps its state.
    [[nodiscard]] bool startWorker(WorkerContext& context);
    [[nodiscard]] WorkerState stateOf(WorkerContext& context);
    // The worker's thread begins: state 3 and true, or, when termination was requested before, state 6
    // and false. The test and the change are one step under the lock, so a shutdown cannot slip between.
    [[nodiscard]] bool beginRun(WorkerContext& context);
    void setState(WorkerContext& context, WorkerState state);
    // callerCore: the VM core of the calling worker (null for a caller without one).
    [[nodiscard]] TerminateResult terminate(int32_t id, VmCore* callerCore);
    [[nodiscard]] FixedHeapRef<WorkerContext> lookup(int32_t id);
    // Refuses new workers, ends those not yet running and asks the running ones to stop.
    void requestShutdown();
    // Waits until every created worker has finished (6, 7 or 9), then drops them and joins their threads.
    void waitForAll();
    // The worker runs on core (null: none yet); the core learns its worker (VmCore::workerContext).
    void bindCore(WorkerContext& context, VmCore* core);
    // The worker's VM is going away: state 6 unless it failed, shared state released, core unbound (and
    // its worker link cleared).
    void coreShutDown(WorkerContext& context);
    // The workers in state 4, in id order.
    [[nodiscard]] std::vector<FixedHeapRef<WorkerContext>> runningWorkers();
    // Runs the task while every other thread of the group that runs script code is stopped.
    void runSafepointTask(SafepointTask& task);

    [[nodiscard]] int32_t primordialId() const { return primordialId_.load(std::memory_order_acquire); }
    [[nodiscard]] int32_t activeCount();
    [[nodiscard]] SafepointManager& safepoints() { return safepoints_; }

    // Test hook: the next id to hand out (to reach the wrap of the id counter).
    void setNextIdForTesting(uint32_t next) { nextId_ = next; }

    // Joins and drops the thread filed under the id, unless it is the calling thread (a context that
    // dies on its own thread leaves its thread object to the group).
    void joinThreadOf(int32_t id);

private:
    [[nodiscard]] int32_t allocateId();
    void fileThread(int32_t id, std::unique_ptr<WorkerThread> thread);
    void joinAllThreads();

    WorkerContextFactory& factory_;
    RecursiveMonitor groupMonitor_;
    uint32_t nextId_ = 1;
    bool idsWrapped_ = false;
    std::map<int32_t, FixedHeapRef<WorkerContext>> workers_;
    RecursiveMonitor tableMonitor_;
    std::atomic<int32_t> primordialId_{0};
    int32_t activeCount_ = 0;
    SafepointManager safepoints_;
    bool shuttingDown_ = false;
    RecursiveMonitor threadsMonitor_;
    std::map<int32_t, std::unique_ptr<WorkerThread>> threads_;
};

}  // namespace vexcore

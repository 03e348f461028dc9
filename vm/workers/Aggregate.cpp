#include "vm/workers/Aggregate.h"

#include "vm/core/VmCore.h"

#include <utility>

namespace vexcore {

Aggregate::Aggregate(WorkerContextFactory& factory) : factory_(factory) {}

Aggregate::~Aggregate() { joinAllThreads(); }

int32_t Aggregate::allocateId() {
    if (nextId_ == static_cast<uint32_t>(kLastId)) idsWrapped_ = true;
    if (!idsWrapped_) return static_cast<int32_t>(nextId_++);
    // After the wrap: restart at 1 and skip the ids still in use.
    MonitorLock tableLock(tableMonitor_);
    if (nextId_ >= static_cast<uint32_t>(kLastId)) nextId_ = 1;
    while (workers_.count(static_cast<int32_t>(nextId_)) != 0) nextId_ = nextId_ + 1 >= kLastId ? 1 : nextId_ + 1;
    return static_cast<int32_t>(nextId_++);
}

FixedHeapRef<WorkerContext> Aggregate::newWorker(WorkerContext* parent) {
    MonitorLock lock(groupMonitor_);
    if (shuttingDown_) return {};
    int32_t id = allocateId();
    FixedHeapRef<WorkerContext> context(factory_.createWorkerContext(id, parent != nullptr ? parent->id() : 0, *this));
    {
        MonitorLock tableLock(tableMonitor_);
        if (workers_.emplace(id, context).second) ++activeCount_;
    }
    if (parent == nullptr) primordialId_.store(id, std::memory_order_release);
    return context;
}

bool Aggregate::startWorker(WorkerContext& context) {
    MonitorLock lock(groupMonitor_);
    // Only a new worker starts; a finished one must not come back to life.
    if (context.state() != WorkerState::kCreated) return false;
    auto thread = std::make_unique<WorkerThread>(context);
    // The thread's reference; run() takes it over.
    context.addRef();
    if (!thread->start()) {
        context.release();
        setState(context, WorkerState::kFailedToStart);
        return false;
    }
    // run() sets state 3 under this lock, so it always comes after this 2.
    setState(context, WorkerState::kStarted);
    fileThread(context.id(), std::move(thread));
    return true;
}

WorkerState Aggregate::stateOf(WorkerContext& context) {
    MonitorLock lock(groupMonitor_);
    return context.state();
}

bool Aggregate::beginRun(WorkerContext& context) {
    MonitorLock lock(groupMonitor_);
    if (context.isTerminateRequested()) {
        setState(context, WorkerState::kTerminated);
        return false;
    }
    setState(context, WorkerState::kBooting);
    return true;
}

void Aggregate::setState(WorkerContext& context, WorkerState state) {
    MonitorLock lock(groupMonitor_);
    WorkerState old = context.state_.exchange(state, std::memory_order_acq_rel);
    // A worker leaves the active count once, on its first final state (a worker ended before its thread
    // ran is set to 6 by the shutdown and again by its thread).
    bool finishesNow = isFinalWorkerState(state) && !isFinalWorkerState(old);
    switch (state) {
        case WorkerState::kTerminationRequested:
            if (old != WorkerState::kTerminationRequested) {
                context.setTerminateRequested();
                context.onTerminateRequested();
            }
            break;
        case WorkerState::kTerminated:
            context.setTerminateRequested();
            break;
        case WorkerState::kFailedToStart:
            context.failed_.store(true, std::memory_order_release);
            break;
        case WorkerState::kFailedWithError:
            context.setTerminateRequested();
            context.onTerminateRequested();
            break;
        default:
            break;
    }
    if (finishesNow) {
        --activeCount_;
        groupMonitor_.broadcast();
    }
    context.onStateChanged(state);
}

Aggregate::TerminateResult Aggregate::terminate(int32_t id, VmCore* callerCore) {
    // The reference outlives the lock: should it be the last, the context joins its thread unlocked.
    FixedHeapRef<WorkerContext> context = lookup(id);
    if (!context) return TerminateResult::kNotTerminated;
    MonitorLock lock(groupMonitor_);
    WorkerState state = context->state();
    if ((state == WorkerState::kStarted || state == WorkerState::kBooting || state == WorkerState::kRunning) &&
        !context->isTerminateRequested()) {
        setState(*context, WorkerState::kTerminationRequested);
    }
    state = context->state();
    if (static_cast<int32_t>(state) > static_cast<int32_t>(WorkerState::kStarted)) {
        // Its children lose their parent, and the group forgets it (the local reference keeps it).
        MonitorLock tableLock(tableMonitor_);
        for (auto& [otherId, other] : workers_) {
            if (other->parentId() == id) other->parentId_.store(0, std::memory_order_release);
        }
        workers_.erase(id);
    }
    if (state != WorkerState::kBooting && state != WorkerState::kRunning &&
        state != WorkerState::kTerminationRequested) {
        return TerminateResult::kNotTerminated;
    }
    VmCore* core = context->core();
    if (core != nullptr && core == callerCore) return TerminateResult::kSelfTerminated;
    if (core != nullptr) core->requestInterrupt(VmCore::kWorkerTermination);
    // Releasing the shared state takes the worker's locks, which orders the request before the wake-up.
    context->releaseSharedState();
    return TerminateResult::kTerminated;
}

FixedHeapRef<WorkerContext> Aggregate::lookup(int32_t id) {
    MonitorLock lock(groupMonitor_);
    MonitorLock tableLock(tableMonitor_);
    auto found = workers_.find(id);
    return found == workers_.end() ? FixedHeapRef<WorkerContext>() : found->second;
}

void Aggregate::requestShutdown() {
    MonitorLock lock(groupMonitor_);
    shuttingDown_ = true;
    MonitorLock tableLock(tableMonitor_);
    for (auto& [id, context] : workers_) {
        if (context->isTerminateRequested()) continue;
        WorkerState state = context->state();
        if (state == WorkerState::kCreated || state == WorkerState::kStarted) {
            setState(*context, WorkerState::kTerminated);
        } else if (state == WorkerState::kBooting || state == WorkerState::kRunning) {
            if (VmCore* core = context->core()) core->requestInterrupt(VmCore::kWorkerTermination);
            if (!context->isTerminateRequested()) setState(*context, WorkerState::kTerminationRequested);
        }
    }
    for (auto& [id, context] : workers_) context->releaseSharedState();
}

void Aggregate::waitForAll() {
    std::map<int32_t, FixedHeapRef<WorkerContext>> finished;
    {
        MonitorLock lock(groupMonitor_);
        while (activeCount_ > 0) groupMonitor_.wait();
        MonitorLock tableLock(tableMonitor_);
        finished.swap(workers_);
    }
    // Contexts join their threads as they go, so they are dropped outside the group's lock: a worker
    // thread may still need that lock on its way out.
    finished.clear();
    joinAllThreads();
}

void Aggregate::bindCore(WorkerContext& context, VmCore* core) {
    MonitorLock lock(groupMonitor_);
    context.core_.store(core, std::memory_order_release);
    if (core != nullptr) core->setWorkerContext(&context);
}

void Aggregate::coreShutDown(WorkerContext& context) {
    MonitorLock lock(groupMonitor_);
    WorkerState state = context.state();
    if (state != WorkerState::kFailedToStart && state != WorkerState::kFailedWithError) {
        setState(context, WorkerState::kTerminated);
    }
    context.releaseSharedState();
    if (VmCore* core = context.core()) core->setWorkerContext(nullptr);
    context.core_.store(nullptr, std::memory_order_release);
}

std::vector<FixedHeapRef<WorkerContext>> Aggregate::runningWorkers() {
    MonitorLock lock(groupMonitor_);
    MonitorLock tableLock(tableMonitor_);
    std::vector<FixedHeapRef<WorkerContext>> running;
    for (auto& [id, context] : workers_) {
        if (context->state() == WorkerState::kRunning) running.push_back(context);
    }
    return running;
}

void Aggregate::runSafepointTask(SafepointTask& task) {
    MonitorLock tableLock(tableMonitor_);
    safepoints_.runExclusive(task);
}

int32_t Aggregate::activeCount() {
    MonitorLock lock(groupMonitor_);
    return activeCount_;
}

void Aggregate::fileThread(int32_t id, std::unique_ptr<WorkerThread> thread) {
    MonitorLock lock(threadsMonitor_);
    threads_[id] = std::move(thread);
}

void Aggregate::joinThreadOf(int32_t id) {
    std::unique_ptr<WorkerThread> thread;
    {
        MonitorLock lock(threadsMonitor_);
        auto found = threads_.find(id);
        if (found == threads_.end() || found->second->isCurrentThread()) return;
        thread = std::move(found->second);
        threads_.erase(found);
    }
    thread->join();
}

void Aggregate::joinAllThreads() {
    std::map<int32_t, std::unique_ptr<WorkerThread>> threads;
    {
        MonitorLock lock(threadsMonitor_);
        threads.swap(threads_);
    }
    // Each thread object joins its thread as it is destroyed (or lets the calling thread run on).
    threads.clear();
}

}  // namespace vexcore

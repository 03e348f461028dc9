/*
 * Lets a thread block without holding up a safepoint. A contended lock or a wait becomes a step
 * that runs between two state changes of the thread's record: blocked before the step, running
 * after it. With a manager, the second change goes through resumeAfterBlocking, which waits until
 * no other thread's task runs.
 */
#include "vm/workers/SafepointBlocking.h"

#include "platform/os/RegisterSpill.h"
#include "vm/workers/SafepointManager.h"

#include <atomic>

namespace vexcore {

namespace {

// Carries the record and the step through the single void pointer that callWithRegistersSpilled
// passes on; it lives on the stack of runBlockedStep, which outlasts the call.
struct BlockedStep {
    SafepointRecord* record;
    void (*step)(void*);
    void* argument;
};

void blockWithRegistersSpilled(void* stackPointer, void* argument) {
    auto* call = static_cast<BlockedStep*>(argument);
    SafepointRecord& record = *call->record;
    // The state store publishes the stack address with it: a thread that sees the record blocked sees
    // where its stack starts.
    record.stackTop.store(stackPointer, std::memory_order_relaxed);
    record.state.store(SafepointRecord::kBlocked, std::memory_order_seq_cst);
    // The state is stored first, so a runner woken by this already finds the record blocked.
    if (record.manager != nullptr) record.manager->noteBlocked();
    call->step(call->argument);
    if (record.manager != nullptr) {
        // The step is over here: after a lock or wait the thread already holds the mutex while it
        // waits for a running task to end.
        record.manager->resumeAfterBlocking(record);
    } else {
        record.state.store(SafepointRecord::kRunning, std::memory_order_seq_cst);
    }
}

}  // namespace

void runBlockedStep(SafepointRecord& record, void (*step)(void*), void* argument) {
    BlockedStep call{&record, step, argument};
    platform::callWithRegistersSpilled(blockWithRegistersSpilled, &call);
}

SafepointRecord* runningSafepointRecord() {
    // An already blocked record gives null, so a nested blocking call cannot turn it running while
    // the outer step is still in progress.
    SafepointRecord* record = SafepointRecord::current();
    return record != nullptr && !record->isBlocked() ? record : nullptr;
}

void lockSafepointAware(platform::PlatformMutex& mutex) {
    if (pthread_mutex_trylock(&mutex) == 0) return;
    runSafepointAware([&mutex] { pthread_mutex_lock(&mutex); });
}

void waitSafepointAware(platform::PlatformCondition& condition, platform::PlatformMutex& mutex) {
    runSafepointAware([&] { platform::conditionWait(condition, mutex); });
}

bool waitUntilSafepointAware(platform::PlatformCondition& condition, platform::PlatformMutex& mutex,
                             const timespec& deadline) {
    bool timedOut = false;
    runSafepointAware([&] { timedOut = platform::conditionWaitUntil(condition, mutex, deadline); });
    return timedOut;
}

}  // namespace vexcore

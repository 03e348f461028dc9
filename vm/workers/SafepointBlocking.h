#pragma once

#include "platform/os/ThreadPrimitives.h"
#include "vm/workers/SafepointRecord.h"

#include <ctime>
#include <type_traits>
#include <utility>

namespace vexcore {

// Runs a blocking step on a thread that takes part in safepoints: its callee-saved registers are saved
// on its stack, the record is marked blocked (with the stack address below the saved registers) for the
// duration of the step, and afterwards the thread turns running again once no safepoint task runs.
void runBlockedStep(SafepointRecord& record, void (*step)(void* argument), void* argument);

template <typename Step>
void runBlocked(SafepointRecord& record, Step&& step) {
    runBlockedStep(
        record, [](void* argument) { (*static_cast<std::remove_reference_t<Step>*>(argument))(); },
        static_cast<void*>(&step));
}

// The running record of the calling thread, or null when it has none or is already blocked (then a
// blocking call needs no extra care).
[[nodiscard]] SafepointRecord* runningSafepointRecord();

// Runs a step that may block: through runBlocked on a thread with a running record, directly otherwise.
template <typename Step>
void runSafepointAware(Step&& step) {
    if (SafepointRecord* record = runningSafepointRecord()) {
        runBlocked(*record, step);
    } else {
        step();
    }
}

// Takes the mutex: first a try; on contention a thread with a running record blocks through
// runBlocked, any other thread simply blocks.
void lockSafepointAware(platform::PlatformMutex& mutex);
void waitSafepointAware(platform::PlatformCondition& condition, platform::PlatformMutex& mutex);
// True when the monotonic-clock deadline passed.
[[nodiscard]] bool waitUntilSafepointAware(platform::PlatformCondition& condition, platform::PlatformMutex& mutex,
                                           const timespec& deadline);

}  // namespace vexcore

#pragma once

#include <cstdint>

namespace vexcore {

// The life of a worker. 1 to 5 are live; 6, 7 and 9 are final (the worker no longer counts as active).
enum class WorkerState : int32_t {
    kCreated = 1,               // made by the group, not started
    kStarted = 2,               // its thread was started
    kBooting = 3,               // its thread runs and builds the worker's VM
    kRunning = 4,               // its main script runs
    kTerminationRequested = 5,  // asked to stop; it stops at its next interrupt check or blocked wait
    kTerminated = 6,
    kFailedToStart = 7,
    kFailedWithError = 9,  // start-up or frame processing threw
};

[[nodiscard]] constexpr bool isFinalWorkerState(WorkerState state) {
    return state == WorkerState::kTerminated || state == WorkerState::kFailedToStart ||
           state == WorkerState::kFailedWithError;
}

}  // namespace vexcore

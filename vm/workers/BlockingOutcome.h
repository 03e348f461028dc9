#pragma once

#include <cstdint>

namespace vexcore {

// How a blocking operation of a worker's Mutex or Condition ended. The script natives turn kInterrupted
// into the script-timeout handling or error 1513 (the worker was terminated), and kNotOwner into the
// ownership error of the operation.
enum class BlockingOutcome : int32_t {
    kDone,         // locked; or a condition wait that was notified
    kTimedOut,     // a condition wait whose time ran out (the mutex is held again)
    kInterrupted,  // the worker was terminated or its script timed out while it waited
    kNoWorker,     // the caller runs outside any worker: nothing was done
    kNotOwner,     // the calling thread does not hold the mutex
};

}  // namespace vexcore

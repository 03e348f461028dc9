#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumio::lsrun {

class LsrunCore;

// How lsrun's cores are set up (the same for the main program and every worker it starts).
struct LsrunOptions {
    std::string verboseWords;
    bool interpreterOnly = false;
};

// How a run of blocks ended.
enum class RunOutcome {
    kCompleted,
    kUncaughtError,  // printed to standard error
    kTerminated      // the core's worker was stopped while its script ran (nothing printed)
};

// Runs session on the calling thread with a collector and a configured lsrun core of its own, inside the
// heap; the core and collector are gone when it returns. False when the heap refused the entry or ran out
// of memory.
[[nodiscard]] bool withLsrunCore(const LsrunOptions& options, const std::function<void(LsrunCore&)>& session);

// Loads the builtin toplevel, lsrun's block and the engine API block, calls started, then loads each
// block in order and runs its entry script.
[[nodiscard]] RunOutcome runBlocks(LsrunCore& core, const std::vector<std::vector<uint8_t>>& blocks,
                                   const std::function<void()>& started);

}  // namespace lumio::lsrun

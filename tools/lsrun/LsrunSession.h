#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexcore {
class CodeContext;
class ScriptEnv;
class Toplevel;
struct NativeBlockGlue;
}  // namespace vexcore

namespace lumio::lsrun {

class LsrunCore;

// Where a core's code comes from: the builtin block, the engine's glued blocks (lsrun's, the API's) and
// the program's blocks given by their bytes. This one runs every block from its bytecode; the host of
// compiled programs binds the blocks it has compiled code for (the same for the main program and for
// every worker it starts).
class BlockSource {
public:
    virtual ~BlockSource() = default;
    // Loads the builtin block as the core's builtin pool.
    virtual void loadBuiltinPool(LsrunCore& core) const;
    // Prepares a glued engine block.
    [[nodiscard]] virtual vexcore::ScriptEnv* prepareEngineBlock(LsrunCore& core, vexcore::Toplevel* toplevel,
                                                                 vexcore::CodeContext& context,
                                                                 const vexcore::NativeBlockGlue& glue) const;
    // Prepares a program block.
    [[nodiscard]] virtual vexcore::ScriptEnv* prepareProgramBlock(LsrunCore& core, vexcore::Toplevel* toplevel,
                                                                  vexcore::CodeContext& context,
                                                                  const std::vector<uint8_t>& bytes) const;
};

// How lsrun's cores are set up (the same for the main program and every worker it starts).
struct LsrunOptions {
    std::string verboseWords;
    bool interpreterOnly = false;
    // Every core gets a sampler (the sampler API works in any script); without one, calls link no
    // profiling records (what benchmarks measure).
    bool sampler = true;
    // Null: every block from its bytecode. Outlives every core made with these options.
    const BlockSource* blocks = nullptr;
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

// What a host does with the loaded blocks: the toplevel and the last block's entry, after its script ran.
using LoadedBlocks = std::function<void(vexcore::Toplevel& toplevel, vexcore::ScriptEnv& last)>;

// Loads the builtin toplevel, lsrun's block and the engine API block, calls started, then loads each
// block in order and runs its entry script, then calls loaded (when set and a block was given); the
// blocks come from source (null: from their bytecode). An error loaded throws is uncaught as well.
[[nodiscard]] RunOutcome runBlocks(LsrunCore& core, const std::vector<std::vector<uint8_t>>& blocks,
                                   const std::function<void()>& started, const BlockSource* source = nullptr,
                                   const LoadedBlocks& loaded = nullptr);

}  // namespace lumio::lsrun

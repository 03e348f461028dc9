#pragma once

// The host of programs whose blocks were compiled ahead of time: lsrun's core, natives and worker
// group, with the engine's blocks (builtin, lsrun's, API) and the program's blocks loaded from their
// compiled-block records (their bytes embedded, their methods bound to the generated code) instead of
// from files. Workers the program starts with its own code run that code compiled too.

#include <cstdint>
#include <vector>

#include "vm/aot/AotBlock.h"
#include "tools/lsrun/LsrunSession.h"

namespace lumio::lsbuild {

// The blocks of a compiled program (after the engine's own compiled blocks): a glued engine block of a
// compiled block's name, or a program block whose bytes are a compiled block's bytes, loads with that
// block's record and gets its compiled code; any other block runs from its bytecode.
class CompiledBlockSource : public lsrun::BlockSource {
public:
    explicit CompiledBlockSource(const std::vector<const vexcore::aot::CompiledBlock*>& programBlocks);

    void loadBuiltinPool(lsrun::LsrunCore& core) const override;
    [[nodiscard]] vexcore::ScriptEnv* prepareEngineBlock(lsrun::LsrunCore& core, vexcore::Toplevel* toplevel,
                                                         vexcore::CodeContext& context,
                                                         const vexcore::NativeBlockGlue& glue) const override;
    [[nodiscard]] vexcore::ScriptEnv* prepareProgramBlock(lsrun::LsrunCore& core, vexcore::Toplevel* toplevel,
                                                          vexcore::CodeContext& context,
                                                          const std::vector<uint8_t>& bytes) const override;

private:
    [[nodiscard]] static vexcore::ScriptEnv* prepareCompiled(lsrun::LsrunCore& core, vexcore::Toplevel* toplevel,
                                                             vexcore::CodeContext& context,
                                                             const vexcore::aot::CompiledBlock& block);

    std::vector<const vexcore::aot::CompiledBlock*> engineBlocks_;
    std::vector<const vexcore::aot::CompiledBlock*> programBlocks_;
};

// The bytes of each block, in order (as lsrun would read them from files).
[[nodiscard]] std::vector<std::vector<uint8_t>> blockBytes(const std::vector<const vexcore::aot::CompiledBlock*>& blocks);

// Runs the blocks in order (each one's entry script), after the builtin, lsrun and API blocks, as
// lsrun does. Answers the exit status: 0, or 1 after an uncaught error (printed to standard error).
[[nodiscard]] int runCompiledProgram(const std::vector<const vexcore::aot::CompiledBlock*>& blocks, bool sampler = true);

}  // namespace lumio::lsbuild

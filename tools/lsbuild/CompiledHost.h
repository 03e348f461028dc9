#pragma once

// The host of programs whose blocks were compiled ahead of time: lsrun's core, natives and worker
// group, with the builtin block and the program's blocks loaded from their compiled-block records
// (their bytes embedded, their methods bound to the generated code) instead of from files.

#include <vector>

#include "tools/lsaotc/runtime/AotcBlock.h"

namespace lumio::lsbuild {

// Runs the blocks in order (each one's entry script), after the builtin, lsrun and API blocks, as
// lsrun does. Answers the exit status: 0, or 1 after an uncaught error (printed to standard error).
[[nodiscard]] int runCompiledProgram(const std::vector<const aotc::CompiledBlock*>& blocks);

}  // namespace lumio::lsbuild

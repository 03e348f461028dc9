#pragma once

// The programs linked into an executable made by lumio_script_program or the compiled script-test
// runner: each one names the compiled blocks it runs, in order. The build generates the table.

#include <cstddef>
#include <vector>

#include "tools/lsaotc/runtime/AotcBlock.h"

namespace lumio::lsbuild {

struct LinkedProgram {
    const char* name;
    std::vector<const aotc::CompiledBlock& (*)()> blocks;
};

extern const LinkedProgram kLinkedPrograms[];
extern const std::size_t kLinkedProgramCount;

}  // namespace lumio::lsbuild

#pragma once

// The programs linked into an executable made by lumio_script_program or the compiled script-test
// runner: each one names the compiled blocks it runs, in order. The build generates the table.

#include <cstddef>
#include <vector>

#include "vm/aot/AotBlock.h"

namespace lumio::lsbuild {

struct LinkedProgram {
    const char* name;
    std::vector<const vexcore::aot::CompiledBlock& (*)()> blocks;
};

extern const LinkedProgram kLinkedPrograms[];
extern const std::size_t kLinkedProgramCount;

}  // namespace lumio::lsbuild

#pragma once

// Prints a whole block as text: constant pools, method descriptions, metadata, classes,
// scripts and method bodies with their exception tables and traits. Each instruction line
// is the code offset, ":" and the instruction as the VM's traces print it.

#include <ostream>

#include "tools/lsc/block/Block.h"

namespace lsc::block {

void disassemble(const Block& block, std::ostream& out);

}  // namespace lsc::block

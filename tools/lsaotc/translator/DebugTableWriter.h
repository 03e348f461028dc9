#pragma once

// The per-method debug table of a block's CompiledBlockRecord, for blocks compiled with file and line
// records: what a debugger learns from the bytecode's debug instructions of methods whose bodies run
// compiled (register count, scope range, source file, register names, lines with code).

#include <string>

#include "tools/lsc/block/Block.h"

namespace lsaotc {

struct DebugTableText {
  // C++ definitions of the table and its arrays (empty without debug instructions in the block).
  std::string definitions;
  // What the record's debug-table field holds: the table's name, or "nullptr".
  std::string reference;
};

[[nodiscard]] DebugTableText writeDebugTable(const lsc::block::Block& block);

}  // namespace lsaotc

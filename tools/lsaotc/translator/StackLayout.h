#pragma once

// The decoded instructions of a method body with the operand-stack and scope-stack depth at the
// start of each one, found by following every path from the entry and every handler (a handler
// starts with the thrown value alone on the stack and no scopes). Instructions no path reaches
// have no depths and are left out of the translation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/Instruction.h"

namespace lsaotc {

struct LaidOutInstruction {
  lsc::block::Instruction instruction;
  bool reached = false;
  int stackDepth = 0;
  int scopeDepth = 0;
  bool branchTarget = false;
};

struct StackLayout {
  std::vector<LaidOutInstruction> instructions;
  int maxStack = 0;
  int maxScope = 0;

  // The instruction at a code offset, or -1.
  [[nodiscard]] int indexAt(std::uint32_t offset) const;
};

// The layout, or the reason the body cannot be translated (bytes that do not decode, depths that
// disagree between paths, a branch outside the code).
[[nodiscard]] std::optional<StackLayout> layOut(const lsc::block::Block& block, const lsc::block::MethodBody& body,
                                                std::string& failure);

// The operand-stack values an instruction consumes for the run-time parts of the name it names.
[[nodiscard]] int runtimeParts(const lsc::block::Block& block, const lsc::block::Instruction& instruction);

// Whether the body has debug records (a debugger may read and set its registers).
[[nodiscard]] bool hasDebugRecords(const StackLayout& layout);

// Every code offset the instruction may go to next, except falling through.
[[nodiscard]] std::vector<std::uint32_t> branchTargets(const lsc::block::Instruction& instruction);

}  // namespace lsaotc

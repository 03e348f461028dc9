/*
 * Decodes a body in code order, then walks it with a worklist from offset 0 and each handler
 * target, recording the depths every reached instruction starts with. layOut drives the walk:
 * stackEffect and runtimeParts tell how far an instruction moves the operand stack, branchTargets
 * where it may jump, and indexAt turns an offset into a position in the list. The first
 * inconsistency ends the walk with a message in failure and no layout.
 */
#include "tools/lsaotc/translator/StackLayout.h"

#include <algorithm>
#include <deque>

#include "tools/lsc/block/InstructionDecoder.h"

namespace lsaotc {

namespace {

using vexcore::ControlFlow;
using vexcore::OperandKind;

// The stack effect of one instruction, its variable part included.
[[nodiscard]] int stackEffect(const lsc::block::Block& block, const lsc::block::Instruction& instruction) {
  // The opcode's fixed effect, less the values that the instruction's own operands count. A
  // PropertyCount of 3 takes off 6, two stack values for each property, while an ArgCount of 3
  // takes off 3.
  const vexcore::OpcodeInfo& info = instruction.info();
  int effect = info.stackEffect;
  for (int i = 0; i < info.operandCount; ++i) {
    const auto value = static_cast<int>(instruction.operands[static_cast<std::size_t>(i)]);
    switch (info.operands[static_cast<std::size_t>(i)]) {
      case OperandKind::ArgCount:
      case OperandKind::ElementCount: effect -= value; break;
      case OperandKind::PropertyCount: effect -= 2 * value; break;
      default: break;
    }
  }
  return effect - runtimeParts(block, instruction);
}

}  // namespace

// The binary search relies on the instructions being sorted by offset, as layOut appends them. It
// finds the first instruction at or after the offset, so an offset inside an instruction must be
// turned down: with instructions at 0 and 3, offset 2 finds the one at 3 and gives -1.
int StackLayout::indexAt(std::uint32_t offset) const {
  const auto found = std::lower_bound(instructions.begin(), instructions.end(), offset,
                                      [](const LaidOutInstruction& entry, std::uint32_t at) {
                                        return entry.instruction.offset < at;
                                      });
  if (found == instructions.end() || found->instruction.offset != offset) return -1;
  return static_cast<int>(found - instructions.begin());
}

int runtimeParts(const lsc::block::Block& block, const lsc::block::Instruction& instruction) {
  const vexcore::OpcodeInfo& info = instruction.info();
  for (int i = 0; i < info.operandCount; ++i) {
    if (info.operands[static_cast<std::size_t>(i)] != OperandKind::MultinameIndex) continue;
    const auto index = static_cast<std::size_t>(instruction.operands[static_cast<std::size_t>(i)]);
    // An index past the pool is not read; the name then counts as having no run-time parts.
    if (index < block.pools.multinames.size()) return block.pools.multinames[index].runtimePartCount();
  }
  return 0;
}

std::vector<std::uint32_t> branchTargets(const lsc::block::Instruction& instruction) {
  const vexcore::OpcodeInfo& info = instruction.info();
  // Branches and jumps count from the end of the instruction: at offset 10 with length 4, an
  // operand of -9 leads to 5. The sum is signed and 64 bits wide; a target before the code wraps
  // to a huge offset on the cast, and layOut then finds no instruction there.
  const auto next = static_cast<std::int64_t>(instruction.offset + instruction.length);
  std::vector<std::uint32_t> targets;
  if (info.flow == ControlFlow::Branch || info.flow == ControlFlow::Jump) {
    targets.push_back(static_cast<std::uint32_t>(next + instruction.operands[0]));
  } else if (info.flow == ControlFlow::Switch) {
    // A switch counts from its own first byte, not from its end: at offset 20, an offset of 8
    // leads to 28 whatever the instruction's length.
    const auto base = static_cast<std::int64_t>(instruction.offset);
    targets.push_back(static_cast<std::uint32_t>(base + instruction.operands[0]));
    for (const std::int32_t offset : instruction.caseOffsets) targets.push_back(static_cast<std::uint32_t>(base + offset));
  }
  return targets;
}

std::optional<StackLayout> layOut(const lsc::block::Block& block, const lsc::block::MethodBody& body,
                                  std::string& failure) {
  StackLayout layout;
  lsc::block::InstructionDecoder decoder(body.code);
  // The whole body is decoded before any path is followed, so bytes that no path reaches must
  // decode too.
  while (!decoder.atEnd()) {
    lsc::block::DecodedInstruction decoded = decoder.next();
    if (decoded.status != lsc::block::DecodeStatus::Ok) {
      failure = "undecodable instruction at " + std::to_string(decoded.instruction.offset);
      return std::nullopt;
    }
    layout.instructions.push_back({std::move(decoded.instruction)});
  }
  if (layout.instructions.empty()) {
    failure = "empty body";
    return std::nullopt;
  }

  // Depths flow from the entry and from every handler.
  std::deque<int> work;
  // The first arrival fixes an instruction's depths and queues it; a later one only has to agree.
  // Each instruction is thus queued at most once, which ends the walk even when the code loops. If
  // one path arrives with 1 value on the stack and another with 2, the body is refused.
  auto reach = [&](std::uint32_t offset, int stack, int scope) {
    const int index = layout.indexAt(offset);
    if (index < 0) {
      failure = "branch to " + std::to_string(offset) + ", no instruction starts there";
      return false;
    }
    LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(index)];
    if (entry.reached) {
      if (entry.stackDepth != stack || entry.scopeDepth != scope) {
        failure = "depths differ between paths at " + std::to_string(offset);
        return false;
      }
      return true;
    }
    entry.reached = true;
    entry.stackDepth = stack;
    entry.scopeDepth = scope;
    work.push_back(index);
    return true;
  };
  if (!reach(0, 0, 0)) return std::nullopt;
  for (const lsc::block::ExceptionHandler& handler : body.handlers) {
    // Handlers are entered whether or not the code they cover is reached, so an ordinary path into
    // a handler's target must also arrive with one value and no scopes.
    if (!reach(handler.target, 1, 0)) return std::nullopt;
    layout.instructions[static_cast<std::size_t>(layout.indexAt(handler.target))].branchTarget = true;
  }
  while (!work.empty()) {
    const int index = work.front();
    work.pop_front();
    // The reference stays valid while reach runs, since the walk changes entries but adds none to
    // the vector.
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(index)];
    const lsc::block::Instruction& instruction = entry.instruction;
    const int stack = entry.stackDepth + stackEffect(block, instruction);
    const int scope = entry.scopeDepth + instruction.info().scopeEffect;
    // Tested before the depths are passed on, so no instruction is ever given a negative depth.
    if (stack < 0 || scope < 0) {
      failure = "stack underflow at " + std::to_string(instruction.offset);
      return std::nullopt;
    }
    // The depth before the instruction counts as well as the one after: a handler that begins by
    // dropping the thrown value goes from 1 to 0, and needs room for 1.
    layout.maxStack = std::max({layout.maxStack, stack, entry.stackDepth});
    layout.maxScope = std::max({layout.maxScope, scope, entry.scopeDepth});
    for (const std::uint32_t target : branchTargets(instruction)) {
      if (!reach(target, stack, scope)) return std::nullopt;
      // Set also when the target had been reached before, so that a backward branch marks its loop
      // head. The index cannot be -1, as reach has just found it. A fall-through leaves the mark
      // alone.
      layout.instructions[static_cast<std::size_t>(layout.indexAt(target))].branchTarget = true;
    }
    if (instruction.info().fallsThrough()) {
      if (static_cast<std::size_t>(index) + 1 >= layout.instructions.size()) {
        failure = "code runs off its end";
        return std::nullopt;
      }
      if (!reach(instruction.offset + instruction.length, stack, scope)) return std::nullopt;
    }
  }
  return layout;
}

bool hasDebugRecords(const StackLayout& layout) {
  // Unreached instructions count too, so a debug record in dead code is enough.
  return std::any_of(layout.instructions.begin(), layout.instructions.end(), [](const LaidOutInstruction& entry) {
    const vexcore::Opcode opcode = entry.instruction.opcode;
    return opcode == vexcore::Opcode::DebugLine || opcode == vexcore::Opcode::DebugFile || opcode == vexcore::Opcode::Debug;
  });
}

}  // namespace lsaotc

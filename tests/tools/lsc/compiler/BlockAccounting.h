/*
 * Works in two passes over a body: the first decodes all bytes into a map from offset to
 * instruction, the second walks that map with a worklist of offsets and the depths they are
 * reached with. Each offset is expanded once, and a later arrival is only compared with the depths
 * of the first, so loops end. Unreached instructions have to decode but are not checked further.
 * The first failure ends the check.
 */
#pragma once

// An independent check of the stack, scope and register accounting of every method body of
// a block, made from the bytes alone: every path through the code (branches, switches and
// exception handlers) keeps the operand stack and the scope stack within the body's
// declared sizes, every join point is reached with the same depths, backward branches land
// on a label instruction, registers stay below the local count, and no path runs off the
// end of the code. Returns "" when the block passes, else what failed and where.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/InstructionDecoder.h"

namespace lsc::compiler::testing {

inline std::string checkBodyAccounting(const block::Block& block, const block::MethodBody& body) {
  using vexcore::ControlFlow;
  using vexcore::Opcode;
  using vexcore::OperandKind;
  const std::string where = "method " + std::to_string(body.method) + ": ";
  // Keyed by start offset, so a branch into the middle of an instruction finds no entry and is
  // reported.
  std::map<std::uint32_t, block::Instruction> code;
  block::InstructionDecoder decoder(body.code);
  while (!decoder.atEnd()) {
    block::DecodedInstruction decoded = decoder.next();
    if (decoded.status != block::DecodeStatus::Ok) {
      return where + "undecodable instruction at " + std::to_string(decoded.instruction.offset);
    }
    code.emplace(decoded.instruction.offset, decoded.instruction);
  }
  // Depths in the walk count from the body's own entry, so the limit is the difference: an initial
  // depth of 4 and a maximum of 5 allow one pushed scope.
  const int scopeRange = static_cast<int>(body.maxScopeDepth) - static_cast<int>(body.initScopeDepth);
  std::map<std::uint32_t, std::pair<int, int>> seen;  // offset -> (stack, scope) on entry
  // The entry starts with both stacks empty. A body without code fails as well, since offset 0
  // then starts no instruction.
  std::vector<std::pair<std::uint32_t, std::pair<int, int>>> pending{{0, {0, 0}}};
  for (const block::ExceptionHandler& handler : body.handlers) {
    if (!(handler.from <= handler.to && handler.to <= handler.target)) return where + "handler range out of order";
    // A handler is walked even if its guarded range is never reached. It begins with the thrown
    // value on the stack and with the body's scopes gone.
    pending.push_back({handler.target, {1, 0}});
  }
  while (!pending.empty()) {
    const std::uint32_t offset = pending.back().first;
    const std::pair<int, int> depths = pending.back().second;
    pending.pop_back();
    const auto found = seen.find(offset);
    if (found != seen.end()) {
      if (found->second != depths) {
        return where + "depths differ at join point " + std::to_string(offset) + ": " +
               std::to_string(found->second.first) + "/" + std::to_string(found->second.second) + " vs " +
               std::to_string(depths.first) + "/" + std::to_string(depths.second);
      }
      continue;
    }
    // Recorded before the edges are followed, so a loop back to this offset is compared and not
    // expanded again.
    seen.emplace(offset, depths);
    const auto at = code.find(offset);
    if (at == code.end()) return where + "control reaches " + std::to_string(offset) + ", which starts no instruction";
    const block::Instruction& instruction = at->second;
    const vexcore::OpcodeInfo& info = instruction.info();
    if (info.status != vexcore::OpcodeStatus::Emittable) return where + "non-emittable " + info.mnemonic;
    // Collects the pops that depend on operands, as a negative number. With callproperty and 2
    // arguments it is -2; with newobject and 3 properties it is -6, a name and a value for each.
    int variable = 0;
    for (int i = 0; i < info.operandCount; ++i) {
      const auto value = instruction.operands[static_cast<std::size_t>(i)];
      switch (info.operands[static_cast<std::size_t>(i)]) {
        case OperandKind::ArgCount:
        case OperandKind::ElementCount:
          variable -= static_cast<int>(value);
          break;
        case OperandKind::PropertyCount:
          variable -= 2 * static_cast<int>(value);
          break;
        case OperandKind::MultinameIndex:
          // Parts of a name that are supplied at run time lie on the operand stack and are popped
          // too. An index outside the pool makes at() throw instead of returning a message.
          variable -= block.pools.multinames.at(static_cast<std::size_t>(value)).runtimePartCount();
          break;
        case OperandKind::Register:
          if (value >= body.localCount) return where + "register " + std::to_string(value) + " beyond local count";
          break;
        case OperandKind::ScopeIndex:
          // Compared with the depth before the instruction, and counting only scopes pushed by
          // this body: after one pushscope, only index 0 passes.
          if (value >= depths.second)
            return where + "getscopeobject " + std::to_string(value) + " beyond the scope depth";
          break;
        default:
          break;
      }
    }
    const auto code8 = static_cast<std::uint8_t>(instruction.opcode);
    // These eight codes carry the register in their low two bits: 0xD7, setlocal3, gives 3 and
    // needs at least four locals.
    if (code8 >= 0xD0 && code8 <= 0xD7 && (code8 & 3u) >= body.localCount)
      return where + "implicit register beyond locals";
    const int stack = depths.first + info.stackEffect + variable;
    const int scope = depths.second + info.scopeEffect;
    // The second test catches pops that a pushed result would hide. For newobject with 1 property
    // at depth 1, the end depth is 1 + 1 - 2 = 0, yet the pops alone reach -1.
    if (stack < 0 || depths.first + variable < 0) return where + "stack underflow at " + std::to_string(offset);
    if (stack > static_cast<int>(body.maxStack)) return where + "stack above max_stack at " + std::to_string(offset);
    if (scope < 0 || scope > scopeRange) return where + "scope depth out of range at " + std::to_string(offset);
    const std::uint32_t next = offset + instruction.length;
    // Takes a signed 64-bit target so that a negative one is seen as backward; its cast then
    // matches no instruction. A branch to itself counts as backward too. A target past the end is
    // queued here and fails when it is taken from the worklist.
    auto edge = [&](std::int64_t target) -> std::string {
      if (target <= static_cast<std::int64_t>(offset)) {
        const auto head = code.find(static_cast<std::uint32_t>(target));
        if (head == code.end() || head->second.opcode != Opcode::Label) {
          return where + "backward branch at " + std::to_string(offset) + " to a non-label";
        }
      }
      pending.push_back({static_cast<std::uint32_t>(target), {stack, scope}});
      return "";
    };
    std::string failure;
    switch (info.flow) {
      case ControlFlow::Next:
        if (next >= body.code.size()) return where + "code falls off the end";
        pending.push_back({next, {stack, scope}});
        break;
      case ControlFlow::Branch:
        if (next >= body.code.size()) return where + "code falls off the end";
        pending.push_back({next, {stack, scope}});
        failure = edge(static_cast<std::int64_t>(next) + instruction.operands[0]);
        break;
      case ControlFlow::Jump:
        failure = edge(static_cast<std::int64_t>(next) + instruction.operands[0]);
        break;
      case ControlFlow::Switch:
        // Switch offsets count from the start of the instruction, while branches and jumps count
        // from its end.
        failure = edge(static_cast<std::int64_t>(offset) + instruction.operands[0]);
        for (std::int32_t caseOffset : instruction.caseOffsets) {
          // Once one edge has failed, the remaining cases are skipped and the first message is
          // kept.
          if (failure.empty()) failure = edge(static_cast<std::int64_t>(offset) + caseOffset);
        }
        break;
      // The path ends here, and values still on the stack are accepted.
      case ControlFlow::Exit:
        break;
    }
    if (!failure.empty()) return failure;
  }
  return "";
}

inline std::string checkBlockAccounting(const block::Block& block) {
  for (const block::MethodBody& body : block.bodies) {
    std::string failure = checkBodyAccounting(block, body);
    if (!failure.empty()) return failure;
  }
  return "";
}

}  // namespace lsc::compiler::testing

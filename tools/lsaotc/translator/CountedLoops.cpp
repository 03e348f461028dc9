/*
 * Recognises loops from the laid-out bytecode alone, by matching fixed instruction shapes
 * backwards from a known position. The main check starts at a back edge, finds the loop's head
 * from the jump, and reads the two compared registers from the instructions just before it. One
 * pass over the body then confirms the register types, the writes and the memory accesses, and the
 * stride is worked out from the counter's single write. Anything that does not match yields no
 * loop, so a refusal costs only the faster form.
 */
#include "tools/lsaotc/translator/CountedLoops.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "tools/lsaotc/translator/MethodWriter.h"
#include "tools/lsaotc/translator/OwnTexts.h"

namespace lsaotc {

namespace {

using vexcore::Opcode;

// Whether control may leave the instruction other than to the next one.
[[nodiscard]] bool branchesAway(const lsc::block::Instruction& in) {
  return in.info().flow != vexcore::ControlFlow::Next || in.opcode == Opcode::HasNext2;
}

}  // namespace

std::optional<int> pushedSmallConstant(const lsc::block::Instruction& in) {
  // The cast restores the sign: an operand of 255 counts as -1.
  if (in.opcode == Opcode::PushByte) return static_cast<std::int8_t>(in.operands[0]);
  if (in.opcode == Opcode::PushShort) return static_cast<std::int16_t>(in.operands[0]);
  return std::nullopt;
}

std::optional<int> backwardIfLtHead(const StackLayout& layout, int backEdge) {
  const lsc::block::Instruction& edge = layout.instructions[static_cast<std::size_t>(backEdge)].instruction;
  if (edge.opcode != Opcode::IfLt) return std::nullopt;
  // The jump is relative to the end of the iflt, so the length is added before the operand.
  const std::int64_t target = static_cast<std::int64_t>(edge.offset + edge.length) + edge.operands[0];
  if (target > edge.offset) return std::nullopt;
  return layout.indexAt(static_cast<std::uint32_t>(target));
}

// Expects `at` to be a write of the counter already: the inclocal_i case returns 1 without looking
// at the register.
int strideOfCounterWrite(const StackLayout& layout, int at, int counter) {
  const auto in = [&](int k) -> const lsc::block::Instruction& {
    return layout.instructions[static_cast<std::size_t>(k)].instruction;
  };
  if (in(at).opcode == Opcode::IncLocalI) return 1;
  if (localWrite(in(at)) != counter) return 0;
  int k = at - 1;
  if (k >= 0 && (in(k).opcode == Opcode::ConvertI || in(k).opcode == Opcode::CoerceI)) --k;
  if (k >= 1 && in(k).opcode == Opcode::IncrementI && localRead(in(k - 1)) == counter) return 1;
  // For `getlocal i, pushbyte 4, add, convert_i, setlocal i`, k has stepped back from the setlocal
  // over convert_i to the add, so k - 1 holds the 4 and k - 2 the read of i.
  if (k < 2 || (in(k).opcode != Opcode::Add && in(k).opcode != Opcode::AddI) || localRead(in(k - 2)) != counter) return 0;
  const std::optional<int> value = pushedSmallConstant(in(k - 1));
  // A negative constant becomes 0, which callers take as no stride, so loops counting down are
  // refused.
  return value ? std::max(0, *value) : 0;
}

std::optional<CountedMemoryLoop> countedMemoryLoopAt(const StackLayout& layout, const VerifiedMethod& types,
                                                     int backEdge) {
  // The two operands of the comparison are read at backEdge - 2 and backEdge - 1, hence the lower
  // bound.
  const std::optional<int> head = backEdge >= 2 ? backwardIfLtHead(layout, backEdge) : std::nullopt;
  if (!head) return std::nullopt;
  CountedMemoryLoop loop;
  loop.backEdge = backEdge;
  loop.head = *head;
  loop.counter = localRead(layout.instructions[static_cast<std::size_t>(backEdge - 2)].instruction);
  loop.limit = localRead(layout.instructions[static_cast<std::size_t>(backEdge - 1)].instruction);
  if (loop.head < 0 || loop.head > backEdge - 2 || loop.counter < 0 || loop.limit < 0 || loop.counter == loop.limit) {
    return std::nullopt;
  }
  int write = -1;
  std::vector<std::pair<int, int>> accessAt;  // layout index, width
  for (int k = loop.head; k <= backEdge; ++k) {
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(k)];
    const auto found = types.instructions.find(entry.instruction.offset);
    if (!entry.reached || found == types.instructions.end()) return std::nullopt;
    // Both registers stay ints all through, so the body's C++ holds them in the same variables.
    const FrameForms& before = found->second.before;
    if (before.local(loop.counter) != TypedForm::Int || before.local(loop.limit) != TypedForm::Int) return std::nullopt;
    // The back edge has its register types checked but must skip the branch test below, which it
    // would fail itself.
    if (k == backEdge) break;
    const lsc::block::Instruction& in = entry.instruction;
    if (branchesAway(in)) return std::nullopt;
    for (const int written : writtenRegisters(in)) {
      if (written == loop.limit || (written == loop.counter && write >= 0)) return std::nullopt;
      if (written == loop.counter) write = k;
    }
    if (const std::optional<GlobalMemoryAccess> memory = globalMemoryAccessOf(in.opcode)) {
      // The address is on top of the stack, so the instruction just before the access must push
      // the counter; at the head that instruction would lie outside the loop.
      if (k == loop.head || localRead(layout.instructions[static_cast<std::size_t>(k - 1)].instruction) != loop.counter) {
        return std::nullopt;
      }
      accessAt.emplace_back(k, memoryAccessKindOf(memory->access).width);
    }
  }
  if (write < 0 || accessAt.empty()) return std::nullopt;
  loop.stride = strideOfCounterWrite(layout, write, loop.counter);
  if (loop.stride <= 0) return std::nullopt;
  // With stride 8, a 4-byte access before the write reaches 4 bytes, and one after it reaches 12,
  // as it sees the stepped counter.
  for (const auto& [k, width] : accessAt) loop.reach = std::max(loop.reach, width + (k > write ? loop.stride : 0));
  return loop;
}

}  // namespace lsaotc

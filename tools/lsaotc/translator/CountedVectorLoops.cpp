#include "tools/lsaotc/translator/CountedVectorLoops.h"

#include <set>
#include <vector>

#include "tools/lsaotc/translator/CountedLoops.h"
#include "tools/lsaotc/translator/OwnTexts.h"

namespace lsaotc {

namespace {

using vexcore::Opcode;

[[nodiscard]] bool isVectorLength(const VerifiedInstruction& types) {
  return types.call.nativeFixed && vectorLengthKind(types.call.nativeCall) != ElementKind::None;
}

// Whether every branch of the instruction goes forward (no loop starts inside a body it is part of).
[[nodiscard]] bool branchesForward(const lsc::block::Instruction& instruction) {
  if (instruction.opcode == Opcode::LookupSwitch) return false;
  for (const std::uint32_t branch : branchTargets(instruction)) {
    if (branch <= instruction.offset) return false;
  }
  return true;
}

// The register whose read pushes the left operand of the iflt at layout index backEdge, with no join
// after it: the instructions between push the limit (a register's read, then reads that each take
// the value on top and push one in its place); -1 for another shape.
[[nodiscard]] int comparedRegister(const StackLayout& layout, int head, int backEdge) {
  const int slot = layout.instructions[static_cast<std::size_t>(backEdge)].stackDepth - 2;
  for (int k = backEdge - 1; k >= head; --k) {
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(k)];
    if (layout.instructions[static_cast<std::size_t>(k + 1)].branchTarget) return -1;
    if (entry.stackDepth == slot) return localRead(entry.instruction);
    const bool pushes = localRead(entry.instruction) >= 0;
    const bool replacesTop = entry.instruction.opcode == Opcode::GetProperty &&
                             layout.instructions[static_cast<std::size_t>(k + 1)].stackDepth == entry.stackDepth;
    if (entry.stackDepth < slot + (pushes ? 1 : 2) || (!pushes && !replacesTop)) return -1;
  }
  return -1;
}

}  // namespace

std::optional<CountedVectorLoop> loopWithoutInnerLoopAt(const StackLayout& layout, const VerifiedMethod& types, int backEdge) {
  const std::optional<int> head = types.instructions.count(layout.instructions[static_cast<std::size_t>(backEdge)].instruction.offset) != 0
                                      ? backwardIfLtHead(layout, backEdge)
                                      : std::nullopt;
  if (!head || *head < 0 || *head >= backEdge) return std::nullopt;
  for (int k = *head; k < backEdge; ++k) {
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(k)];
    if (!entry.reached || types.instructions.count(entry.instruction.offset) == 0 || !branchesForward(entry.instruction)) {
      return std::nullopt;
    }
  }
  CountedVectorLoop loop;
  loop.head = *head;
  loop.backEdge = backEdge;
  // Its counter, where the register compared at the back edge stays an int that the body writes once,
  // as i += k with a constant k > 0.
  const int counter = comparedRegister(layout, *head, backEdge);
  int write = -1;
  for (int k = *head; k < backEdge && counter >= 0; ++k) {
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(k)];
    if (types.instructions.at(entry.instruction.offset).before.local(counter) != TypedForm::Int) return loop;
    for (const int register_ : writtenRegisters(entry.instruction)) {
      if (register_ == counter && write >= 0) return loop;
      if (register_ == counter) write = k;
    }
  }
  if (write < 0) return loop;
  loop.counter = counter;
  loop.stride = strideOfCounterWrite(layout, write, counter);
  return loop;
}

std::optional<CountedVectorLoop> countedVectorLoopAt(const StackLayout& layout, const VerifiedMethod& types, int backEdge,
                                                     const std::function<bool(const lsc::block::Instruction&)>& isElementRead) {
  const auto in = [&](int k) -> const lsc::block::Instruction& {
    return layout.instructions[static_cast<std::size_t>(k)].instruction;
  };
  const auto typesAt = [&](int k) -> const VerifiedInstruction* {
    const auto found = types.instructions.find(in(k).offset);
    return found == types.instructions.end() ? nullptr : &found->second;
  };
  const std::optional<int> head =
      backEdge >= 3 && typesAt(backEdge) != nullptr ? backwardIfLtHead(layout, backEdge) : std::nullopt;
  if (!head) return std::nullopt;
  CountedVectorLoop loop;
  loop.backEdge = backEdge;
  loop.head = *head;
  // The limit: an int register, or the length of a vector in a register.
  int limit = localRead(in(backEdge - 1));
  int counterAt = backEdge - 2;
  if (limit < 0) {
    const VerifiedInstruction* length = typesAt(backEdge - 1);
    if (length == nullptr || in(backEdge - 1).opcode != Opcode::GetProperty || !isVectorLength(*length)) {
      return std::nullopt;
    }
    limit = localRead(in(backEdge - 2));
    counterAt = backEdge - 3;
    loop.limitVector = limit;
    loop.limitRead = in(backEdge - 1).offset;
  } else if (typesAt(backEdge)->before.local(limit) != TypedForm::Int) {
    return std::nullopt;
  }
  loop.counter = localRead(in(counterAt));
  if (loop.head < 0 || loop.head > counterAt || limit < 0 || loop.counter < 0 || loop.counter == limit) return std::nullopt;
  int write = -1;
  std::set<int> written;
  struct Read {
    std::uint32_t offset;
    int vector;
    int offsetFromCounter;
    int counterReadAt;
  };
  std::vector<Read> reads;
  for (int k = loop.head; k < backEdge; ++k) {
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(k)];
    const VerifiedInstruction* at = typesAt(k);
    if (!entry.reached || at == nullptr || at->before.local(loop.counter) != TypedForm::Int) return std::nullopt;
    // No loop inside: every branch of an iteration goes forward, so each instruction of the body runs
    // at most once an iteration, and a read after the counter's write sees it stepped.
    if (!branchesForward(entry.instruction)) return std::nullopt;
    for (const int register_ : writtenRegisters(entry.instruction)) {
      if (register_ == loop.counter && write >= 0) return std::nullopt;
      if (register_ == loop.counter) write = k;
      written.insert(register_);
    }
    if (entry.instruction.opcode != Opcode::GetProperty || !isElementRead(entry.instruction)) continue;
    // vector, counter [, c, add] [, convert_i] -> element, with no label inside.
    int j = k - 1;
    if (j > loop.head && (in(j).opcode == Opcode::ConvertI || in(j).opcode == Opcode::CoerceI)) --j;
    int offsetFromCounter = 0;
    if (j - 2 > loop.head && (in(j).opcode == Opcode::Add || in(j).opcode == Opcode::AddI)) {
      offsetFromCounter = pushedSmallConstant(in(j - 1)).value_or(-1);
      j -= 2;
    }
    if (offsetFromCounter < 0 || j - 1 < loop.head || localRead(in(j)) != loop.counter) continue;
    bool joined = false;
    for (int x = j; x <= k; ++x) joined = joined || layout.instructions[static_cast<std::size_t>(x)].branchTarget;
    const int vector = localRead(in(j - 1));
    if (!joined && vector >= 0 && vector != loop.counter) reads.push_back({entry.instruction.offset, vector, offsetFromCounter, j});
  }
  if (write < 0 || written.count(limit) != 0) return std::nullopt;
  loop.stride = strideOfCounterWrite(layout, write, loop.counter);
  if (loop.stride <= 0) return std::nullopt;
  for (const Read& read : reads) {
    if (written.count(read.vector) != 0) continue;
    loop.reads[read.offset] = {read.vector, read.offsetFromCounter,
                               read.offsetFromCounter + (read.counterReadAt > write ? loop.stride : 0)};
  }
  if (loop.reads.empty()) return std::nullopt;
  return loop;
}

}  // namespace lsaotc

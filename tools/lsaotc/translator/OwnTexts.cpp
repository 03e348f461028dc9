#include "tools/lsaotc/translator/OwnTexts.h"

#include <map>

namespace lsaotc {

using vexcore::Opcode;

namespace {

// Instructions that only push a value: nothing below the operand stack's top is touched.
bool ownTextsPushOnly(Opcode opcode) {
  switch (opcode) {
    case Opcode::PushString: case Opcode::PushByte: case Opcode::PushShort: case Opcode::PushInt:
    case Opcode::PushUint: case Opcode::PushDouble: case Opcode::PushTrue: case Opcode::PushFalse:
    case Opcode::PushNull: case Opcode::PushUndefined: case Opcode::PushNaN: case Opcode::GetLocal:
    case Opcode::GetLocal0: case Opcode::GetLocal1: case Opcode::GetLocal2: case Opcode::GetLocal3:
      return true;
    default: return false;
  }
}

// The index of the get_local whose value the add at index a takes as its left operand, when every
// instruction between them only works above that value's slot (-1 otherwise).
int ownTextsLeftOperandRead(const StackLayout& layout, int a) {
  const int slot = layout.instructions[static_cast<std::size_t>(a)].stackDepth - 2;
  for (int j = a - 1; j >= 0; --j) {
    const LaidOutInstruction& entry = layout.instructions[static_cast<std::size_t>(j)];
    if (!entry.reached || layout.instructions[static_cast<std::size_t>(j + 1)].branchTarget) return -1;
    const Opcode opcode = entry.instruction.opcode;
    if (entry.stackDepth == slot) return localRead(entry.instruction) >= 0 ? j : -1;
    // An add at depth d writes slot d - 2, a coerce_s slot d - 1, a push slot d: all above slot.
    const bool above = ownTextsPushOnly(opcode)       ? entry.stackDepth > slot
                       : opcode == Opcode::Add        ? entry.stackDepth > slot + 2
                       : opcode == Opcode::CoerceS    ? entry.stackDepth > slot + 1
                                                      : false;
    if (!above) return -1;
  }
  return -1;
}

}  // namespace

int localRead(const lsc::block::Instruction& in) {
  if (in.opcode == Opcode::GetLocal) return static_cast<int>(in.operands[0]);
  const int opcode = static_cast<int>(in.opcode);
  if (opcode >= static_cast<int>(Opcode::GetLocal0) && opcode <= static_cast<int>(Opcode::GetLocal3)) {
    return opcode - static_cast<int>(Opcode::GetLocal0);
  }
  return -1;
}

int localWrite(const lsc::block::Instruction& in) {
  if (in.opcode == Opcode::SetLocal) return static_cast<int>(in.operands[0]);
  const int opcode = static_cast<int>(in.opcode);
  if (opcode >= static_cast<int>(Opcode::SetLocal0) && opcode <= static_cast<int>(Opcode::SetLocal3)) {
    return opcode - static_cast<int>(Opcode::SetLocal0);
  }
  return -1;
}

std::vector<int> writtenRegisters(const lsc::block::Instruction& in) {
  if (const int local = localWrite(in); local >= 0) return {local};
  switch (in.opcode) {
    case Opcode::Kill: case Opcode::IncLocal: case Opcode::DecLocal: case Opcode::IncLocalI:
    case Opcode::DecLocalI:
      return {static_cast<int>(in.operands[0])};
    case Opcode::HasNext2: return {static_cast<int>(in.operands[0]), static_cast<int>(in.operands[1])};
    default: return {};
  }
}

OwnTextAppends findOwnTextAppends(const StackLayout& layout, const VerifiedMethod& types) {
  OwnTextAppends found;
  std::set<int> keptElsewhere;  // registers some other instruction names
  const int count = static_cast<int>(layout.instructions.size());
  for (int k = 0; k < count; ++k) {
    const lsc::block::Instruction& in = layout.instructions[static_cast<std::size_t>(k)].instruction;
    if (localRead(in) >= 0 || localWrite(in) >= 0 || in.opcode == Opcode::Kill) continue;
    forEachRegisterOperand(in, [&](int index) { keptElsewhere.insert(index); });
  }
  for (int k = 2; k < count; ++k) {
    const LaidOutInstruction& store = layout.instructions[static_cast<std::size_t>(k)];
    const int target = localWrite(store.instruction);
    if (target < 0 || !store.reached || store.branchTarget || keptElsewhere.count(target) != 0) continue;
    // The join's add, right before the store or before a coerce_s of its result.
    int a = k - 1;
    if (layout.instructions[static_cast<std::size_t>(a)].instruction.opcode == Opcode::CoerceS) {
      if (layout.instructions[static_cast<std::size_t>(a)].branchTarget) continue;
      --a;
    }
    const LaidOutInstruction& add = layout.instructions[static_cast<std::size_t>(a)];
    if (add.instruction.opcode != Opcode::Add || !add.reached || add.branchTarget) continue;
    const auto typed = types.instructions.find(add.instruction.offset);
    if (typed == types.instructions.end() || typed->second.joinLeft != TextKind::String) continue;
    // The store takes the add's result from the top of the operand stack.
    if (store.stackDepth != add.stackDepth - 1) continue;
    const int read = ownTextsLeftOperandRead(layout, a);
    if (read < 0 || localRead(layout.instructions[static_cast<std::size_t>(read)].instruction) != target) continue;
    found.keepingReads.insert(read);
    found.stores.insert(k);
    found.registers.insert(target);
  }
  // A read whose value only gives its length keeps nothing of the string either.
  for (int k = 0; k + 1 < count; ++k) {
    const LaidOutInstruction& read = layout.instructions[static_cast<std::size_t>(k)];
    const LaidOutInstruction& next = layout.instructions[static_cast<std::size_t>(k + 1)];
    if (found.registers.count(localRead(read.instruction)) == 0 || !next.reached || next.branchTarget) continue;
    const auto typed = types.instructions.find(next.instruction.offset);
    if (typed != types.instructions.end() && typed->second.hasCall && typed->second.call.stringCall == StringCall::Length &&
        next.stackDepth == read.stackDepth + 1) {
      found.keepingReads.insert(k);
    }
  }
  return found;
}

}  // namespace lsaotc

#include "tools/lsaotc/translator/WorkLists.h"

#include <optional>
#include <string>

#include "tools/lsaotc/translator/MethodWriter.h"
#include "tools/lsaotc/translator/NativeSignature.h"
#include "tools/lsaotc/translator/OwnTexts.h"
#include "tools/lsaotc/translator/TypedValues.h"
#include "vm/format/WorkLists.h"

namespace lsaotc {

using vexcore::Opcode;

namespace {

// The deepest chain of callees a work list is passed on through.
constexpr int kMostCalleeDepth = 4;

// One body as the rules read it.
struct ReadBody {
  const lsc::block::Block& block;
  const VerifiedBlock& blockTypes;
  const StackLayout& layout;
  const VerifiedMethod& types;
};

bool registerKeepsNothing(const ReadBody& read, int local, int depth, int store);

// The index of the instruction that consumes operand-stack slot `slot`, left by the instruction at
// index k: the first one in k's run that copies or changes it, or the one that ends the run; none
// when a branch target comes first.
[[nodiscard]] std::optional<std::size_t> consumerOf(const StackLayout& layout, std::size_t k, int slot) {
  const std::vector<LaidOutInstruction>& entries = layout.instructions;
  for (std::size_t c = k + 1; c < entries.size(); ++c) {
    const LaidOutInstruction& entry = entries[c];
    if (!entry.reached || entry.branchTarget) return std::nullopt;
    const Opcode opcode = entry.instruction.opcode;
    if (c + 1 == entries.size() || !fallsThrough(opcode) || !branchTargets(entry.instruction).empty() ||
        (opcode == Opcode::Dup && entry.stackDepth == slot + 1) ||
        unchangedStackSlots(entry, entries[c + 1].stackDepth) < slot + 1) {
      return c;
    }
  }
  return std::nullopt;
}

// Whether method's body keeps nothing of its parameter (0: the receiver).
bool parameterKeepsNothing(const lsc::block::Block& block, const VerifiedBlock& blockTypes, std::uint32_t method,
                           int parameter, int depth) {
  const auto types = blockTypes.find(method);
  if (depth > kMostCalleeDepth || types == blockTypes.end() || nativeSignatureOf(block, method).takesRest) return false;
  for (const lsc::block::MethodBody& body : block.bodies) {
    if (body.method != method) continue;
    std::string failure;
    const std::optional<StackLayout> layout = layOut(block, body, failure);
    if (!body.handlers.empty() || !layout || hasDebugRecords(*layout)) return false;
    return registerKeepsNothing({block, blockTypes, *layout, types->second}, parameter, depth, -1);
  }
  return false;
}

// Whether the instruction `use` takes operand-stack slot `slot` as a work list's use: the vector of
// a push, shift, length read or element access, or an argument of a parameter that keeps nothing.
bool keepsNothingAt(const ReadBody& read, const LaidOutInstruction& use, int slot, int depth) {
  const lsc::block::Instruction& in = use.instruction;
  const auto found = read.types.instructions.find(in.offset);
  if (found == read.types.instructions.end()) return false;
  const VerifiedInstruction& v = found->second;
  const int parts = runtimeParts(read.block, in);
  const int d = use.stackDepth;
  // An element access names its entry by a number alone: a key (`todo[k]` with k a String) may name a
  // property, a method closure or the `fixed` setter.
  const auto elementAt = [&](int index) {
    return v.element == ElementKind::ObjectVector && isElementName(read.block, in) &&
           isNumeric(v.before.stack(index, read.types.localCount));
  };
  switch (in.opcode) {
    case Opcode::GetProperty:
      return slot == d - 1 - parts &&
             (elementAt(d - 1) || (v.hasCall && v.call.nativeCall == NativeCall::ObjectVectorLength));
    case Opcode::SetProperty:
      return slot == d - 2 - parts && elementAt(d - 2);
    case Opcode::CallProperty:
    case Opcode::CallPropVoid: {
      if (parts != 0 || !v.hasCall || v.callsSlotValue) return false;
      const int b = d - 1 - static_cast<int>(in.operands[1]);
      if (v.call.nativeCall == NativeCall::ObjectVectorPush || v.call.nativeCall == NativeCall::ObjectVectorShift) {
        return slot == b;
      }
      return slot > b && callsOnlyMethods(v.call, [&](std::int32_t callee) {
               return parameterKeepsNothing(read.block, read.blockTypes, static_cast<std::uint32_t>(callee), slot - b,
                                            depth + 1);
             });
    }
    default:
      return false;
  }
}

// Whether the instruction at index k stores null: a pushnull just before it, a coercion between at
// most, in one run.
[[nodiscard]] bool storesNull(const StackLayout& layout, std::size_t k) {
  const std::vector<LaidOutInstruction>& entries = layout.instructions;
  std::size_t value = k;
  if (value >= 1 && !entries[value].branchTarget && entries[value - 1].instruction.opcode == Opcode::Coerce) --value;
  return value >= 1 && !entries[value].branchTarget && entries[value - 1].instruction.opcode == Opcode::PushNull;
}

// Whether every instruction that names register local is a work list's: the store at index store
// (-1: none), stores of null, and reads that the instructions consuming them keep nothing of.
bool registerKeepsNothing(const ReadBody& read, int local, int depth, int store) {
  const std::vector<LaidOutInstruction>& entries = read.layout.instructions;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const lsc::block::Instruction& in = entries[k].instruction;
    bool names = localRead(in) == local || localWrite(in) == local;
    forEachRegisterOperand(in, [&](int r) { names = names || r == local; });
    if (!names || !entries[k].reached) continue;
    if (localWrite(in) == local) {
      if (static_cast<int>(k) == store || storesNull(read.layout, k)) continue;
      return false;
    }
    if (localRead(in) != local) return false;
    const std::optional<std::size_t> consumer = consumerOf(read.layout, k, entries[k].stackDepth);
    if (!consumer || !keepsNothingAt(read, entries[*consumer], entries[k].stackDepth, depth)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint32_t> findWorkLists(const lsc::block::Block& block, const VerifiedBlock& blockTypes,
                                         const lsc::block::MethodBody& body, const StackLayout& layout,
                                         const VerifiedMethod& types) {
  std::vector<std::uint32_t> found;
  if (!body.handlers.empty() || hasDebugRecords(layout)) return found;
  const std::vector<LaidOutInstruction>& entries = layout.instructions;
  const auto inRun = [&](std::size_t i) { return i < entries.size() && entries[i].reached && !entries[i].branchTarget; };
  const auto parameters = static_cast<int>(types.parameterKinds.size());
  for (std::size_t i = 0; i + 2 < entries.size() && found.size() < vexcore::kWorkLists; ++i) {
    const LaidOutInstruction& applyType = entries[i];
    const auto verified = types.instructions.find(applyType.instruction.offset);
    if (!applyType.reached || applyType.instruction.opcode != Opcode::ApplyType || applyType.instruction.operands[0] != 1 ||
        verified == types.instructions.end() || !verified->second.appliesObjectVector || !inRun(i + 1) ||
        entries[i + 1].instruction.opcode != Opcode::Construct || entries[i + 1].instruction.operands[0] != 0) {
      continue;
    }
    // The store after a coercion at most, into a register of the body's own (a parameter's would give
    // back the argument on a path the site did not run).
    std::size_t store = i + 2;
    if (inRun(store) && entries[store].instruction.opcode == Opcode::Coerce) ++store;
    const int local = inRun(store) ? localWrite(entries[store].instruction) : -1;
    if (local < parameters || !registerKeepsNothing({block, blockTypes, layout, types}, local, 0, static_cast<int>(store))) {
      continue;
    }
    found.push_back(applyType.instruction.offset);
  }
  return found;
}

}  // namespace lsaotc

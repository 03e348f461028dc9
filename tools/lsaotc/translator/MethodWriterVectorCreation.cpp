// `new Vector.<T>()` of a proven Vector class and element class (MethodWriter::newEmptyVector): the
// applytype and the construct after it as one call of vm/aot/AotVectorCreation.h. A coerce or a store
// into a slot just after it that asks for the type the vector has when the element class object is not
// null (a class binding holds null only before its class is made) keeps or stores it unchecked, after
// a test of that class object alone.

#include "tools/lsaotc/translator/MethodWriter.h"

namespace lsaotc {

using vexcore::Opcode;

namespace {

// Whether `use`, the instruction after a vector's construct (its result in stack slot b), takes the
// vector as the type the applytype recorded (applied): a coerce of it to that type, or its store into
// a slot declared of that type.
[[nodiscard]] bool takesAppliedVector(const lsc::block::Block& block, const LaidOutInstruction& use,
                                      const VerifiedInstruction& applied, const VerifiedInstruction& taken, int b) {
  if (!use.reached || use.branchTarget || use.stackDepth - 1 != b || taken.vectorType != applied.vectorType) return false;
  switch (use.instruction.opcode) {
    case Opcode::Coerce: return true;
    case Opcode::SetProperty:
    case Opcode::InitProperty:
    case Opcode::SetSlot: return taken.hasSlot && !taken.hasCall && runtimeParts(block, use.instruction) == 0;
    default: return false;
  }
}

}  // namespace

bool MethodWriter::newEmptyVector(const LaidOutInstruction& entry) {
  if (!current_->appliesVector) return false;
  const LaidOutInstruction* const end = layout_.instructions.data() + layout_.instructions.size();
  const LaidOutInstruction* const next = &entry + 1;
  // The construct takes the applied class the applytype leaves in its slot, on no other path.
  if (next == end || !next->reached || next->branchTarget || next->instruction.opcode != Opcode::Construct ||
      next->instruction.operands[0] != 0) {
    return false;
  }
  const int b = entry.stackDepth - 2;
  if (isNative(before(b)) || isNative(before(b + 1))) return false;
  const TypedForm made = types_->instructions.at(next->instruction.offset).after.stack(b, types_->localCount);
  if (made != TypedForm::Atom) return false;
  line(sv(b, TypedForm::Atom) + " = vexcore::aot::typed::newEmptyVector(st, " + sv(b, TypedForm::Atom) + ", " +
       sv(b + 1, TypedForm::Atom) + ");");
  madeAlready_.insert(next->instruction.offset);
  freshVectorUse_ = UINT32_MAX;
  const LaidOutInstruction* const use = next + 1;
  if (current_->vectorType != 0 && use != end) {
    const auto taken = types_->instructions.find(use->instruction.offset);
    if (taken != types_->instructions.end() && takesAppliedVector(block_, *use, *current_, taken->second, b)) {
      freshVectorUse_ = use->instruction.offset;
      freshVectorElement_ = sv(b + 1, TypedForm::Atom);
    }
  }
  return true;
}

bool MethodWriter::keepsFreshVector(const LaidOutInstruction& entry) {
  if (entry.instruction.offset != freshVectorUse_) return false;
  freshVectorUse_ = UINT32_MAX;
  const std::string vector = sv(entry.stackDepth - 1, TypedForm::Atom);
  const auto name = static_cast<std::uint32_t>(entry.instruction.operands[0]);
  line("if (vexcore::isNullAtom(" + freshVectorElement_ + ")) [[unlikely]] " + vector + " = vexcore::aot::coerce(st, " +
       num(name) + ", " + vector + ", " + vars_.knownType(name) + ");");
  return true;
}

bool MethodWriter::storesFreshVector(const LaidOutInstruction& entry) {
  if (entry.instruction.offset != freshVectorUse_) return false;
  freshVectorUse_ = UINT32_MAX;
  const std::string vector = sv(entry.stackDepth - 1, TypedForm::Atom);
  line("  if (vexcore::isNullAtom(" + freshVectorElement_ + ")) [[unlikely]] vexcore::aot::typed::writeAtomSlot(object, " +
       num(current_->slot.index) + ", " + vector + ");");
  line("  vexcore::aot::typed::writeProvenObjectField(st, object, " + num(current_->vectorSlotOffset) + ", " + vector +
       "); }");
  return true;
}

}  // namespace lsaotc

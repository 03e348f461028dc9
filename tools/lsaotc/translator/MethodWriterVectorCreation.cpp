// `new Vector.<T>()` of a proven Vector class and element class (MethodWriter::newEmptyVector): the
// applytype and the construct after it as one call of vm/aot/AotVectorCreation.h. A coerce or a store
// into a slot just after it that asks for the type the vector has when the element class object is not
// null (a class binding holds null only before its class is made) keeps or stores it unchecked, after
// a test of that class object alone. When Vector and T are classes other scripts define, read by
// their getlexes just before (opensVectorNote), the site first asks its note for T's vector class and
// makes the vector of it; the getlexes and the applytype run only when the note does not answer, and
// then note the class. A work list's site (WorkLists.h) takes the vector its method's environment
// keeps for it, and every normal exit gives the vector back (vm/aot/AotWorkLists.h).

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

const LaidOutInstruction* MethodWriter::emptyVectorConstruct(const LaidOutInstruction& applyType) const {
  const VerifiedInstruction& applied = types_->instructions.at(applyType.instruction.offset);
  if (!applied.appliesVector) return nullptr;
  const LaidOutInstruction* const end = layout_.instructions.data() + layout_.instructions.size();
  const LaidOutInstruction* const next = &applyType + 1;
  // The construct takes the applied class the applytype leaves in its slot, on no other path.
  if (next == end || !next->reached || next->branchTarget || next->instruction.opcode != Opcode::Construct ||
      next->instruction.operands[0] != 0) {
    return nullptr;
  }
  const int b = applyType.stackDepth - 2;
  const auto localCount = types_->localCount;
  if (isNative(applied.before.stack(b, localCount)) || isNative(applied.before.stack(b + 1, localCount))) return nullptr;
  const TypedForm made = types_->instructions.at(next->instruction.offset).after.stack(b, localCount);
  return made == TypedForm::Atom ? next : nullptr;
}

void MethodWriter::opensVectorNote(const LaidOutInstruction& entry) {
  const LaidOutInstruction* const end = layout_.instructions.data() + layout_.instructions.size();
  const LaidOutInstruction* const element = &entry + 1;
  const LaidOutInstruction* const applyType = &entry + 2;
  if (applyType >= end || !readsOtherClass(entry) || !element->reached || element->branchTarget ||
      !readsOtherClass(*element) || element->stackDepth != entry.stackDepth + 1 || !applyType->reached ||
      applyType->branchTarget || applyType->instruction.opcode != Opcode::ApplyType ||
      applyType->instruction.operands[0] != 1 ||
      !types_->instructions.at(applyType->instruction.offset).appliesObjectVector || madeAlready_.count(element->instruction.offset) != 0 ||
      madeAlready_.count(applyType->instruction.offset) != 0 || emptyVectorConstruct(*applyType) == nullptr) {
    return;
  }
  const auto elementName = static_cast<std::uint32_t>(element->instruction.operands[0]);
  const std::uint32_t note = definitionNote(elementName | vexcore::kVectorNoteName);
  const int d = entry.stackDepth;
  line("if (vexcore::aot::typed::notedVectorClass(st, " + num(elementName) + ", " + num(note) + ", " +
       sv(d + 1, TypedForm::Atom) + ")) [[likely]] {");
  line("  " + sv(d, TypedForm::Atom) + " = " + notedVector(applyType->instruction.offset, sv(d + 1, TypedForm::Atom)) + ";");
  line("} else {");
  const VerifiedInstruction& vectorRead = types_->instructions.at(entry.instruction.offset);
  const VerifiedInstruction& elementRead = types_->instructions.at(element->instruction.offset);
  vectorNoteClose_ = "  vexcore::aot::typed::noteVectorClass(st, " + num(entry.instruction.operands[0]) + ", " +
                     num(vectorRead.slot.offset) + ", " + num(elementName) + ", " + num(elementRead.slot.offset) + ", " +
                     num(note) + "); }";
  vectorNoteSite_ = applyType->instruction.offset;
}

namespace {

// The C++ variable of a work list's hold (vm/aot/AotWorkLists.h).
[[nodiscard]] std::string workListHold(std::size_t w) { return "workList" + std::to_string(w); }

}  // namespace

std::string MethodWriter::notedVector(std::uint32_t applyType, const std::string& vectorClass) {
  for (std::size_t w = 0; w < workLists_.size(); ++w) {
    if (workLists_[w] != applyType) continue;
    takenWorkLists_.insert(w);
    return workListHold(w) + ".take(st, " + vectorClass + ")";
  }
  return "vexcore::aot::typed::newNotedVector(" + vectorClass + ")";
}

std::string MethodWriter::workListHolds() const {
  std::string holds;
  for (const std::size_t w : takenWorkLists_) {
    holds += "    vexcore::aot::typed::WorkListHold<" + std::to_string(w) + "> " + workListHold(w) + "(env);\n";
  }
  return holds;
}

void MethodWriter::giveBackWorkLists(std::size_t bodyAt) {
  std::string giveBacks;
  for (const std::size_t w : takenWorkLists_) giveBacks += workListHold(w) + ".giveBack(vm); ";
  if (!giveBacks.empty()) replaceAll(code_, kFrameExit, giveBacks + kFrameExit, bodyAt);
}

bool MethodWriter::newEmptyVector(const LaidOutInstruction& entry) {
  const LaidOutInstruction* const next = emptyVectorConstruct(entry);
  if (next == nullptr) return false;
  const int b = entry.stackDepth - 2;
  line(sv(b, TypedForm::Atom) + " = vexcore::aot::typed::newEmptyVector(st, " + sv(b, TypedForm::Atom) + ", " +
       sv(b + 1, TypedForm::Atom) + ");");
  if (vectorNoteSite_ == entry.instruction.offset) {
    line(vectorNoteClose_);
    vectorNoteSite_ = UINT32_MAX;
  }
  madeAlready_.insert(next->instruction.offset);
  freshVectorUse_ = UINT32_MAX;
  const LaidOutInstruction* const use = next + 1;
  if (current_->vectorType != 0 && use != layout_.instructions.data() + layout_.instructions.size()) {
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

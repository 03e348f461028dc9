// The typed form's reads of names the verifier bound: the scope object of a findproperty or getlex
// (a scope of the method, a captured scope, the script's global or the global of the script that
// defines the name), the slot a getlex, getproperty or getslot reads on it (a file-level or package
// variable, a static of an enclosing class, a builtin class such as Math), and constants that no
// code can change, which are literals in the C++.

#include "tools/lsaotc/translator/MethodWriter.h"

namespace lsaotc {

using vexcore::Opcode;

std::string MethodWriter::boundScopeObject(const lsc::block::Instruction& in) const {
  const BoundScope& scope = current_->scope;
  switch (scope.opcode) {
    case Opcode::GetScopeObject: return "sc[" + num(scope.operand) + "]";
    case Opcode::GetOuterScope: return "vexcore::aot::outerScope(st, " + num(scope.operand) + ")";
    case Opcode::GetGlobalScope: return "st.globalObject()";
    default: return "vexcore::aot::findDef(st, " + num(in.operands[0]) + ")";
  }
}

std::string MethodWriter::slotRead(const std::string& object, const BoundSlot& slot) const {
  if (slot.fixed) return fixedLiteral(slot);
  if (slot.hasOffset && slot.form == TypedForm::Atom) {
    const std::string field = object + ", " + num(slot.offset);
    return slot.storage == 0 ? "vexcore::aot::typed::readAtomField(" + field + ")"
                             : "vexcore::aot::typed::readReferenceField(" + field + ", " + num(slot.storage) + ")";
  }
  if (slot.hasOffset) {
    return "vexcore::aot::typed::read" + slotKind(slot.form) + "Field(" + object + ", " + num(slot.offset) + ")";
  }
  return "vexcore::aot::typed::readAtomSlot(" + object + ", " + num(slot.index) + ")";
}

TypedForm MethodWriter::slotReadForm(const BoundSlot& slot) {
  return slot.fixed || slot.hasOffset ? slot.form : TypedForm::Atom;
}

std::string MethodWriter::fixedLiteral(const BoundSlot& slot) {
  switch (slot.form) {
    case TypedForm::Int: return intLiteral(static_cast<std::int32_t>(slot.fixedValue));
    case TypedForm::Uint: return num(static_cast<std::uint32_t>(slot.fixedValue)) + "u";
    case TypedForm::Boolean: return slot.fixedValue != 0 ? "true" : "false";
    default: return doubleLiteral(slot.fixedValue);
  }
}

bool MethodWriter::boundLex(const LaidOutInstruction& entry) {
  // A getlex of a getter (a call) or of a name the verifier left to run time takes the generic path.
  if (!current_->hasScope || !current_->hasSlot || current_->hasCall) return false;
  // The script's own global object as the scope: script-level code looks a name up among the
  // domain's definitions first, where another block's definition of the same name may come first,
  // so the generic path decides.
  const BoundScope& scope = current_->scope;
  if (scope.opcode == Opcode::GetGlobalScope || (scope.opcode != Opcode::FindDef && scope.operand == 0)) return false;
  const BoundSlot& slot = current_->slot;
  const int d = entry.stackDepth;
  // A scope object is never null: the slot is read on it at once.
  const std::string read = slotRead("vexcore::atomObject(" + boundScopeObject(entry.instruction) + ")", slot);
  line(sv(d, after(d)) + " = " + convertText(read, slotReadForm(slot), after(d)) + ";");
  return true;
}

}  // namespace lsaotc

// The typed form's reads of names the verifier bound: the scope object of a findproperty or getlex
// (a scope of the method, a captured scope, the script's global or the global of the script that
// defines the name), the slot a getlex, getproperty or getslot reads on it (a file-level or package
// variable, a static of an enclosing class, a builtin class such as Math), and constants that no
// code can change, which are literals in the C++.

#include <algorithm>
#include <set>

#include "tools/lsaotc/translator/MethodWriter.h"
#include "tools/lsaotc/translator/OwnTexts.h"
#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsaotc/translator/TypedValues.h"
#include "vm/format/DefinitionNotes.h"

namespace lsaotc {

using lsc::block::Instruction;
using vexcore::Opcode;

std::uint32_t MethodWriter::definitionNote(std::uint32_t name) const {
  return definitionNotes_
      .try_emplace(name, static_cast<std::uint32_t>(definitionNotes_.size() % vexcore::kDefinitionNotes))
      .first->second;
}

std::string MethodWriter::definitionLookup(std::uint32_t name) const {
  return "vexcore::aot::findDef(st, " + num(name) + ", " + num(definitionNote(name)) + ")";
}

std::string MethodWriter::boundScopeObject(const lsc::block::Instruction& in) const {
  const BoundScope& scope = current_->scope;
  switch (scope.opcode) {
    case Opcode::GetScopeObject: return "sc[" + num(scope.operand) + "]";
    case Opcode::GetOuterScope: return "vexcore::aot::outerScope(st, " + num(scope.operand) + ")";
    case Opcode::GetGlobalScope: return "st.globalObject()";
    default: return definitionLookup(in.operands[0]);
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

namespace {

// Whether an instruction leaves one value computed from the top `operands` values (its result) with
// no effect and no error: a local's read, a constant, or arithmetic and conversions of numbers.
[[nodiscard]] bool computesQuietly(const VerifiedInstruction& v, int operands) {
  const FrameForms& forms = v.before;
  const auto localCount = static_cast<std::int32_t>(forms.values.size()) - forms.stackDepth;
  for (int k = 1; k <= operands; ++k) {
    if (forms.stackDepth < k || !isNumeric(forms.stack(forms.stackDepth - k, localCount))) return false;
  }
  return true;
}

// How many operand-stack values such an instruction takes, or -1; a read of a declared slot (with no
// name parts at run time) of an object proven not null (receiverProven) is one too.
[[nodiscard]] int quietOperands(const Instruction& in, const VerifiedInstruction& v, int runtimeNameParts,
                                bool receiverProven) {
  if (localRead(in) >= 0) return 0;
  switch (in.opcode) {
    case Opcode::PushByte: case Opcode::PushShort: case Opcode::PushInt: case Opcode::PushUint:
    case Opcode::PushDouble: case Opcode::PushNaN: case Opcode::PushTrue: case Opcode::PushFalse:
    case Opcode::PushNull:
      return 0;
    case Opcode::GetProperty: case Opcode::GetSlot:
      return v.hasSlot && !v.hasCall && runtimeNameParts == 0 && receiverProven ? 1 : -1;
    case Opcode::ConvertD: case Opcode::ConvertI: case Opcode::CoerceD: case Opcode::Negate:
      return computesQuietly(v, 1) ? 1 : -1;
    case Opcode::Add: case Opcode::Subtract: case Opcode::Multiply: case Opcode::Divide:
      return computesQuietly(v, 2) ? 2 : -1;
    default:
      return -1;
  }
}

}  // namespace

const VerifiedInstruction* MethodWriter::classReceiverUse(const LaidOutInstruction& entry) const {
  const int d = entry.stackDepth;
  // The operand-stack slots that hold a copy of a register proven not null here: no instruction
  // before the call writes a register.
  std::set<int> provenCopies;
  for (auto k = static_cast<std::size_t>(&entry - layout_.instructions.data()) + 1; k < layout_.instructions.size(); ++k) {
    const LaidOutInstruction& next = layout_.instructions[k];
    if (!next.reached || next.branchTarget) return nullptr;
    const Instruction& in = next.instruction;
    const VerifiedInstruction& v = types_->instructions.at(in.offset);
    const Opcode opcode = in.opcode;
    if (runtimeParts(block_, in) == 0) {
      if ((opcode == Opcode::GetProperty || opcode == Opcode::GetSlot) && v.hasSlot && !v.hasCall &&
          next.stackDepth - 1 == d) {
        return &v;
      }
      if ((opcode == Opcode::CallProperty || opcode == Opcode::CallPropVoid) && v.hasCall && v.call.objectReceiver &&
          !v.call.interfaceCall && next.stackDepth - 1 - static_cast<int>(v.call.argc) == d) {
        return &v;
      }
    }
    // Anything else must be one of the call's arguments, computed without effects above the class.
    const int top = next.stackDepth - 1;
    const bool receiverProven = top >= 0 && (provenCopies.count(top) != 0 ||
                                             std::find(v.nullChecks.begin(), v.nullChecks.end(), top) == v.nullChecks.end());
    const int operands = quietOperands(in, v, runtimeParts(block_, in), receiverProven);
    if (operands < 0 || next.stackDepth - operands <= d) return nullptr;
    const int result = next.stackDepth - operands;
    provenCopies.erase(result);
    if (localRead(in) >= 0 && provenRegisters_.registerProven(localRead(in))) provenCopies.insert(result);
  }
  return nullptr;
}

bool MethodWriter::readsOtherClass(const LaidOutInstruction& entry) const {
  if (entry.instruction.opcode != Opcode::GetLex) return false;
  const VerifiedInstruction& v = types_->instructions.at(entry.instruction.offset);
  return v.hasScope && v.hasSlot && !v.hasCall && v.slot.classBinding && v.scope.opcode == Opcode::FindDef &&
         v.after.stack(entry.stackDepth, types_->localCount) == TypedForm::Atom;
}

void MethodWriter::findKeptClasses() {
  std::set<std::uint32_t> read;
  for (const LaidOutInstruction& entry : layout_.instructions) {
    if (!entry.reached || !readsOtherClass(entry)) continue;
    const std::uint32_t name = entry.instruction.operands[0];
    if (!read.insert(name).second || inLoop(entry.instruction.offset)) keptClasses_.insert(name);
  }
}

bool MethodWriter::boundLex(const LaidOutInstruction& entry) {
  // A getlex of a getter (a call) or of a name the verifier left to run time takes the generic path.
  if (!current_->hasScope || !current_->hasSlot || current_->hasCall) return false;
  const BoundScope& scope = current_->scope;
  const BoundSlot& slot = current_->slot;
  const int d = entry.stackDepth;
  if (scope.opcode == Opcode::GetGlobalScope || (scope.opcode != Opcode::FindDef && scope.operand == 0)) {
    // The script's own global object as the scope: script-level code with only that object on its
    // scope stack looks a name up among the domain's definitions, where another block's definition
    // of the same name may come first. The domain's definition (cached per block) decides: when it
    // is the script's own global object, the slot is read there (a fixed constant is its literal).
    // Any other code searches its scopes first, and any other answer takes the generic path.
    // Once found so in a call, it stays so, and a loop's reads test a local.
    if (entry.scopeDepth != 1) return false;
    const std::uint32_t nameIndex = entry.instruction.operands[0];
    const std::string name = num(nameIndex);
    const std::string own = vars_.ownDefinition(nameIndex);
    line("if (" + own + " || (" + own + " = vexcore::aot::definedByOwnGlobal(st, " + name + ", " +
       num(definitionNote(nameIndex)) + "))) [[likely]] {");
    line("  " + sv(d, after(d)) + " = " +
         convertText(slotRead("vexcore::atomObject(st.globalObject())", slot), slotReadForm(slot), after(d)) + ";");
    line("} else {");
    line("  " + sv(d, TypedForm::Atom) + " = vexcore::aot::getLex(st, " + name + ", " + num(entry.scopeDepth) + ");");
    if (isNative(after(d))) {
      line("  " + sv(d, after(d)) + " = " + convertText(sv(d, TypedForm::Atom), TypedForm::Atom, after(d)) + ";");
    }
    line("}");
    return true;
  }
  // A class another script defines: its class object, noted once made, and kept for the call where
  // the body reads it again (findKeptClasses). When a read of one of its slots comes next, or a call
  // of its static method with arguments computed without effects, the class's null test is made here
  // (it would throw there with nothing seen run between), so that the read's or call's own test goes.
  // A class read once for anything else (a vector's type argument, a construction) is read as any
  // definition's slot, below: that read's form tells the C++ compiler the value is an object.
  const std::uint32_t nameIndex = entry.instruction.operands[0];
  const bool otherClass = readsOtherClass(entry);
  const VerifiedInstruction* classRead = trustsNullProofs_ && otherClass ? classReceiverUse(entry) : nullptr;
  const bool kept = keptClasses_.count(nameIndex) != 0;
  if (otherClass && (kept || classRead != nullptr)) {
    line(sv(d, TypedForm::Atom) + " = vexcore::aot::" + (classRead != nullptr ? "typed::boundClass" : "knownClass") +
         "(st, " + (kept ? vars_.knownClass(nameIndex) + ", " : "") + num(nameIndex) + ", " +
         num(definitionNote(nameIndex | vexcore::kClassNoteName)) + ", " + num(slot.offset) + ");");
    if (classRead != nullptr) {
      classReadBy_ = classRead;
      classReadSlot_ = d;
    }
    return true;
  }
  // A scope object is never null: the slot is read on it at once.
  const std::string read = slotRead("vexcore::atomObject(" + boundScopeObject(entry.instruction) + ")", slot);
  line(sv(d, after(d)) + " = " + convertText(read, slotReadForm(slot), after(d)) + ";");
  return true;
}

}  // namespace lsaotc

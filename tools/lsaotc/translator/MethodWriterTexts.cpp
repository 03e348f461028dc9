// The typed form's joined texts (MethodWriter.h): a chain of + over strings and numbers becomes one
// call that makes its string, with no string for a number or a partial result.

#include "tools/lsaotc/translator/MethodWriter.h"

namespace lsaotc {

using vexcore::Opcode;

namespace {

// The form in which a part of a kind is copied, and the TextPart expression over the copy.
TypedForm textPartForm(TextKind kind) {
  switch (kind) {
    case TextKind::Int: return TypedForm::Int;
    case TextKind::Uint: return TypedForm::Uint;
    case TextKind::Number: return TypedForm::Number;
    case TextKind::Boolean: return TypedForm::Boolean;
    case TextKind::String:
    case TextKind::None: break;
  }
  return TypedForm::Atom;
}

std::string textPartOf(TextKind kind, const std::string& variable) {
  switch (kind) {
    case TextKind::Int:
    case TextKind::Uint: return "vexcore::TextPart::ofInteger(" + variable + ")";
    case TextKind::Number: return "vexcore::TextPart::ofNumber(" + variable + ")";
    case TextKind::Boolean: return "vexcore::TextPart::ofBoolean(" + variable + ")";
    case TextKind::String:
    case TextKind::None: break;
  }
  return "vexcore::TextPart::ofStringAtom(" + variable + ")";
}

}  // namespace

std::vector<std::string> MethodWriter::textParts(int i, TextKind kind, std::uint32_t offset, const char* side) {
  if (const auto found = pendingTexts_.find(i); found != pendingTexts_.end()) {
    std::vector<std::string> parts = std::move(found->second);
    pendingTexts_.erase(found);
    return parts;
  }
  const TypedForm form = textPartForm(kind);
  const std::string variable = vars_.textPart(offset, side, isNative(form) ? cppTypeOf(form) : "uint64_t");
  line(variable + " = " + slotAs(i, before(i), form) + ";");
  return {textPartOf(kind, variable)};
}

void MethodWriter::joinTexts(const LaidOutInstruction& entry) {
  const int t = entry.stackDepth - 1;
  const std::uint32_t offset = entry.instruction.offset;
  std::vector<std::string> parts = textParts(t - 1, current_->joinLeft, offset, "l");
  std::vector<std::string> right = textParts(t, current_->joinRight, offset, "r");
  parts.insert(parts.end(), right.begin(), right.end());
  pendingTexts_[t - 1] = std::move(parts);
}

bool MethodWriter::addJoinsTexts() const { return current_->joinLeft != TextKind::None; }

bool MethodWriter::coerceKeepsString(int i) const { return pendingTexts_.count(i) != 0 || current_->coercesString; }

bool MethodWriter::keepsPendingTexts(const LaidOutInstruction& entry) const {
  if (entry.branchTarget) return false;
  switch (entry.instruction.opcode) {
    // Pushes read no operand.
    case Opcode::PushString: case Opcode::PushByte: case Opcode::PushShort: case Opcode::PushInt:
    case Opcode::PushUint: case Opcode::PushDouble: case Opcode::PushTrue: case Opcode::PushFalse:
    case Opcode::PushNull: case Opcode::PushUndefined: case Opcode::PushNaN: case Opcode::GetLocal:
    case Opcode::GetLocal0: case Opcode::GetLocal1: case Opcode::GetLocal2: case Opcode::GetLocal3:
    case Opcode::Nop: case Opcode::Label:
      return true;
    case Opcode::Add: return addJoinsTexts();
    case Opcode::CoerceS: return coerceKeepsString(entry.stackDepth - 1);
    default: return false;
  }
}

void MethodWriter::flushTexts(int ownTextSlot) {
  for (const auto& [slot, parts] : pendingTexts_) {
    std::string list;
    for (const std::string& part : parts) list += (list.empty() ? "" : ", ") + part;
    // An own-text append takes its parts as arguments, so that its inline path knows their kinds.
    const std::string call = slot == ownTextSlot ? "appendToOwnText(st, " + list + ")" : "joinText(st, {" + list + "})";
    line(sv(slot, TypedForm::Atom) + " = vexcore::aot::typed::" + call + ";");
  }
  pendingTexts_.clear();
}

void MethodWriter::shareReadOwnText(int index, const LaidOutInstruction& entry) {
  const int i = localRead(entry.instruction);
  if (i < 0 || ownTexts_.registers.count(i) == 0 || ownTexts_.keepingReads.count(index) != 0) return;
  if (isNative(current_->before.local(i))) return;  // a native value, no string
  line("vexcore::aot::typed::shareOwnText(" + sv(entry.stackDepth, TypedForm::Atom) + ");");
}

}  // namespace lsaotc

// The typed form's rules (MethodWriter.h): transfers between forms at joins, inline C++ for
// instructions over native values, slots and calls the verifier bound, and the boxed fallback.

#include "tools/lsaotc/translator/MethodWriter.h"

#include "tools/lsaotc/translator/InlineOperations.h"

#include "vm/format/AotValueKind.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace lsaotc {

using lsc::block::Instruction;
using vexcore::Opcode;

bool MethodWriter::typesMatchLayout() const {
  for (const LaidOutInstruction& entry : layout_.instructions) {
    if (!entry.reached) continue;
    const auto found = types_->instructions.find(entry.instruction.offset);
    if (found == types_->instructions.end() || !found->second.hasAfter) return false;
    if (found->second.before.stackDepth != entry.stackDepth) return false;
  }
  return types_->localCount >= static_cast<int>(body_.localCount);
}

std::string MethodWriter::transfer(const FrameForms& from, const FrameForms& to) {
  std::string text;
  const int locals = types_->localCount;
  for (int i = 0; i < locals; ++i) {
    if (from.local(i) != to.local(i)) {
      text += rv(i, to.local(i)) + " = " + convertText(rv(i, from.local(i)), from.local(i), to.local(i)) + "; ";
    }
  }
  const int depth = std::min(from.stackDepth, to.stackDepth);
  for (int j = 0; j < depth; ++j) {
    const TypedForm a = from.stack(j, locals);
    const TypedForm b = to.stack(j, locals);
    if (a != b) text += sv(j, b) + " = " + slotAs(j, a, b) + "; ";
  }
  return text;
}

namespace {

// Instructions that leave no result on the operand stack (the others leave one).
bool leavesNoResult(Opcode opcode) {
  switch (opcode) {
    case Opcode::SetProperty: case Opcode::InitProperty: case Opcode::SetSuper: case Opcode::SetSlot:
    case Opcode::SetGlobalSlot: case Opcode::CallPropVoid: case Opcode::CallSuperVoid: case Opcode::ConstructSuper:
    case Opcode::Throw: case Opcode::ReturnValue: case Opcode::ReturnVoid: case Opcode::Jump: case Opcode::IfTrue:
    case Opcode::IfFalse: case Opcode::IfEq: case Opcode::IfNe: case Opcode::IfStrictEq: case Opcode::IfStrictNe:
    case Opcode::IfLt: case Opcode::IfLe: case Opcode::IfGt: case Opcode::IfGe: case Opcode::IfNlt: case Opcode::IfNle:
    case Opcode::IfNgt: case Opcode::IfNge: case Opcode::LookupSwitch: case Opcode::PushScope: case Opcode::PushWith:
    case Opcode::PopScope: case Opcode::Pop: case Opcode::Kill: case Opcode::Si8: case Opcode::Si16: case Opcode::Si32:
    case Opcode::Sf32: case Opcode::Sf64: case Opcode::DebugLine: case Opcode::DebugFile: case Opcode::BkptLine:
    case Opcode::Dxns: case Opcode::DxnsLate: case Opcode::Nop: case Opcode::Label: case Opcode::Bkpt:
    case Opcode::Timestamp: case Opcode::Debug: case Opcode::SetLocal: case Opcode::SetLocal0: case Opcode::SetLocal1:
    case Opcode::SetLocal2: case Opcode::SetLocal3:
      return true;
    default:
      return false;
  }
}

bool isInteger(TypedForm form) { return form == TypedForm::Int || form == TypedForm::Uint; }

// The C++ type in which a direct call passes a `*` argument (its Atom, code 0) or a String,
// Namespace or class-typed one (its untagged pointer, by AotValueKind code), as the callee takes it.
std::string pointerArgumentType(std::uint8_t pointerKind) {
  switch (static_cast<vexcore::AotValueKind>(pointerKind)) {
    case vexcore::AotValueKind::kString: return "vexcore::String*";
    case vexcore::AotValueKind::kNamespace: return "vexcore::Namespace*";
    default: return "uint64_t";
  }
}

// A parameter's default as the callee's native form takes it (BoundCall::defaults).
std::string defaultArgument(TypedForm form, std::uint8_t pointerKind, std::uint64_t word) {
  switch (form) {
    case TypedForm::Number: return "std::bit_cast<double>(uint64_t{" + std::to_string(word) + "u})";
    case TypedForm::Int: return "static_cast<int32_t>(" + std::to_string(word) + "u)";
    case TypedForm::Uint: return "uint32_t{" + std::to_string(word) + "u}";
    case TypedForm::Boolean: return word != 0 ? "true" : "false";
    case TypedForm::Atom: break;
  }
  if (pointerKind != 0) return "static_cast<" + pointerArgumentType(pointerKind) + ">(0)";
  return "uint64_t{" + std::to_string(word) + "u}";
}

}  // namespace

std::string MethodWriter::returnNative(const std::string& native) {
  std::string text = "{ ";
  if (hasHandlers_) text += "tryFrame.endTry(); ";
  text += std::string("const ") + cppTypeOf(typedFormOf(returnForm_)) + " result = " + native +
          "; " + kFrameExit + "return result; }";
  return text;
}

std::optional<std::string> MethodWriter::forwardedReturn(const FrameForms* from, std::uint32_t target) {
  const TypedForm declared = typedFormOf(returnForm_);
  if (types_ == nullptr || from == nullptr || !isNative(declared)) return std::nullopt;
  const int index = layout_.indexAt(target);
  if (index < 0) return std::nullopt;
  const LaidOutInstruction& at = layout_.instructions[static_cast<std::size_t>(index)];
  if (!at.reached || at.instruction.opcode != Opcode::ReturnValue || at.stackDepth < 1 ||
      from->stackDepth != at.stackDepth) {
    return std::nullopt;
  }
  const int top = at.stackDepth - 1;
  const TypedForm form = from->stack(top, types_->localCount);
  if (!isNative(form)) return std::nullopt;
  return returnNative(slotAs(top, form, declared));
}

MethodWriter::ExactInteger MethodWriter::nativeExact(const std::string& variable, TypedForm form) {
  return ExactInteger{"static_cast<int64_t>(" + variable + ")", "static_cast<uint32_t>(" + variable + ")", "",
                      form == TypedForm::Int ? 0x1p31 : 0x1p32};
}

MethodWriter::ExactInteger MethodWriter::exactOne() { return ExactInteger{"int64_t{1}", "1u", "", 1}; }

std::optional<MethodWriter::ExactInteger> MethodWriter::exactOperand(int i, TypedForm form) {
  switch (form) {
    case TypedForm::Int:
    case TypedForm::Uint: return nativeExact(sv(i, form), form);
    case TypedForm::Number: {
      const auto found = exact_.find(i);
      if (found != exact_.end()) return found->second;
      break;
    }
    case TypedForm::Boolean:
    case TypedForm::Atom: break;
  }
  return std::nullopt;
}

std::optional<MethodWriter::ExactInteger> MethodWriter::exactResult(const ExactInteger& a, const ExactInteger& b,
                                                                      const char* op, char place, int index) {
  const bool product = std::string_view(op) == " * ";
  const double bound = product ? a.bound * b.bound : a.bound + b.bound;
  // Every bound is a sum or product of powers of two, exact as a double: below 2^63 the int64_t
  // arithmetic cannot overflow, whatever the values.
  if (!(bound < 0x1p63)) return product ? std::optional<ExactInteger>(wideProduct(a, b, place, index)) : std::nullopt;
  ExactInteger made;
  made.value = vars_.exactValue(place, index);
  made.low = vars_.exactLow(place, index);
  made.bound = bound;
  // A sum is -0 only where both operands are, a difference only where its first is.
  made.mayBeNegativeZero = product || (std::string_view(op) == " + " ? a.mayBeNegativeZero && b.mayBeNegativeZero
                                                                       : a.mayBeNegativeZero);
  line(made.value + " = " + a.value + op + b.value + ";");
  line(made.low + " = " + a.low + op + b.low + ";");
  // Exact operands give an exact double result when the result is a double (|value| <= 2^53).
  std::string exact;
  for (const std::string* flag : {&a.exact, &b.exact}) {
    if (!flag->empty()) exact += (exact.empty() ? "" : " && ") + *flag;
  }
  if (bound > 0x1p53) exact += std::string(exact.empty() ? "" : " && ") + "vexcore::aot::typed::isDoubleExact(" + made.value + ")";
  if (!exact.empty()) {
    made.exact = vars_.exactFlag(place, index);
    line(made.exact + " = " + exact + ";");
  }
  return made;
}

void MethodWriter::makeExact(int i, Opcode opcode, int x, int y) {
  if (after(i) != TypedForm::Number) return;
  const std::optional<ExactInteger> a = exactOperand(x, before(x));
  // y < 0: the constant 1 of an increment or decrement.
  const std::optional<ExactInteger> b =
      y < 0 ? std::optional<ExactInteger>(exactOne()) : exactOperand(y, before(y));
  if (!a || !b) return;
  const char* op = opcode == Opcode::Multiply                                   ? " * "
                   : opcode == Opcode::Subtract || opcode == Opcode::Decrement ? " - "
                                                                                : " + ";
  std::optional<ExactInteger> made = exactResult(*a, *b, op, 's', i);
  if (!made) return;
  takeDoubleOfExactSum(sv(i, TypedForm::Number), *made);
  madeExact_.emplace(i, std::move(*made));
}

void MethodWriter::takeDoubleOfExactSum(const std::string& number, const ExactInteger& sum) {
  // The double equals the integer, -0 aside: one conversion of the integer sum replaces the
  // conversions and additions of the operands' doubles.
  if (sum.exact.empty() && sum.bound <= 0x1p53 && !sum.mayBeNegativeZero) {
    line(number + " = static_cast<double>(" + sum.value + ");");
  }
}

void MethodWriter::integerRemainder(int x, int y) {
  const std::string dividend = "static_cast<int64_t>(" + sv(x, before(x)) + ")";
  const std::string divisor = "static_cast<int64_t>(" + sv(y, before(y)) + ")";
  const TypedForm form = after(x);
  line(sv(x, form) + " = " +
       convertText("vexcore::aot::typed::integerRemainder(" + dividend + ", " + divisor + ")", TypedForm::Number, form) +
       ";");
  if (form != TypedForm::Number) return;
  // The remainder's integer, for a conversion to int that follows (no double in between).
  const std::optional<ExactInteger> a = exactOperand(x, before(x));
  const std::optional<ExactInteger> b = exactOperand(y, before(y));
  ExactInteger made;
  made.value = vars_.exactValue('s', x);
  made.low = vars_.exactLow('s', x);
  made.exact = vars_.exactFlag('s', x);
  made.bound = std::min(a->bound, b->bound);
  made.mayBeNegativeZero = true;
  line(made.value + " = vexcore::aot::typed::integerRemainderValue(" + dividend + ", " + divisor + ");");
  line(made.low + " = static_cast<uint32_t>(" + made.value + ");");
  line(made.exact + " = " + divisor + " != 0;");
  madeExact_.emplace(x, std::move(made));
}

void MethodWriter::makeExactLocal(int i, bool up) {
  const TypedForm form = current_->before.local(i);
  if (current_->after.local(i) != TypedForm::Number) return;
  std::optional<ExactInteger> a;
  if (form == TypedForm::Int || form == TypedForm::Uint) {
    a = nativeExact(rv(i, form), form);
  } else if (const auto found = exactLocals_.find(i); form == TypedForm::Number && found != exactLocals_.end()) {
    a = found->second;
  }
  if (!a) return;
  std::optional<ExactInteger> made = exactResult(*a, exactOne(), up ? " + " : " - ", 'r', i);
  if (!made) return;
  takeDoubleOfExactSum(rv(i, TypedForm::Number), *made);
  madeExactLocal_.emplace(i, std::move(*made));
}

std::string MethodWriter::slotAs(int i, TypedForm from, TypedForm to) {
  const std::string plain = convertText(sv(i, from), from, to);
  if (from != TypedForm::Number || (to != TypedForm::Int && to != TypedForm::Uint)) return plain;
  const auto found = exact_.find(i);
  if (found == exact_.end()) return plain;
  const std::string& bits = found->second.low;
  const std::string wrapped = to == TypedForm::Int ? "static_cast<int32_t>(" + bits + ")" : bits;
  if (found->second.exact.empty()) return wrapped;
  return "(" + found->second.exact + " ? " + wrapped + " : " + plain + ")";
}

bool MethodWriter::isProvenObject(int i) const {
  if (current_ == classReadBy_ && i == classReadSlot_) return true;
  const std::vector<std::int32_t>& checks = current_->nullChecks;
  return trustsNullProofs_ &&
         (std::find(checks.begin(), checks.end(), i) == checks.end() || provenRegisters_.holdsProven(i));
}

int unchangedStackSlots(const LaidOutInstruction& entry, int depthAfter) {
  const Opcode opcode = entry.instruction.opcode;
  if (!fallsThrough(opcode)) return 0;
  return opcode == Opcode::Swap ? entry.stackDepth - 2 : depthAfter - (leavesNoResult(opcode) ? 0 : 1);
}

std::string MethodWriter::untaggedArgument(int i, const std::string& type) {
  // A value known not to be null loses its tag by a subtraction, which the C++ compiler cancels
  // against the tag its read added: the callee's null tests of it then fold into the caller's.
  const char* const untag = trustsNullProofs_ && provenRegisters_.holdsProven(i) ? "provenArgument" : "untaggedArgument";
  return "vexcore::aot::typed::" + std::string(untag) + "<" + type + ">(" + slotAs(i, before(i), TypedForm::Atom) + ")";
}

std::string MethodWriter::slotObject(int i) {
  const std::string atom = slotAs(i, before(i), TypedForm::Atom);
  if (isProvenObject(i)) return "vexcore::aot::typed::provenObject(" + atom + ")";
  return boundObjectOf(i, atom);
}

std::string MethodWriter::boundObjectOf(int i, const std::string& atom) const {
  const char* const bound = taggedObjects_.count(i) != 0 ? "boundTaggedObject" : "boundObject";
  return "vexcore::aot::typed::" + std::string(bound) + "(st, " + atom + ")";
}

void MethodWriter::findStoredObjectFields() {
  storedObjectFields_.clear();
  for (const LaidOutInstruction& entry : layout_.instructions) {
    const Opcode opcode = entry.instruction.opcode;
    if (!entry.reached || (opcode != Opcode::SetProperty && opcode != Opcode::InitProperty && opcode != Opcode::SetSlot)) {
      continue;
    }
    const VerifiedInstruction& v = types_->instructions.at(entry.instruction.offset);
    if (v.hasSlot && v.slot.hasOffset && v.slot.holdsObjectPointer) storedObjectFields_.insert({v.slot.index, v.slot.offset});
  }
}

void MethodWriter::settleExact(const LaidOutInstruction& entry) {
  const FrameForms& A = current_->after;
  // The slots below `unchanged` hold what they held before the instruction.
  const int unchanged = unchangedStackSlots(entry, A.stackDepth);
  for (auto it = exact_.begin(); it != exact_.end();) {
    const bool kept = it->first < unchanged && it->first < A.stackDepth && after(it->first) == TypedForm::Number;
    it = kept ? std::next(it) : exact_.erase(it);
  }
  if (madeExact_) {
    exact_.insert_or_assign(madeExact_->first, std::move(madeExact_->second));
    madeExact_.reset();
  }
  for (auto it = taggedObjects_.begin(); it != taggedObjects_.end();) {
    it = *it < unchanged && *it < A.stackDepth && after(*it) == TypedForm::Atom ? std::next(it) : taggedObjects_.erase(it);
  }
  if (madeTaggedObject_) {
    taggedObjects_.insert(*madeTaggedObject_);
    madeTaggedObject_.reset();
  }
  const std::vector<int> written = writtenRegisters(entry.instruction);
  for (auto it = exactLocals_.begin(); it != exactLocals_.end();) {
    const bool kept = std::find(written.begin(), written.end(), it->first) == written.end() &&
                      A.local(it->first) == TypedForm::Number;
    it = kept ? std::next(it) : exactLocals_.erase(it);
  }
  if (madeExactLocal_) {
    exactLocals_.insert_or_assign(madeExactLocal_->first, std::move(madeExactLocal_->second));
    madeExactLocal_.reset();
  }
}

bool MethodWriter::typedInstruction(const LaidOutInstruction& entry) {
  const Instruction& in = entry.instruction;
  const int d = entry.stackDepth;
  const int t = d - 1;
  const std::uint32_t next = in.offset + in.length;
  const auto target = [&] { return static_cast<std::uint32_t>(static_cast<std::int64_t>(next) + in.operands[0]); };
  const FrameForms& B = current_->before;
  const FrameForms& A = current_->after;
  // The value of stack slot i as a form (its own form converted).
  const auto value = [&](int i, TypedForm form) { return slotAs(i, before(i), form); };
  const auto store = [&](int i, const std::string& expression, TypedForm form) {
    const std::string target = sv(i, after(i));
    const std::string source = convertText(expression, form, after(i));
    if (source != target) line(target + " = " + source + ";");
  };

  if (madeAlready_.erase(in.offset) != 0) return true;
  if (heldInstruction(entry)) return true;
  switch (in.opcode) {
    case Opcode::Bkpt:
    case Opcode::Nop:
    case Opcode::Label:
    case Opcode::Timestamp:
    case Opcode::Debug:
    case Opcode::Pop:
      return true;
    case Opcode::DebugLine:
    case Opcode::BkptLine:
    case Opcode::DebugFile:
    case Opcode::Jump:
    case Opcode::PopScope: {
      std::string unused;
      return instruction(entry, unused);
    }

    case Opcode::PushByte:
    case Opcode::PushShort:
    case Opcode::PushInt:
    case Opcode::PushUint:
    case Opcode::PushDouble:
    case Opcode::PushTrue:
    case Opcode::PushFalse:
    case Opcode::PushNaN: {
      if (!isNative(after(d))) return false;
      const auto index = static_cast<std::size_t>(in.operands.empty() ? 0 : in.operands[0]);
      switch (in.opcode) {
        case Opcode::PushByte: store(d, intLiteral(static_cast<std::int8_t>(in.operands[0])), TypedForm::Int); break;
        case Opcode::PushShort: store(d, intLiteral(static_cast<std::int16_t>(in.operands[0])), TypedForm::Int); break;
        case Opcode::PushInt:
          if (index >= block_.pools.ints.size()) return false;
          store(d, intLiteral(block_.pools.ints[index]), TypedForm::Int);
          break;
        case Opcode::PushUint:
          if (index >= block_.pools.uints.size()) return false;
          store(d, num(block_.pools.uints[index]) + "u", TypedForm::Uint);
          break;
        case Opcode::PushDouble:
          if (index >= block_.pools.doubles.size()) return false;
          store(d, doubleLiteral(block_.pools.doubles[index]), TypedForm::Number);
          break;
        case Opcode::PushTrue: store(d, "true", TypedForm::Boolean); break;
        case Opcode::PushFalse: store(d, "false", TypedForm::Boolean); break;
        default: store(d, "std::numeric_limits<double>::quiet_NaN()", TypedForm::Number); break;
      }
      return true;
    }

    case Opcode::GetLocal:
    case Opcode::GetLocal0:
    case Opcode::GetLocal1:
    case Opcode::GetLocal2:
    case Opcode::GetLocal3: {
      const int i = localRead(in);
      if (!isNative(B.local(i)) && !isNative(after(d))) return false;
      store(d, rv(i, B.local(i)), B.local(i));
      // The register's exact integer goes with its value.
      if (const auto found = exactLocals_.find(i); found != exactLocals_.end() && B.local(i) == TypedForm::Number &&
                                                   after(d) == TypedForm::Number) {
        ExactInteger copy{vars_.exactValue('s', d), vars_.exactLow('s', d), "", found->second.bound,
                          found->second.mayBeNegativeZero};
        line(copy.value + " = " + found->second.value + ";");
        line(copy.low + " = " + found->second.low + ";");
        if (!found->second.exact.empty()) {
          copy.exact = vars_.exactFlag('s', d);
          line(copy.exact + " = " + found->second.exact + ";");
        }
        madeExact_.emplace(d, std::move(copy));
      }
      return true;
    }
    case Opcode::SetLocal:
    case Opcode::SetLocal0:
    case Opcode::SetLocal1:
    case Opcode::SetLocal2:
    case Opcode::SetLocal3: {
      const int i = localWrite(in);
      if (!isNative(before(t)) && !isNative(A.local(i))) return false;
      line(rv(i, A.local(i)) + " = " + value(t, A.local(i)) + ";");
      return true;
    }
    case Opcode::IncLocal:
    case Opcode::DecLocal:
    case Opcode::IncLocalI:
    case Opcode::DecLocalI: {
      const int i = static_cast<int>(in.operands[0]);
      if (!isNative(B.local(i))) return false;
      const bool integer = in.opcode == Opcode::IncLocalI || in.opcode == Opcode::DecLocalI;
      const bool up = in.opcode == Opcode::IncLocal || in.opcode == Opcode::IncLocalI;
      const std::string old = rv(i, B.local(i));
      const std::string result =
          integer ? "static_cast<int32_t>(static_cast<uint32_t>(" + convertText(old, B.local(i), TypedForm::Int) + ") " +
                        (up ? "+" : "-") + " 1u)"
                  : "(" + convertText(old, B.local(i), TypedForm::Number) + (up ? " + 1.0)" : " - 1.0)");
      line(rv(i, A.local(i)) + " = " + convertText(result, integer ? TypedForm::Int : TypedForm::Number, A.local(i)) + ";");
      if (!integer) makeExactLocal(i, up);
      return true;
    }
    case Opcode::Dup:
      if (!isNative(before(t))) return false;
      store(d, sv(t, before(t)), before(t));
      return true;
    case Opcode::Swap: {
      if (!isNative(before(t)) && !isNative(before(t - 1))) return false;
      line("{ const auto top = " + sv(t, before(t)) + "; const auto under = " + sv(t - 1, before(t - 1)) + "; " +
           sv(t - 1, after(t - 1)) + " = " + convertText("top", before(t), after(t - 1)) + "; " + sv(t, after(t)) +
           " = " + convertText("under", before(t - 1), after(t)) + "; }");
      return true;
    }

    case Opcode::CoerceA:
    case Opcode::ConvertI:
    case Opcode::CoerceI:
    case Opcode::ConvertU:
    case Opcode::CoerceU:
    case Opcode::ConvertD:
    case Opcode::CoerceD:
    case Opcode::ConvertB:
    case Opcode::CoerceB:
      if (!isNative(before(t))) return in.opcode == Opcode::CoerceA;
      store(t, value(t, after(t)), after(t));
      return true;

    case Opcode::CoerceS: return coerceKeepsString(t);
    case Opcode::Coerce:
      return (current_->coerceKeepsValue && !isNative(before(t))) || keepsFreshVector(entry) || coercesShiftedElement(entry);
    case Opcode::Add:
      if (addJoinsTexts()) {
        joinTexts(entry);
        return true;
      }
      if (((isNumeric(before(t - 1)) && !isNative(before(t))) || (!isNative(before(t - 1)) && isNumeric(before(t)))) &&
          &entry + 1 != layout_.instructions.data() + layout_.instructions.size() &&
          convertsToNumber(entry, *(&entry + 1), t - 1)) {
        // A Number and an untyped value, converted to a Number at once: that conversion is made here.
        const bool numberFirst = isNumeric(before(t - 1));
        const std::string sum = numberFirst ? "numberPlusAtom(st, " + value(t - 1, TypedForm::Number) + ", " + sv(t, TypedForm::Atom)
                                            : "atomPlusNumber(st, " + sv(t - 1, TypedForm::Atom) + ", " + value(t, TypedForm::Number);
        line(sv(t - 1, TypedForm::Number) + " = vexcore::aot::typed::" + sum + ");");
        madeAlready_.insert((&entry + 1)->instruction.offset);
        return true;
      }
      [[fallthrough]];
    case Opcode::Subtract:
    case Opcode::Multiply:
    case Opcode::Divide:
    case Opcode::Modulo: {
      if (!isNumeric(before(t)) || !isNumeric(before(t - 1))) return false;
      if (in.opcode == Opcode::Modulo && isInteger(before(t - 1)) && isInteger(before(t))) {
        integerRemainder(t - 1, t);
        return true;
      }
      const std::string x = value(t - 1, TypedForm::Number);
      const std::string y = value(t, TypedForm::Number);
      std::string result;
      switch (in.opcode) {
        case Opcode::Add: result = "(" + x + " + " + y + ")"; break;
        case Opcode::Subtract: result = "(" + x + " - " + y + ")"; break;
        case Opcode::Multiply: result = "(" + x + " * " + y + ")"; break;
        case Opcode::Divide: result = "(" + x + " / " + y + ")"; break;
        default: result = "vexcore::aot::typed::numberRemainder(" + x + ", " + y + ")"; break;
      }
      store(t - 1, result, TypedForm::Number);
      if (in.opcode != Opcode::Divide && in.opcode != Opcode::Modulo) makeExact(t - 1, in.opcode, t - 1, t);
      return true;
    }
    case Opcode::AddI:
    case Opcode::SubtractI:
    case Opcode::MultiplyI:
    case Opcode::BitAnd:
    case Opcode::BitOr:
    case Opcode::BitXor:
    case Opcode::LShift:
    case Opcode::RShift:
    case Opcode::URShift: {
      if (!isNative(before(t)) || !isNative(before(t - 1))) return false;
      const std::string x = "static_cast<uint32_t>(" + value(t - 1, TypedForm::Int) + ")";
      const std::string y = "static_cast<uint32_t>(" + value(t, TypedForm::Int) + ")";
      std::string bits;
      switch (in.opcode) {
        case Opcode::AddI: bits = x + " + " + y; break;
        case Opcode::SubtractI: bits = x + " - " + y; break;
        case Opcode::MultiplyI: bits = x + " * " + y; break;
        case Opcode::BitAnd: bits = x + " & " + y; break;
        case Opcode::BitOr: bits = x + " | " + y; break;
        case Opcode::BitXor: bits = x + " ^ " + y; break;
        case Opcode::LShift: bits = x + " << (" + y + " & 31u)"; break;
        case Opcode::RShift:
          bits = "static_cast<uint32_t>(" + value(t - 1, TypedForm::Int) + " >> (" + y + " & 31u))";
          break;
        default: store(t - 1, "(" + x + " >> (" + y + " & 31u))", TypedForm::Uint); return true;
      }
      store(t - 1, "static_cast<int32_t>(" + bits + ")", TypedForm::Int);
      return true;
    }
    case Opcode::BitNot:
    case Opcode::NegateI:
    case Opcode::IncrementI:
    case Opcode::DecrementI: {
      if (!isNative(before(t))) return false;
      const std::string x = "static_cast<uint32_t>(" + value(t, TypedForm::Int) + ")";
      const std::string bits = in.opcode == Opcode::BitNot ? "~" + x : in.opcode == Opcode::NegateI ? "0u - " + x
                             : in.opcode == Opcode::IncrementI ? x + " + 1u" : x + " - 1u";
      store(t, "static_cast<int32_t>(" + bits + ")", TypedForm::Int);
      return true;
    }
    case Opcode::Negate:
    case Opcode::Increment:
    case Opcode::Decrement: {
      if (!isNative(before(t))) return false;
      const std::string x = value(t, TypedForm::Number);
      store(t, in.opcode == Opcode::Negate ? "(-" + x + ")" : "(" + x + (in.opcode == Opcode::Increment ? " + 1.0)" : " - 1.0)"),
            TypedForm::Number);
      if (in.opcode != Opcode::Negate) makeExact(t, in.opcode, t, -1);
      return true;
    }
    case Opcode::Not:
      if (!isNative(before(t))) return false;
      store(t, "!" + value(t, TypedForm::Boolean), TypedForm::Boolean);
      return true;

    case Opcode::IfTrue:
    case Opcode::IfFalse:
      if (!isNative(before(t))) return false;
      line(std::string("if (") + (in.opcode == Opcode::IfFalse ? "!" : "") + value(t, TypedForm::Boolean) + ") " +
           jump(in.offset, target()));
      return true;

    case Opcode::LessThan:
    case Opcode::LessEquals:
    case Opcode::GreaterThan:
    case Opcode::GreaterEquals:
    case Opcode::Equals:
    case Opcode::StrictEquals:
    case Opcode::IfLt:
    case Opcode::IfLe:
    case Opcode::IfGt:
    case Opcode::IfGe:
    case Opcode::IfNlt:
    case Opcode::IfNle:
    case Opcode::IfNgt:
    case Opcode::IfNge:
    case Opcode::IfEq:
    case Opcode::IfNe:
    case Opcode::IfStrictEq:
    case Opcode::IfStrictNe: {
      const TypedForm fx = before(t - 1);
      const TypedForm fy = before(t);
      if (current_->nullTestOperand >= 0 && fx == TypedForm::Atom && fy == TypedForm::Atom) {
        // A class-typed value equals null only when it is null.
        const std::string test = std::string(in.opcode == Opcode::IfNe ? "!" : "") + "vexcore::isNullOrUndefinedAtom(" +
                                 sv(t - current_->nullTestOperand, TypedForm::Atom) + ")";
        if (in.opcode == Opcode::Equals) {
          store(t - 1, "(" + test + ")", TypedForm::Boolean);
        } else {
          line("if (" + test + ") " + jump(in.offset, target()));
        }
        return true;
      }
      const Opcode o = in.opcode;
      if (current_->identityTest && fx == TypedForm::Atom && fy == TypedForm::Atom) {
        const bool negated = o == Opcode::IfNe || o == Opcode::IfStrictNe;
        const std::string test = std::string(negated ? "!" : "") + "vexcore::aot::typed::sameObject(" +
                                 sv(t - 1, TypedForm::Atom) + ", " + sv(t, TypedForm::Atom) + ")";
        if (o == Opcode::Equals || o == Opcode::StrictEquals) {
          store(t - 1, "(" + test + ")", TypedForm::Boolean);
        } else {
          line("if (" + test + ") " + jump(in.offset, target()));
        }
        return true;
      }
      const bool booleans = fx == TypedForm::Boolean && fy == TypedForm::Boolean;
      if (!booleans && (!isNumeric(fx) || !isNumeric(fy))) return false;
      const bool equality = o == Opcode::Equals || o == Opcode::StrictEquals || o == Opcode::IfEq || o == Opcode::IfNe ||
                            o == Opcode::IfStrictEq || o == Opcode::IfStrictNe;
      if (booleans && !equality) return false;
      // Same-form integers compare as they are, an int and a uint as 64-bit integers (exact, as their
      // Numbers compare; an int below a uint in the form `less` gives); anything else as Numbers (NaN
      // compares false).
      const bool mixedIntegers = (fx == TypedForm::Int && fy == TypedForm::Uint) || (fx == TypedForm::Uint && fy == TypedForm::Int);
      const TypedForm common = fx == fy ? fx : TypedForm::Number;
      const auto operand = [&](int i, TypedForm form) {
        return mixedIntegers ? "static_cast<int64_t>(" + value(i, form) + ")" : value(i, common);
      };
      const std::string x = operand(t - 1, fx);
      const std::string y = operand(t, fy);
      // An int below a uint (a loop's `i < v.length`): a negative int, else the two as uints, the
      // test an element access in the loop makes again, which the C++ compiler then drops.
      const std::string less = fx == TypedForm::Int && fy == TypedForm::Uint
                                   ? value(t - 1, fx) + " < 0 || static_cast<uint32_t>(" + value(t - 1, fx) + ") < " + value(t, fy)
                                   : x + " < " + y;
      std::string test;
      switch (o) {
        case Opcode::LessThan: case Opcode::IfLt: test = less; break;
        case Opcode::LessEquals: case Opcode::IfLe: test = x + " <= " + y; break;
        case Opcode::GreaterThan: case Opcode::IfGt: test = x + " > " + y; break;
        case Opcode::GreaterEquals: case Opcode::IfGe: test = x + " >= " + y; break;
        case Opcode::IfNlt: test = "!(" + less + ")"; break;
        case Opcode::IfNle: test = "!(" + x + " <= " + y + ")"; break;
        case Opcode::IfNgt: test = "!(" + x + " > " + y + ")"; break;
        case Opcode::IfNge: test = "!(" + x + " >= " + y + ")"; break;
        case Opcode::IfNe: case Opcode::IfStrictNe: test = x + " != " + y; break;
        default: test = x + " == " + y; break;
      }
      const bool branches = o != Opcode::LessThan && o != Opcode::LessEquals && o != Opcode::GreaterThan &&
                            o != Opcode::GreaterEquals && o != Opcode::Equals && o != Opcode::StrictEquals;
      if (branches) {
        line("if (" + test + ") " + jump(in.offset, target()));
      } else {
        store(t - 1, "(" + test + ")", TypedForm::Boolean);
      }
      return true;
    }

    case Opcode::Li8: case Opcode::Li16: case Opcode::Li32: case Opcode::Lf32: case Opcode::Lf64:
    case Opcode::Si8: case Opcode::Si16: case Opcode::Si32: case Opcode::Sf32: case Opcode::Sf64:
      return memoryAccess(entry);

    case Opcode::PushScope:
      // A proven object needs no null test.
      if (!isProvenObject(t)) return false;
      line("vexcore::aot::pushObjectScope(st, " + num(entry.scopeDepth) + ", " + sv(t, TypedForm::Atom) + ", false);");
      return true;
    case Opcode::GetProperty:
    case Opcode::GetSlot: {
      if (current_->hasCall && runtimeParts(block_, in) == 0) return boundCall(entry);
      if (in.opcode == Opcode::GetProperty && elementAccess(entry)) return true;
      if (!current_->hasSlot || runtimeParts(block_, in) != 0) return false;
      const BoundSlot& slot = current_->slot;
      const std::string object = slotObject(t);
      // A fixed constant still tests an object that may be null.
      if (slot.fixed && !isProvenObject(t)) line("(void)" + object + ";");
      store(t, slotRead(object, slot), slotReadForm(slot));
      if (!slot.fixed && slot.holdsObjectPointer && after(t) == TypedForm::Atom &&
          storedObjectFields_.count({slot.index, slot.offset}) == 0) {
        madeTaggedObject_ = t;
      }
      return true;
    }
    case Opcode::GetLex:
      opensVectorNote(entry);
      return boundLex(entry);
    case Opcode::SetProperty:
    case Opcode::InitProperty:
    case Opcode::SetSlot: {
      if (current_->hasCall && runtimeParts(block_, in) == 0) return boundCall(entry);
      if (in.opcode == Opcode::SetProperty && elementAccess(entry)) return true;
      if (!current_->hasSlot || runtimeParts(block_, in) != 0) return false;
      const BoundSlot& slot = current_->slot;
      // The object is checked before the value converts (as the interpreter does).
      line("{ vexcore::ScriptObject* const object = " + slotObject(t - 1) + ";");
      if (storesFreshVector(entry)) {
        // A vector just made: stored with the test of its element class object alone.
      } else if (slot.hasOffset && slot.form == TypedForm::Atom) {
        const std::string stored = value(t, TypedForm::Atom);
        if (slot.storesNull) {
          line("  vexcore::aot::typed::clearProvenObjectField(st, object, " + num(slot.offset) + "); }");
        } else if (slot.storesProvenObject) {
          line("  vexcore::aot::typed::writeProvenObjectField(st, object, " + num(slot.offset) + ", " + stored + "); }");
        } else if (slot.storesProvenString) {
          line("  vexcore::aot::typed::writeProvenStringField(st, object, " + num(slot.offset) + ", " + stored + "); }");
        } else if (slot.storage == 0) {
          line("  vexcore::aot::typed::writeAtomField(object, " + num(slot.offset) + ", " + (slot.typed ? "true" : "false") +
               ", " + stored + "); }");
        } else {
          line("  vexcore::aot::typed::writeReferenceField(object, " + num(slot.offset) + ", " + num(slot.index) + ", " +
               num(slot.storage) + ", " + stored + "); }");
        }
      } else if (slot.hasOffset) {
        line("  vexcore::aot::typed::write" + slotKind(slot.form) + "Field(object, " + num(slot.offset) + ", " +
             value(t, slot.form) + "); }");
      } else {
        line("  vexcore::aot::typed::writeAtomSlot(object, " + num(slot.index) + ", " + value(t, TypedForm::Atom) + "); }");
      }
      return true;
    }
    case Opcode::FindPropStrict:
    case Opcode::FindProperty: {
      if (!current_->hasScope || runtimeParts(block_, in) != 0 || isNative(after(d))) return false;
      line(sv(d, TypedForm::Atom) + " = " + boundScopeObject(in) + ";");
      return true;
    }
    case Opcode::CallProperty:
    case Opcode::CallPropVoid:
      if (current_->callsSlotValue && runtimeParts(block_, in) == 0) return valueCall(entry);
      if (!current_->hasCall || runtimeParts(block_, in) != 0) return false;
      return boundCall(entry);
    case Opcode::Call: return valueCall(entry);
    case Opcode::ConstructProp:
      if (!current_->hasConstruct || runtimeParts(block_, in) != 0) return false;
      return boundConstruct(entry);
    case Opcode::ApplyType: return newEmptyVector(entry);
    case Opcode::CallSuper:
    case Opcode::CallSuperVoid:
      if (!current_->hasSuperCall || runtimeParts(block_, in) != 0) return false;
      return superCall(entry);
    case Opcode::ConstructSuper: {
      if (current_->hasSuperConstruct) return superConstruct(entry);
      // Object's constructor on a receiver proven an object does nothing unless an observer records
      // the call (vexcore::aotConstructSuper).
      if (!current_->constructsObjectBase || in.operands[0] != 0 || !isProvenObject(t) || isNative(before(t))) return false;
      line("vexcore::aot::constructObjectBase(st, " + sv(t, TypedForm::Atom) + ");");
      return true;
    }
    case Opcode::ReturnValue:
      // A value proven of the declared class type (or null) is its own result: its untagged pointer.
      if (current_->returnsProvenObject && !isNative(before(t))) {
        line(returnWord(untaggedArgument(t, "uint64_t")));
        return true;
      }
      if (!isNative(before(t)) || !isNative(typedFormOf(returnForm_))) return false;
      line(returnNative(value(t, typedFormOf(returnForm_))));
      return true;
    default:
      return false;
  }
}

std::string MethodWriter::directFunctionType(const BoundCall& call) {
  std::string types = "uint64_t";
  for (std::size_t j = 0; j < call.params.size(); ++j) {
    const TypedForm form = call.params[j];
    types += ", " + std::string(isNative(form) ? cppTypeOf(form) : pointerArgumentType(call.pointerKinds[j]));
  }
  const std::string resultType = isNative(call.resultForm) ? cppTypeOf(call.resultForm) : "uint64_t";
  return resultType + " (*)(" + types + ", vexcore::MethodEnv*)";
}

std::optional<std::string> MethodWriter::namedCallee(const BoundCall& call, const std::string& functionType) const {
  if (call.calleeMethod < 0) return std::nullopt;
  const auto method = static_cast<std::size_t>(call.calleeMethod);
  if (method >= nameable_.size() || nameable_[method] == NameableMethod::kNo) return std::nullopt;
  // A function of another part is named only where the call reaches exactly it (its linked entry or
  // its copy): a call that tests the slot's code compares it with the address of the function the
  // method table holds, which neither names.
  if (nameable_[method] != NameableMethod::kOwnPart && !call.exactCallee) return std::nullopt;
  if (nativeSignatureOf(block_, static_cast<std::uint32_t>(method)).functionPointerType() != functionType) return std::nullopt;
  return methodFunctionName(static_cast<std::uint32_t>(method));
}

bool MethodWriter::boundCall(const LaidOutInstruction& entry) {
  const Instruction& in = entry.instruction;
  const BoundCall& call = current_->call;
  const int d = entry.stackDepth;
  const int argc = static_cast<int>(call.argc);
  const int b = d - 1 - argc;
  // A getter takes no argument and a setter the value; a method the instruction's own count.
  int expectedArgc = 0;
  switch (in.opcode) {
    case Opcode::GetProperty: expectedArgc = 0; break;
    case Opcode::SetProperty: case Opcode::InitProperty: expectedArgc = 1; break;
    default: expectedArgc = static_cast<int>(in.operands[1]); break;
  }
  if (argc != expectedArgc || b < 0) return false;
  const bool keepsResult = in.opcode == Opcode::CallProperty || in.opcode == Opcode::GetProperty;
  if (call.stringCall != StringCall::None) return stringCall(b, keepsResult);
  if (call.mathCall != MathCall::None) return mathCall(b, keepsResult);
  // A builtin native with an inline path takes it, else (an override) the call below; a final class
  // has no override.
  if (call.nativeCall != NativeCall::None) {
    nativeCall(b, keepsResult);
    if (call.nativeFixed) return true;
  }
  const std::string receiver = convertText(sv(b, before(b)), before(b), TypedForm::Atom);
  if (call.interfaceCall) {
    // The receiver's method of the name (the site remembers it for the receiver's class), called as
    // the interface declares it; a name the caches do not keep, or bound to no method, is called by name.
    // The site also remembers the code of the callee it called last.
    const std::string site = vars_.interfaceSite(in.offset);
    line("{ vexcore::MethodEnv* callee = vexcore::aot::typed::interfaceCallee(st, " + num(in.operands[0]) + ", " + receiver +
         ", " + site + ");");
    line("  if (callee != nullptr) [[likely]] {");
    calleeCall(call, b, d, keepsResult, ", " + num(static_cast<std::uint32_t>(call.params.size())) + ", " + site, "",
               "interfaceCode");
    line("  } else {");
    std::string unused;
    const bool written = boxedInstruction(entry, unused);
    line("  }");
    line("}");
    return written;
  }
  // A receiver proven an object (of a class of the blocks, not null) has its own table; one that may
  // also be null has it after the null test.
  const bool classReceiver = call.objectReceiver && !isNative(before(b));
  const bool provenObject = classReceiver && isProvenObject(b);
  const std::string functionType = call.direct ? directFunctionType(call) : std::string();
  const std::optional<std::string> named =
      call.direct ? namedCallee(call, functionType) : std::optional<std::string>();
  // A call that a subclass may override remembers the last table that held the named function, or
  // (a callee of another block) the compiled code that table's slot held (vm/aot/AotTyped.h): in a
  // loop over receivers of one class the test is one compare.
  // A copy of the engine block's method that the slot holds whatever the receiver is called at once
  // (DependencyCopies.h); a call that names its callee's overrides tests the slot's code instead.
  const DependencyCopy* exactCopy = call.dependencyExact ? copiedCallee(call, functionType, in.offset) : nullptr;
  const bool copiedExactly = exactCopy != nullptr && exactCopy->ofEngineBlock;
  const bool namesOverrides = !namedOverrides(call, functionType).empty();
  const bool remembersTable = classReceiver && call.direct && !call.exactCallee && !copiedExactly && !namesOverrides;
  // A call that names overrides compares the slot's code, which the receiver's own table keeps beside
  // the environment: the compares wait on one load from the table, not on one through the environment.
  const bool comparesTableCode = classReceiver && namesOverrides;
  if (remembersTable || comparesTableCode) {
    line("{ const vexcore::DispatchTable* const table = " +
         (provenObject ? "vexcore::aot::typed::objectTable(" + receiver + ");"
                       : "vexcore::aot::typed::receiverTable(st, " + receiver + ");"));
    line("  vexcore::MethodEnv* callee = table->methodEnv(" + num(call.dispatchIndex) + ");");
  } else {
    // A callee of the part, or one copied into it, inlined here by name that reads its environment
    // only where an observer watches the call has it found by a call the C++ compiler moves into that
    // path (the part declares whether it does), told apart from the body's other sites by the
    // instruction's offset.
    std::string rarelyRead;
    std::string site;
    const auto callee = static_cast<std::uint32_t>(call.calleeMethod);
    if (classReceiver && named && call.exactCallee &&
        (nameable_[callee] == NameableMethod::kOwnPart || nameable_[callee] == NameableMethod::kCopied)) {
      environmentTestedCallees_.insert(callee);
      const bool copied = nameable_[callee] == NameableMethod::kCopied;
      rarelyRead = "<" + (copied ? copiedFunctionName(callee) : methodFunctionName(callee)) + "_readsEnvironmentRarely>";
      site = ", " + num(in.offset);
    }
    line("{ vexcore::MethodEnv* callee = vexcore::aot::typed::" +
         std::string(provenObject     ? "objectDispatchTarget" + rarelyRead + "("
                     : classReceiver ? "classDispatchTarget" + rarelyRead + "(st, "
                                     : "dispatchTarget(st, ") +
         num(call.dispatchIndex) + ", " + receiver + site + ");");
  }
  const std::string remembered = !remembersTable ? std::string()
                                 : named         ? ", table, " + vars_.knownTable(in.offset)
                                                 : ", table, " + vars_.knownTable(in.offset) + ", " + vars_.knownCode(in.offset);
  const bool copies = remembersTable && copiedCallee(call, functionType, in.offset) != nullptr;
  // A dependency's method not copied is called through its linked entry under the same guard.
  const DependencyEntry dependencyEntry =
      remembersTable && !copies && copies_ != nullptr && call.dependencyBlock >= 0 && call.dependencyMethod >= 0
          ? copies_->linkedEntry({call.dependencyBlock, call.dependencyMethod}, functionType)
          : DependencyEntry{};
  calleeCall(call, b, d, keepsResult, remembered, "", "compiledCode",
             copies || !dependencyEntry.name.empty() ? vars_.copiedCalleeTable(in.offset) : "", copiedExactly,
             comparesTableCode ? "table->slotCode(" + num(call.dispatchIndex) + ")" : kCalleeSlotCode, dependencyEntry);
  line("}");
  if (call.nativeCall != NativeCall::None) line("}");
  return true;
}

void MethodWriter::nativeCall(int b, bool keepsResult) {
  const BoundCall& call = current_->call;
  const std::string receiver = convertText(sv(b, before(b)), before(b), TypedForm::Atom);
  // The result columns of the table: a native form, an Atom, or Void.
  enum class Result { Number, Int, Uint, Atom, Void };
  const char* fastPath = "";
  const char* kind = "";
  Result result = Result::Void;
  TypedForm parameterForm = TypedForm::Atom;
  switch (call.nativeCall) {
#define LSAOTC_NATIVE_CALL(name, handler, arity, function, resultForm, parameter) \
    case NativeCall::name: fastPath = #function; kind = #name; result = Result::resultForm; parameterForm = TypedForm::parameter; break;
#include "vm/format/InlineNativeCalls.def"
#undef LSAOTC_NATIVE_CALL
    case NativeCall::None: return;
  }
  if (call.pushesProvenValue) fastPath = "objectVectorPushProven";
  // The receiver's binding first (TypeError for null, as the call's), then the argument's conversion.
  if (call.nativeFixed) {
    line("{ { vexcore::ScriptObject* const object = " + boundObjectOf(b, receiver) + ";");
  } else {
    line("{ vexcore::MethodEnv* const nativeCallee = vexcore::aot::typed::dispatchTarget(st, " + num(call.dispatchIndex) +
         ", " + receiver + ");");
    line("  if (vexcore::ScriptObject* const object = vexcore::aot::typed::nativeReceiver(nativeCallee, "
         "vexcore::aot::typed::NativeCall::" + std::string(kind) + ", " + receiver + ")) [[likely]] {");
  }
  std::string arguments = "object";
  if (call.argc == 1) {
    line("    const auto a0 = " + slotAs(b + 1, before(b + 1), parameterForm) + ";");
    arguments += ", a0";
  }
  const std::optional<std::string> viewed = call.nativeFixed ? viewedLength() : std::nullopt;
  const std::string value = viewed ? *viewed : std::string("vexcore::aot::typed::") + fastPath + "(" + arguments + ")";
  if (!keepsResult) {
    line("    " + std::string(result != Result::Void ? "(void)" : "") + value + ";");
  } else if (result != Result::Void) {
    const TypedForm form = result == Result::Number ? TypedForm::Number
                           : result == Result::Int  ? TypedForm::Int
                           : result == Result::Uint ? TypedForm::Uint
                                                    : TypedForm::Atom;
    line("    " + sv(b, after(b)) + " = " + convertText(value, form, after(b)) + ";");
  } else {
    line("    " + value + ";");
    line("    " + sv(b, after(b)) + " = " + convertText("vexcore::kUndefinedAtom", TypedForm::Atom, after(b)) + ";");
  }
  line(call.nativeFixed ? "} }" : "  } else");
}

const DependencyCopy* MethodWriter::copiedCallee(const BoundCall& call, const std::string& functionType,
                                                 std::uint32_t offset) const {
  if (copies_ == nullptr || !call.direct || call.dependencyBlock < 0) return nullptr;
  const DependencyCopy* copy = copies_->find({call.dependencyBlock, call.dependencyMethod});
  if (copy == nullptr || copy->functionType != functionType) return nullptr;
  if (!copy->frameless && !copies_->runsFramedCopiesAnywhere() && !inLoop(offset)) return nullptr;
  return copy;
}

bool MethodWriter::hasLoop() const {
  for (const LaidOutInstruction& entry : layout_.instructions) {
    for (const std::uint32_t target : branchTargets(entry.instruction)) {
      if (target <= entry.instruction.offset) return true;
    }
  }
  return false;
}

bool MethodWriter::inLoop(std::uint32_t offset) const {
  for (const LaidOutInstruction& entry : layout_.instructions) {
    const std::uint32_t at = entry.instruction.offset;
    if (at < offset) continue;
    for (const std::uint32_t target : branchTargets(entry.instruction)) {
      if (target <= offset) return true;
    }
  }
  return false;
}

void MethodWriter::calleeCall(const BoundCall& call, int b, int d, bool keepsResult, const std::string& remembered,
                              const std::string& directPrelude, const std::string& codeOf, const std::string& copiedTable,
                              bool copiedExactly, const std::string& slotCode, const DependencyEntry& dependencyEntry) {
  const int argc = static_cast<int>(call.argc);
  const auto value = [&](int i, TypedForm form) { return slotAs(i, before(i), form); };
  const std::string receiver = convertText(sv(b, before(b)), before(b), TypedForm::Atom);
  const std::string functionType = call.direct ? directFunctionType(call) : std::string();
  const std::optional<std::string> named =
      call.direct ? namedCallee(call, functionType) : std::optional<std::string>();
  if (call.direct) {
    // The arguments in the callee's forms, converted in order, then its function called itself: by
    // name when the slot holds the function the declared class has there (the C++ compiler may then
    // inline it), else through its address.
    std::string arguments = receiver;
    std::vector<std::string> conversions;
    for (int j = 0; j < argc; ++j) {
      const TypedForm form = call.params[static_cast<std::size_t>(j)];
      const std::uint8_t pointerKind = call.pointerKinds[static_cast<std::size_t>(j)];
      const std::string type = isNative(form) ? cppTypeOf(form) : pointerArgumentType(pointerKind);
      const std::string argument = pointerKind != 0 ? untaggedArgument(b + 1 + j, type) : value(b + 1 + j, form);
      conversions.push_back("    " + type + " const a" + num(j) + " = " + argument + ";");
      arguments += ", a" + num(j);
    }
    // The parameters the call leaves out, their declared defaults.
    for (std::size_t j = static_cast<std::size_t>(argc); j < call.params.size(); ++j) {
      arguments += ", " + defaultArgument(call.params[j], call.pointerKinds[j], call.defaults[j - static_cast<std::size_t>(argc)]);
    }
    if (named) namedCallees_.insert(static_cast<std::uint32_t>(call.calleeMethod));
    // The call's result into its stack slot (boxed when the callee returns an Atom's bits), or dropped.
    const auto resultText = [&](const std::string& result) {
      if (!keepsResult) return "(void)" + result + ";";
      const auto kind = static_cast<vexcore::AotValueKind>(call.resultKind);
      const std::string native =
          isNative(call.resultForm) || kind == vexcore::AotValueKind::kAtom ? result
          : kind == vexcore::AotValueKind::kObject
              ? "vexcore::aot::typed::taggedObject(" + result + ")"
              : "vexcore::AotValue::box(*st.core, static_cast<vexcore::AotValueKind>(" + num(call.resultKind) + "), " +
                    result + ")";
      return sv(b, after(b)) + " = " + convertText(native, call.resultForm, after(b)) + ";";
    };
    const auto writeResult = [&](const std::string& indent, const std::string& result) { line(indent + resultText(result)); };
    // The result of a call to one function (no generic path, nor a native's inline one before it):
    // a class-typed one is a tagged pointer. (Where overrides are called by name, the C++ compiler
    // loses the tag at the join of their results.)
    const auto noteTaggedResult = [&] {
      const bool tagged = keepsResult && call.nativeCall == NativeCall::None && !isNative(call.resultForm) &&
                          after(b) == TypedForm::Atom &&
                          static_cast<vexcore::AotValueKind>(call.resultKind) == vexcore::AotValueKind::kObject;
      if (tagged) madeTaggedObject_ = b;
    };
    if (!directPrelude.empty()) conversions.insert(conversions.begin(), "    " + directPrelude);
    // A method call (not a constructor's or a super call, whose instructions do more) of methods
    // that leave the views true keeps them where it calls those by name: the views are forgotten
    // first when an observer watches the call, and on the path through an address. The arguments'
    // conversions and the result's leave them true themselves.
    std::string convertedText = resultText("0");
    for (const std::string& conversion : conversions) convertedText += conversion;
    const bool keepsViews = &call == &current_->call && !forgetVectorViews_.empty() && keepsVectorViewsAcross(call) &&
                            leavesVectorViewsCurrent(convertedText);
    const std::string forgetWhenObserved =
        "  if (vexcore::aotCallerObserved(callee, vm)) [[unlikely]] { " + forgetVectorViews_ + " }";
    if (named && call.exactCallee) {
      // Nothing overrides the block's own function at the slot: it is called by name at once, in
      // another part through its linked entry.
      for (const std::string& conversion : conversions) line(conversion);
      const auto method = static_cast<std::uint32_t>(call.calleeMethod);
      const bool linked = nameable_[method] == NameableMethod::kOtherPart;
      if (linked) linkedCallees_.insert(method);
      const std::string entry = linked                                         ? linkedEntryName(method)
                                : nameable_[method] == NameableMethod::kCopied ? copiedFunctionName(method) + "_from"
                                                                               : *named + "_from";
      if (keepsViews) {
        line(forgetWhenObserved);
        keptVectorViews_ = true;
      }
      const bool takesCore = !linked || nativeSignatureOf(block_, method).passesCoreInRegister();
      writeResult("  ", entry + "(" + arguments + linkedEntryTail(takesCore) + ")");
      noteTaggedResult();
      return;
    }
    if (copiedExactly) {
      // The slot holds the dependency's method whatever the receiver: its copy is called at once.
      for (const std::string& conversion : conversions) line(conversion);
      dependencyCallees_.insert({call.dependencyBlock, call.dependencyMethod});
      writeResult("  ", copies_->find({call.dependencyBlock, call.dependencyMethod})->name + "_from(" + arguments + ", callee, vm)");
      noteTaggedResult();
      return;
    }
    if (!copiedTable.empty()) {
      // The copy of the dependency's method, or its linked entry, once the slot is found to hold
      // exactly that method (and the entry to be linked).
      const DependencyMethod method{call.dependencyBlock, call.dependencyMethod};
      const std::string guarded = ", table, " + copiedTable + ", " + DependencyCopies::recordName(call.dependencyBlock) +
                                  ", " + num(call.dependencyMethod) + ")) [[likely]] {";
      if (dependencyEntry.name.empty()) {
        dependencyCallees_.insert(method);
        line("  if (vexcore::aot::typed::holdsDependencyMethod(callee" + guarded);
      } else {
        dependencyEntries_.insert(method);
        line("  if (vexcore::aot::typed::reachesDependencyEntry(&" + dependencyEntry.name + ", callee" + guarded);
      }
      for (const std::string& conversion : conversions) line(conversion);
      writeResult("    ", dependencyEntry.name.empty()
                             ? copies_->find(method)->name + "_from(" + arguments + ", callee, vm)"
                             : dependencyEntry.name + "(" + arguments + linkedEntryTail(dependencyEntry.takesCore) + ")");
      line("  } else");
    }
    const auto byName = [&](const std::string& indent, const std::string& function) {
      for (const std::string& conversion : conversions) line(conversion);
      writeResult(indent, function + "_from(" + arguments + ", callee, vm)");
    };
    const auto byAddress = [&](const std::string& code) {
      return "reinterpret_cast<" + functionType + ">(" + code + ")(" + arguments + ", callee)";
    };
    // The overrides a closed block's call names (MethodWriterOverrides.cpp), each tested as the
    // declared callee is, each test leading straight to its call.
    const std::vector<std::uint32_t> overrides = namedOverrides(call, functionType);
    if (!overrides.empty()) {
      // A receiver's own table holds one of the functions named, compiled, whatever the receiver: those
      // not inlined into callers are called through the slot's code at once.
      const bool throughCode = slotCode != kCalleeSlotCode && namesEveryOverride(call, overrides, named);
      if (throughCode && keepsViews) {
        line(forgetWhenObserved);
        keptVectorViews_ = true;
      }
      overrideCalls(overrides, named, slotCode, throughCode, byName);
      if (throughCode) {
        line("  } else {");
        if (keepsViews) line("    " + forgetVectorViews_);
        for (const std::string& conversion : conversions) line(conversion);
        writeResult("    ", byAddress("code"));
        line("  }");
        return;
      }
      line("  } else if (const uintptr_t compiled = vexcore::aot::typed::compiledCode(callee)) [[unlikely]] {");
      for (const std::string& conversion : conversions) line(conversion);
      writeResult("    ", byAddress("compiled"));
      line("  } else {");
    } else {
      const std::string expected = named ? "reinterpret_cast<uintptr_t>(&" + *named + ")" : "";
      // The compiled callee, and the one the declared class names, are the expected paths: the C++
      // compiler then keeps the caller's values in registers across them.
      line(named ? "  if (const uintptr_t code = vexcore::aot::typed::compiledCode(callee, " + expected + remembered +
                       ")) [[likely]] {"
                 : "  if (const uintptr_t code = vexcore::aot::typed::" + codeOf + "(callee" + remembered + ")) [[likely]] {");
      for (const std::string& conversion : conversions) line(conversion);
      writeResult("    ", named ? "(__builtin_expect(code == " + expected + ", 1) ? " + *named + "_from(" + arguments +
                                     ", callee, vm) : " + byAddress("code") + ")"
                               : byAddress("code"));
      line("  } else {");
    }
  } else {
    line("  {");
  }
  // Through the callee's invoke entry, with the receiver and the arguments as Atoms.
  for (int j = b; j < d; ++j) {
    if (isNative(before(j))) line("    " + sv(j, TypedForm::Atom) + " = " + convertText(sv(j, before(j)), before(j), TypedForm::Atom) + ";");
  }
  const std::string invoke = "callee->invoke(" + num(argc) + ", passed)";
  if (!keepsResult) {
    line("    " + onCopy(b, d, "(void)" + invoke + ";"));
  } else {
    line("    " + onCopy(b, d, sv(b, TypedForm::Atom) + " = " + invoke + ";"));
    if (isNative(after(b))) line("    " + sv(b, after(b)) + " = " + convertText(sv(b, TypedForm::Atom), TypedForm::Atom, after(b)) + ";");
  }
  line("  }");
}

bool MethodWriter::boundConstruct(const LaidOutInstruction& entry) {
  const BoundConstruct& construct = current_->construct;
  const int d = entry.stackDepth;
  const int argc = static_cast<int>(construct.constructor.argc);
  const int b = d - 1 - argc;
  if (b < 0 || argc != static_cast<int>(entry.instruction.operands[1]) || isNative(before(b)) || isNative(after(b))) {
    return false;
  }
  // The class from its slot on the receiver, once the script that defines it has stored it there (an
  // object); before that, and on a receiver that is no object, the generic construction reports it.
  const std::string receiver = sv(b, TypedForm::Atom);
  line("{ const vexcore::Atom classObject = vexcore::isObjectAtom(" + receiver + ") ? " +
       convertText(slotRead("vexcore::atomObject(" + receiver + ")", construct.classSlot),
                   slotReadForm(construct.classSlot), TypedForm::Atom) +
       " : vexcore::kUndefinedAtom;");
  line("  if (vexcore::isObjectAtom(classObject)) [[likely]] {");
  // The instance takes the receiver's stack slot, where the constructor's call finds its receiver
  // and the instruction leaves its result.
  line("    vexcore::ClassClosure* const classClosure = vexcore::aot::typed::classClosureOf(classObject);");
  line("    " + receiver + " = vexcore::aot::typed::newInstance(classClosure);");
  line("    if (vexcore::MethodEnv* const callee = classClosure->instanceTable()->init()) {");
  calleeCall(construct.constructor, b, d, false, "",
             slotInitializer(construct.defaultOffsets, construct.storesDefaultsFirst, receiver));
  line("    }");
  line("  } else {");
  std::string unused;
  const bool written = boxedInstruction(entry, unused);
  line("  }");
  line("}");
  return written;
}

bool MethodWriter::superConstruct(const LaidOutInstruction& entry) {
  const BoundCall& call = current_->superConstructor;
  const int d = entry.stackDepth;
  const int b = d - 1 - static_cast<int>(call.argc);
  // The receiver is the constructor's own, proven an object; the arguments are above it.
  if (b < 0 || call.argc != entry.instruction.operands[0] || !isProvenObject(b) || isNative(before(b))) return false;
  line("{ vexcore::MethodEnv* callee = vexcore::aot::typed::baseConstructor(env);");
  calleeCall(call, b, d, false, "",
             slotInitializer(current_->baseDefaultOffsets, current_->baseStoresDefaultsFirst, sv(b, TypedForm::Atom)));
  line("}");
  return true;
}

std::string MethodWriter::slotInitializer(const std::vector<std::uint32_t>& defaultOffsets, bool storedFirst,
                                          const std::string& receiver) {
  if (defaultOffsets.empty()) return "";
  const std::string initializer = "vexcore::aot::typed::initializeInstanceSlots(callee, " + receiver + ");";
  return storedFirst ? "if (vm.callObserver() != nullptr) [[unlikely]] " + initializer : initializer;
}

bool MethodWriter::superCall(const LaidOutInstruction& entry) {
  const BoundCall& call = current_->superCall;
  const int d = entry.stackDepth;
  const int b = d - 1 - static_cast<int>(call.argc);
  // The receiver proven an object (the method's own, as a rule); the arguments are above it.
  if (b < 0 || call.argc != entry.instruction.operands[1] || !isProvenObject(b) || isNative(before(b))) return false;
  line("{ vexcore::MethodEnv* callee = vexcore::aot::typed::baseMethod(env, " + num(call.dispatchIndex) + ");");
  calleeCall(call, b, d, entry.instruction.opcode == Opcode::CallSuper, "", "");
  line("}");
  return true;
}

bool MethodWriter::coercesShiftedElement(const LaidOutInstruction& entry) {
  const int t = entry.stackDepth - 1;
  if (current_->coerceOfShiftedElement < 0 || entry.branchTarget || &entry == layout_.instructions.data() ||
      isNative(before(t))) {
    return false;
  }
  const LaidOutInstruction& shift = *(&entry - 1);
  if (!shift.reached || shift.instruction.offset != static_cast<std::uint32_t>(current_->coerceOfShiftedElement)) return false;
  const std::string value = sv(t, TypedForm::Atom);
  line(value + " = vexcore::ObjectVectorElements::box(nullptr, vexcore::aotUndefinedToNull(" + value + "));");
  return true;
}

bool MethodWriter::stringCall(int b, bool keepsResult) {
  const BoundCall& call = current_->call;
  const std::string receiver = slotAs(b, before(b), TypedForm::Atom);
  const std::string text = isProvenObject(b) ? "vexcore::atomString(" + receiver + ")"
                                             : "vexcore::aot::typed::stringReceiver(st, " + receiver + ")";
  line("{ vexcore::String* const text = " + text + ";");
  // The arguments convert in order, after the receiver's test (as the call's own coercions do).
  std::string arguments = "st, text";
  for (int j = 0; j < static_cast<int>(call.argc); ++j) {
    line("  const double a" + num(j) + " = " + slotAs(b + 1 + j, before(b + 1 + j), TypedForm::Number) + ";");
    arguments += ", a" + num(j);
  }
  const char* fastPath = "";
  TypedForm form = TypedForm::Atom;
  switch (call.stringCall) {
#define LSAOTC_STRING_CALL(kind, handler, arity, function, resultForm) \
    case StringCall::kind: fastPath = #function; form = TypedForm::resultForm; break;
#include "tools/lsaotc/translator/StringCalls.def"
#undef LSAOTC_STRING_CALL
    case StringCall::None: return false;
  }
  const std::string result = std::string("vexcore::aot::typed::") + fastPath + "(" + arguments + ")";
  if (keepsResult) {
    line("  " + sv(b, after(b)) + " = " + convertText(result, form, after(b)) + "; }");
  } else {
    line("  (void)" + result + "; }");
  }
  return true;
}

bool MethodWriter::mathCall(int b, bool keepsResult) {
  const BoundCall& call = current_->call;
  // The Math class is never null once the builtin script has run; a receiver not proven so is tested
  // (one the getlex left unwritten is the class itself).
  if (!isProvenObject(b) && unreadMathReceivers_.count(current_) == 0) line("(void)" + slotObject(b) + ";");
  const char* function = "";
  TypedForm resultForm = TypedForm::Number;
  TypedForm parameterForm = TypedForm::Number;
  switch (call.mathCall) {
#define LSAOTC_MATH_CALL(kind, handler, arity, name, result, parameter) \
    case MathCall::kind:                                               \
      function = #name;                                                \
      resultForm = TypedForm::result;                                  \
      parameterForm = TypedForm::parameter;                            \
      break;
#include "tools/lsaotc/translator/MathCalls.def"
#undef LSAOTC_MATH_CALL
    case MathCall::None: return false;
  }
  std::string arguments;
  for (int j = 0; j < static_cast<int>(call.argc); ++j) {
    arguments += (j > 0 ? ", " : "") + slotAs(b + 1 + j, before(b + 1 + j), parameterForm);
  }
  const std::string result = std::string("vexcore::MathFunctions::") + function + "(" + arguments + ")";
  if (keepsResult) {
    line(sv(b, after(b)) + " = " + convertText(result, resultForm, after(b)) + ";");
  } else {
    line("(void)" + result + ";");
  }
  return true;
}

bool MethodWriter::boxedInstruction(const LaidOutInstruction& entry, std::string& failure) {
  const Instruction& in = entry.instruction;
  const FrameForms& B = current_->before;
  const FrameForms& A = current_->after;
  const int d = entry.stackDepth;
  const int results = leavesNoResult(in.opcode) ? 0 : 1;
  const int lowest = std::clamp(A.stackDepth - results, 0, d);
  // The registers the simple form of the instruction writes itself; all but kill's and set_local's
  // are read first.
  const std::vector<int> registers = writtenRegisters(in);
  const bool readsRegisters = in.opcode != Opcode::Kill && localWrite(in) < 0;
  // 1. The operands and registers it reads, as Atoms.
  for (int j = lowest; j < d; ++j) {
    if (isNative(before(j))) line(sv(j, TypedForm::Atom) + " = " + convertText(sv(j, before(j)), before(j), TypedForm::Atom) + ";");
  }
  // (a register only written is not boxed: that would make an object for nothing)
  for (const int i : registers) {
    if (!readsRegisters) break;
    if (isNative(B.local(i))) line(rv(i, TypedForm::Atom) + " = " + convertText(rv(i, B.local(i)), B.local(i), TypedForm::Atom) + ";");
  }
  // 2. The instruction.
  if (!instruction(entry, failure)) return false;
  if (!fallsThrough(in.opcode)) return true;
  // 3. Its results in their forms; values it left alone keep theirs.
  for (int j = 0; j < A.stackDepth; ++j) {
    if (j >= lowest) {
      if (isNative(after(j))) line(sv(j, after(j)) + " = " + convertText(sv(j, TypedForm::Atom), TypedForm::Atom, after(j)) + ";");
    } else if (after(j) != before(j)) {
      line(sv(j, after(j)) + " = " + slotAs(j, before(j), after(j)) + ";");
    }
  }
  for (int i = 0; i < types_->localCount; ++i) {
    const bool written = std::find(registers.begin(), registers.end(), i) != registers.end();
    if (written) {
      if (isNative(A.local(i))) line(rv(i, A.local(i)) + " = " + convertText(rv(i, TypedForm::Atom), TypedForm::Atom, A.local(i)) + ";");
    } else if (A.local(i) != B.local(i)) {
      line(rv(i, A.local(i)) + " = " + convertText(rv(i, B.local(i)), B.local(i), A.local(i)) + ";");
    }
  }
  return true;
}

}  // namespace lsaotc

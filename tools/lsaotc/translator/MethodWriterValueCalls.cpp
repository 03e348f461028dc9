// The typed form's calls of Function values: a callproperty or callpropvoid of the value a slot of
// the receiver holds (the verifier bound the name to the slot), and a call instruction. The call
// site keeps its last compiled callee in a local (vm/aot/AotFunctionCalls.h) and calls its code with
// the arguments converted in place; any other callee, or an argument the callee's parameter would
// coerce, takes the simple form's call.

#include "tools/lsaotc/translator/MethodWriter.h"

#include "vm/format/PreparedCallWords.h"

namespace lsaotc {

using vexcore::Opcode;

bool MethodWriter::valueCall(const LaidOutInstruction& entry) {
  const lsc::block::Instruction& in = entry.instruction;
  const int d = entry.stackDepth;
  const bool slotCall = in.opcode != Opcode::Call;
  const int argc = static_cast<int>(slotCall ? in.operands[1] : in.operands[0]);
  // The function and the receiver: the receiver and its slot's value, or the instruction's two.
  const int b = d - argc - (slotCall ? 1 : 2);
  const int receiver = slotCall ? b : b + 1;
  const int firstArgument = receiver + 1;
  if (b < 0 || argc + 1 > vexcore::kPreparedCallWords || isNative(before(b))) return false;
  const std::string site = vars_.functionSite(in.offset);
  const std::string thisArg = convertText(sv(receiver, before(receiver)), before(receiver), TypedForm::Atom);
  line("{ uint64_t words[" + num(argc + 1) + "];");
  std::string function = sv(b, TypedForm::Atom);
  if (slotCall) {
    // The receiver is checked and the slot read as the call's lookup would.
    line("  const vexcore::Atom function = " +
         convertText(slotRead(slotObject(b), current_->slot), slotReadForm(current_->slot), TypedForm::Atom) + ";");
    function = "function";
  }
  std::string test = "vexcore::aot::typed::functionCallee(" + site + ", " + function + ", " + thisArg + ", " + num(argc) +
                     ", words)";
  for (int j = 0; j < argc; ++j) {
    const int slot = firstArgument + j;
    test += " &&\n        vexcore::aot::typed::functionArgument(" + site + ", " + num(j + 1) + ", " +
            slotAs(slot, before(slot), before(slot)) + ", words)";
  }
  // A result converted to a Number at once (var x:Number = f(a)) stays a double: this call makes the
  // conversion that follows, which then writes nothing. So for a Number plus the result converted at
  // once (sum += f(a)): this call makes the add and the conversion.
  const LaidOutInstruction* next = &entry + 1 == layout_.instructions.data() + layout_.instructions.size() ? nullptr : &entry + 1;
  const bool keepsResult = in.opcode != Opcode::CallPropVoid;
  const bool toNumber = keepsResult && next != nullptr && convertsToNumber(entry, *next, b);
  const bool addsToNumber = keepsResult && !toNumber && next != nullptr && next->instruction.opcode == Opcode::Add &&
                            b > 0 && isNumeric(after(b - 1)) &&
                            types_->instructions.at(next->instruction.offset).before.stack(b - 1, types_->localCount) ==
                                after(b - 1) &&
                            &*next + 1 != layout_.instructions.data() + layout_.instructions.size() &&
                            convertsToNumber(*next, *(next + 1), b - 1);
  const std::string sum = addsToNumber ? sv(b - 1, TypedForm::Number) : "";
  const std::string addend = addsToNumber ? convertText(sv(b - 1, after(b - 1)), after(b - 1), TypedForm::Number) : "";
  line("  if (" + test + ") [[likely]] {");
  if (!keepsResult) {
    line("    vexcore::aot::typed::callFunctionDropped(" + site + ", words);");
  } else if (toNumber) {
    line("    " + sv(b, TypedForm::Number) + " = vexcore::aot::typed::callFunctionNumber(st, " + site + ", words);");
  } else if (addsToNumber) {
    line("    " + sum + " = vexcore::aot::typed::numberPlusFunction(st, " + addend + ", " + site + ", words);");
  } else {
    line("    " + sv(b, after(b)) + " = " +
         convertText("vexcore::aot::typed::callFunction(st, " + site + ", words)", TypedForm::Atom, after(b)) + ";");
  }
  line("  } else {");
  std::string unused;
  const bool written = boxedInstruction(entry, unused);
  if (toNumber) {
    line("    " + sv(b, TypedForm::Number) + " = vexcore::aot::typed::unboxNumber(st, " + sv(b, TypedForm::Atom) + ");");
    madeAlready_.insert(next->instruction.offset);
  } else if (addsToNumber) {
    line("    " + sum + " = vexcore::aot::typed::numberPlusAtom(st, " + addend + ", " + sv(b, TypedForm::Atom) + ");");
    madeAlready_.insert(next->instruction.offset);
    madeAlready_.insert((next + 1)->instruction.offset);
  }
  line("  }");
  line("}");
  return written;
}

bool MethodWriter::convertsToNumber(const LaidOutInstruction& entry, const LaidOutInstruction& next, int b) const {
  const Opcode opcode = next.instruction.opcode;
  if (!next.reached || next.branchTarget || next.stackDepth != b + 1 ||
      (opcode != Opcode::ConvertD && opcode != Opcode::CoerceD)) {
    return false;
  }
  const FrameForms& result = types_->instructions.at(entry.instruction.offset).after;
  const FrameForms& converted = types_->instructions.at(next.instruction.offset).after;
  return result.stack(b, types_->localCount) == TypedForm::Atom && converted.stack(b, types_->localCount) == TypedForm::Number;
}

}  // namespace lsaotc

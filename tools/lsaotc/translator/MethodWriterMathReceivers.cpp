// The getlex of the Math class whose only reader is a Math function over doubles (MathCalls.def),
// which never reads its receiver: the Math class is the builtin one (the verifier binds no other
// such call) and its definition is found without effects, so neither the getlex nor the receiver's
// test is written, and the call costs no definition lookup.

#include "tools/lsaotc/translator/MethodWriter.h"
#include "tools/lsaotc/translator/OwnTexts.h"
#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsaotc/translator/TypedValues.h"

namespace lsaotc {

using lsc::block::Instruction;
using vexcore::Opcode;

namespace {

// How many operand-stack values an instruction that computes a Math call's argument takes (it
// leaves one value): locals, constants, conversions, arithmetic, shifts and bit operations and slot
// reads, none of which runs script code; -1 for any other instruction.
[[nodiscard]] int argumentOperands(const lsc::block::Block& block, const Instruction& in, const VerifiedInstruction& v) {
  if (localRead(in) >= 0) return 0;
  switch (in.opcode) {
    case Opcode::PushByte:
    case Opcode::PushShort:
    case Opcode::PushInt:
    case Opcode::PushUint:
    case Opcode::PushDouble:
    case Opcode::PushNaN:
      return 0;
    case Opcode::ConvertD:
    case Opcode::ConvertI:
    case Opcode::CoerceD:
    case Opcode::Negate:
      return 1;
    case Opcode::Add:
    case Opcode::Subtract:
    case Opcode::Multiply:
    case Opcode::Divide:
    case Opcode::LShift:
    case Opcode::RShift:
    case Opcode::URShift:
    case Opcode::BitAnd:
    case Opcode::BitOr:
    case Opcode::BitXor: {
      // Over numbers only (an add of anything else may run a conversion, as may a shift or bit
      // operation of an object).
      const FrameForms& forms = v.before;
      const auto localCount = static_cast<std::int32_t>(forms.values.size()) - forms.stackDepth;
      const auto numeric = [&](std::int32_t fromTop) { return isNumeric(forms.stack(forms.stackDepth - fromTop, localCount)); };
      return forms.stackDepth >= 2 && numeric(1) && numeric(2) ? 2 : -1;
    }
    case Opcode::GetProperty:
      return v.hasSlot && !v.hasCall && runtimeParts(block, in) == 0 ? 1 : -1;
    default:
      return -1;
  }
}

}  // namespace

void MethodWriter::findUnreadMathReceivers() {
  const auto& instructions = layout_.instructions;
  for (std::size_t k = 0; k < instructions.size(); ++k) {
    const LaidOutInstruction& lex = instructions[k];
    if (!lex.reached || lex.instruction.opcode != Opcode::GetLex || madeAlready_.count(lex.instruction.offset) != 0) continue;
    const VerifiedInstruction& lexTypes = types_->instructions.at(lex.instruction.offset);
    if (!lexTypes.hasScope || lexTypes.scope.opcode != Opcode::FindDef || !lexTypes.hasSlot || lexTypes.hasCall) continue;
    const int d = lex.stackDepth;
    for (std::size_t j = k + 1; j < instructions.size(); ++j) {
      const LaidOutInstruction& entry = instructions[j];
      if (entry.branchTarget || !entry.reached) break;
      const Instruction& in = entry.instruction;
      const VerifiedInstruction& v = types_->instructions.at(in.offset);
      if ((in.opcode == Opcode::CallProperty || in.opcode == Opcode::CallPropVoid) && v.hasCall &&
          v.call.mathCall != MathCall::None && runtimeParts(block_, in) == 0 &&
          entry.stackDepth - 1 - static_cast<int>(v.call.argc) == d && heldConsumers_.count(in.offset) == 0) {
        madeAlready_.insert(lex.instruction.offset);
        unreadMathReceivers_.insert(&v);
        break;
      }
      // Anything else must leave the receiver's slot alone.
      const int operands = argumentOperands(block_, in, v);
      if (operands < 0 || entry.stackDepth - operands <= d) break;
    }
  }
}

}  // namespace lsaotc

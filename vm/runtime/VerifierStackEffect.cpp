// Every instruction rule keeps the opcode table's stack effect: after the rule, the operand stack
// depth differs from the depth before by exactly the effect the table gives the instruction. The
// rules check and change the stack by hand, so this holds them and the table to one account.

#include <string>

#include "vm/core/BlockErrorReporter.h"
#include "vm/core/Multiname.h"
#include "vm/format/Opcode.h"
#include "vm/runtime/Verifier.h"
#include "vm/runtime/VerifierState.h"

namespace vexcore {

int64_t Verifier::tableStackEffect(const DecodedInstruction& instruction) {
    const OpcodeInfo& info = instruction.info();
    int64_t effect = info.stackEffect;
    // Only the first two operands of any instruction can be counts or names (the others are the
    // debug instruction's fields).
    const uint32_t values[] = {instruction.operand1, instruction.operand2};
    for (int i = 0; i < 2; ++i) {
        switch (info.operands[static_cast<std::size_t>(i)]) {
            case OperandKind::ArgCount:
            case OperandKind::ElementCount: effect -= values[i]; break;
            case OperandKind::PropertyCount: effect -= 2 * int64_t{values[i]}; break;
            case OperandKind::MultinameIndex: {
                Multiname name;
                readName(values[i], name);
                effect -= (name.isRuntimeName() ? 1 : 0) + (name.isRuntimeNamespace() ? 1 : 0);
                break;
            }
            default: break;
        }
    }
    return effect;
}

void Verifier::checkStackEffect(const DecodedInstruction& instruction, int32_t depthBefore) {
    const int64_t effect = tableStackEffect(instruction);
    if (int64_t{state_->stackDepth} - depthBefore == effect) return;
    const std::string what = std::string("the verifier's rule for ") + instruction.info().mnemonic + " changed the stack by " +
                             std::to_string(state_->stackDepth - depthBefore) + ", the opcode table by " +
                             std::to_string(effect);
    BlockErrorReporter::stop(what.c_str());
}

}  // namespace vexcore
